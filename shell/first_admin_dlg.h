#pragma once

#include "platform/ui/template_dialog.h"

class ClarquentDoc;

// Asked at start-up when the user table is empty: the first administrator's name and password,
// typed twice (both masked). 确  定 checks the fields and creates the administrator
// (create_first_admin), ending with id_ok; a refusal keeps the dialog open. 退  出 ends it with
// id_cancel, and start-up then ends the program, since nobody could sign in.
class first_admin_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit first_admin_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_ok() override;

private:
    ClarquentDoc& m_doc;
    QString m_name;
    QString m_password;
    QString m_again;
};
