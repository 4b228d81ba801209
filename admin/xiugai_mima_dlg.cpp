/*
 * Changes the password of the user it is given. on_ok reads the typed fields, checks the current
 * password against the database and requires the two new entries to match. It then stores the new
 * digest through modify_user_info and closes only on success. Each failure shows its own message
 * and keeps the dialog open.
 */
#include "admin/xiugai_mima_dlg.h"

#include "admin/admin_templates.h"
#include "admin/password_check.h"

#include "data/clarquent_doc.h"
#include "data/password_digest.h"

#include "platform/ui/message_sink.h"

xiugai_mima_dlg::xiugai_mima_dlg(ClarquentDoc& doc, const jgUserInfo& user, QWidget* parent)
    : ui::template_dialog(xiugai_mima_dlg_template(), parent), m_doc(doc), m_user(user),
      m_name(user.name)
{
}

void xiugai_mima_dlg::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(admin_ids::name_edit, m_name);
    dx.text(admin_ids::old_password_edit, m_old_password);
    dx.text(admin_ids::password_edit, m_new_password);
    dx.text(admin_ids::confirm_edit, m_confirm);
}

void xiugai_mima_dlg::on_ok()
{
    if (!update_data(true))
        return;
    // The name is reset to the given user's and pushed back into the read-only edit, so the shown
    // name always matches the checked user.
    m_name = m_user.name;
    update_data(false);
    if (m_name.isEmpty()) {
        ui::show_message(QStringLiteral("请输入账号!"), QStringLiteral("登录失败"),
                         ui::icon_exclamation, ui::buttons_ok, this);
        return;
    }
    const password_check check =
        check_current_password(m_doc.connection(), m_user.id, m_old_password);
    if (check.outcome == password_check::failed) {
        // The user must learn that the check could not run, not take it for a wrong password.
        ui::show_message(check.error, QStringLiteral("失败"), ui::icon_exclamation,
                         ui::buttons_ok, this);
        return;
    }
    if (check.outcome == password_check::wrong) {
        ui::show_message(QStringLiteral("账号或密码不正确!"), QStringLiteral("失败"),
                         ui::icon_exclamation, ui::buttons_ok, this);
        return;
    }
    // The new entries are compared only after the current password passed, so a wrong current
    // password is reported first.
    if (m_new_password != m_confirm) {
        ui::show_message(QStringLiteral("您两次输入的密码不一致!"), QStringLiteral("失败"),
                         ui::icon_exclamation, ui::buttons_ok, this);
        return;
    }
    m_user.mima = digest_password(m_new_password);
    // The same record is passed as both the changed row and the row as opened.
    const QString result = m_doc.modify_user_info(&m_user, m_user, 1, 0);
    if (result != result_ok) {
        // The dialog stays open with what was typed, so 确认 can be pressed again.
        ui::show_message(QStringLiteral("您此次修改密码没有成功,出错原因:") + result, QString(),
                         ui::icon_none, ui::buttons_ok, this);
        return;
    }
    ui::show_message(QStringLiteral("恭喜您,成功修改密码!"), QString(), ui::icon_none,
                     ui::buttons_ok, this);
    done(ui::id_ok);
}
