#pragma once

#include "platform/ui/template_dialog.h"

#include <QStringList>

// The sign-in dialog: an account picked from the remembered names or typed, and a password.
// 登  录 checks them on db_connection; on success current_user holds the user with the
// permission word of the user's type, the account is remembered in old_user.xml and the dialog
// ends with id_ok. Every refusal, a database error included, is shown under "登录失败" and
// keeps the dialog open. 退  出, Esc and the close box end it with id_cancel.
class user_denglu_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit user_denglu_dlg(QWidget* parent = nullptr);

    const QStringList& remembered_names() const { return m_names; }

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;
    void on_ok() override;

private:
    QStringList m_names;
    QString m_account;
    QString m_password;
};
