/*
 * Runs the sign-in dialog. On open it fills the account combo from the remembered-accounts file.
 * On confirm it checks the account and password against db_connection through sign_in_user.
 * Success sets current_user, adds the account to the remembered list, saves the list and closes
 * with id_ok. Any other outcome shows its message and leaves the dialog open.
 */
#include "shell/user_denglu_dlg.h"

#include "data/settings/app_globals.h"
#include "shell/remembered_accounts.h"
#include "shell/sign_in.h"

#include "platform/ui/message_sink.h"
#include "platform/ui/sorted_combo_box.h"

#include "resources/dialogs/shell_dialogs.h"

namespace {

constexpr int id_account = 1002;
constexpr int id_password = 1001;

} // namespace

user_denglu_dlg::user_denglu_dlg(QWidget* parent)
    : ui::template_dialog(res::user_denglu_dlg_template(), parent)
{
}

void user_denglu_dlg::do_data_exchange(ui::data_exchange& dx)
{
    dx.combo_text(id_account, m_account);
    dx.text(id_password, m_password);
}

void user_denglu_dlg::on_init_dialog()
{
    // Cleared before the base init, so the first exchange to the controls shows both fields empty
    // each time the dialog opens.
    m_account.clear();
    m_password.clear();
    ui::template_dialog::on_init_dialog();
    m_names.clear();
    load_remembered_accounts(remembered_accounts_path(), m_names);
    if (auto* combo = control<ui::sorted_combo_box>(id_account)) {
        for (const QString& name : m_names)
            combo->add_string(name);
        // No item is selected and the edit text is empty, so no remembered name is prefilled.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}

void user_denglu_dlg::on_ok()
{
    if (!update_data(true))
        return;
    // With no connection, a failed result with its own message is made, so the single check below
    // handles both cases.
    const sign_in_result r =
        db_connection ? sign_in_user(*db_connection, m_account, m_password)
                      : sign_in_result{sign_in_result::failed, QStringLiteral("当前连接已断开,请重新连接。"), {}};
    if (r.outcome != sign_in_result::signed_in) {
        ui::show_message(r.message, QStringLiteral("登录失败"), ui::icon_exclamation,
                         ui::buttons_ok, this);
        return;
    }
    current_user = r.user;
    remember_account(m_names, r.user.name, m_account);
    save_remembered_accounts(remembered_accounts_path(), m_names);
    done(ui::id_ok);
}
