#pragma once

#include "platform/ui/template_dialog.h"

#include <QtGlobal>

class QTreeWidget;

// Edits one permission word as a list of check boxes, one per bit of permission_bits in
// display order. 确定 rebuilds the word from the ticked rows; 取消 leaves it as it was given.
class user_quanxian_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit user_quanxian_dlg(QWidget* parent = nullptr);

    quint32 quanxian = 0;

    QTreeWidget* check_list() const { return m_list; }

protected:
    void on_init_dialog() override;
    void on_ok() override;

private:
    QTreeWidget* m_list;
};
