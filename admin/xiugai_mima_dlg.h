#pragma once

#include "data/records/jguserinfo.h"

#include "platform/ui/template_dialog.h"

// Lets the signed-in user change his or her own password: the current password is checked on
// db_connection, the new one is stored as its digest through the data layer. A wrong current
// password, a differing confirmation or a database error of the check keeps the dialog open
// with a message; the result of the change is shown and closes the dialog.
class ClarquentDoc;

class xiugai_mima_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    // user: a copy of the signed-in user; only its mima is changed, never current_user.
    xiugai_mima_dlg(ClarquentDoc& doc, const jgUserInfo& user, QWidget* parent = nullptr);

    const jgUserInfo& user() const { return m_user; }

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_ok() override;

private:
    ClarquentDoc& m_doc;
    jgUserInfo m_user;
    QString m_name;
    QString m_old_password;
    QString m_new_password;
    QString m_confirm;
};
