/*
 * Dialog that edits a copy of the global database settings. The copy is filled when the dialog
 * opens and written back to db_settings only on OK. The test button tries the edited values on a
 * connection of its own. ask_connection_settings first reports why the settings in use failed,
 * then runs this dialog.
 */
#include "shell/sql_text_dlg.h"

#include "data/settings/app_globals.h"
#include "shell/connection_failure.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ui/message_sink.h"

#include "resources/dialogs/shell_dialogs.h"

#include <QPushButton>

namespace {

constexpr int id_test = 1005;

} // namespace

sql_text_dlg::sql_text_dlg(QWidget* parent)
    : ui::template_dialog(res::sql_text_dlg_template(), parent)
{
    if (auto* test = control<QPushButton>(id_test))
        connect(test, &QPushButton::clicked, this, &sql_text_dlg::on_test_connection);
}

void sql_text_dlg::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(1000, m_settings.provider);
    dx.text(1001, m_settings.server);
    dx.text(1002, m_settings.data_base_name);
    dx.text(1003, m_settings.user_name);
    dx.text(1004, m_settings.password);
}

void sql_text_dlg::on_init_dialog()
{
    // The copy is taken before the base init, so anything that init exchanges with the controls
    // starts from the settings in use.
    m_settings = db_settings;
    ui::template_dialog::on_init_dialog();
}

void sql_text_dlg::on_ok()
{
    // If the fields cannot be read back, the dialog stays open and db_settings is not changed.
    if (!update_data(true))
        return;
    db_settings = m_settings;
    done(ui::id_ok);
}

void sql_text_dlg::on_test_connection()
{
    if (!update_data(true))
        return;
    QString why;
    {
        // A connection of its own: db_connection, the dialect and the files stay as they are.
        ado::connection test;
        test.set_base_directory(app_dir);
        // The test connection goes out of scope at the closing brace, so it is closed before the
        // result is shown.
        try {
            test.open(build_connection_string(m_settings));
        } catch (const ado::database_error& e) {
            why = connection_failure_reason(app_dir, password_file_path(), m_settings, e);
        }
    }
    // why stays null only when open threw nothing, so success is told apart from a failure, even
    // one whose reason text is empty.
    ui::show_message(why.isNull() ? QStringLiteral("连接成功!")
                                  : QStringLiteral("连接失败!\r\n\r\n") + why,
                     QString(), ui::icon_none, ui::buttons_ok, this);
}

bool ask_connection_settings()
{
    // Why the settings in use did not connect, before the user is asked for others.
    ui::show_message(QStringLiteral("连接数据库失败!\r\n\r\n") +
                         connection_failure_reason(app_dir, password_file_path(), db_settings,
                                                   last_connect_failure()),
                     QString(), ui::icon_exclamation, ui::buttons_ok);
    sql_text_dlg dlg;
    // True only when OK closed the dialog, that is, when db_settings now holds the new values.
    return dlg.do_modal() == ui::id_ok;
}
