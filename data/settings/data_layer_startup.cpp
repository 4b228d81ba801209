#include "data/settings/app_globals.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "platform/ado/connection.h"
#include "platform/ui/message_sink.h"

bool start_data_layer(const std::function<bool()>& ask_settings,
                      const std::function<bool()>& explain_failure,
                      const std::function<bool()>& upgrade_tick,
                      const std::function<std::unique_ptr<work_progress>()>& upgrade_lock_wait)
{
    init_app_data();
    if (data_doc)
        data_doc->set_lock_wait(upgrade_lock_wait);
    load_db_settings();
    // The book keeps its journal until the upgrade has succeeded (which turns it to WAL): a
    // start refused or cancelled leaves every byte of it as it was.
    if (db_connection)
        db_connection->set_wal_after_upgrade(true);
    while (!connect_database()) {
        if (explain_failure && explain_failure())
            return false;
        if (!ask_settings()) {
            ui::show_message(QStringLiteral("无法连接据库!\r\n\r\n现在软件将关闭,请联系管理员。"),
                             QStringLiteral("启动失败"), ui::icon_exclamation, ui::buttons_ok);
            return false;
        }
    }
    // The next start uses the settings that worked.
    save_db_settings();
    const QString upgraded = run_schema_upgrade(upgrade_tick);
    if (upgraded != result_ok) {
        // The upgrade's first write may be what finds the disk full or read-only: named as the open would.
        if (explain_failure && explain_failure())
            return false;
        ui::show_message(upgraded, QStringLiteral("启动失败"), ui::icon_exclamation, ui::buttons_ok);
        return false;
    }
    return true;
}
