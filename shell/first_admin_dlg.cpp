/*
 * Runs the first-administrator dialog: controls 1000, 1001 and 1002 are bound to the name, the
 * password and its repeat. on_ok checks them in that order, and each refusal shows a message, puts
 * the focus back on the field concerned and leaves the dialog open. Only a successful
 * create_first_admin closes it with id_ok.
 */
#include "shell/first_admin_dlg.h"

#include "data/clarquent_doc.h"
#include "data/listed_names.h"
#include "data/text_lengths.h"
#include "shell/first_admin.h"

#include "platform/ui/message_sink.h"

#include "resources/dialogs/shell_dialogs.h"

#include <QLineEdit>

first_admin_dlg::first_admin_dlg(ClarquentDoc& doc, QWidget* parent)
    : ui::template_dialog(res::first_admin_dlg_template(), parent), m_doc(doc)
{
}

void first_admin_dlg::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(1000, m_name);
    // The name's length is limited to the user_info table's name column.
    dx.max_chars(1000, m_name, text_length(u"user_info", u"name"));
    dx.text(1001, m_password);
    dx.text(1002, m_again);
}

void first_admin_dlg::on_ok()
{
    if (!update_data(true))
        return;
    const QString caption = QStringLiteral("创建失败");
    // Shows the message, then moves the focus to the control numbered focus when it is a line
    // edit.
    auto refuse = [&](const QString& text, int focus) {
        ui::show_message(text, caption, ui::icon_exclamation, ui::buttons_ok, this);
        if (auto* edit = control<QLineEdit>(focus))
            edit->setFocus();
    };
    // The name is judged after listed_name, the form in which it is stored, so a name of blanks
    // only counts as empty; the password is not trimmed.
    if (listed_name(m_name).isEmpty())
        return refuse(QStringLiteral("请输入账号!"), 1000);
    if (m_password.isEmpty())
        return refuse(QStringLiteral("请输入密码!"), 1001);
    if (m_password != m_again)
        return refuse(QStringLiteral("两次输入的密码不一致!"), 1002);
    const QString result = create_first_admin(m_doc, m_name, m_password);
    // A refusal from the data layer puts the focus back on the name.
    if (result != result_ok)
        return refuse(result, 1000);
    done(ui::id_ok);
}
