/*
 * Runs the document's schema upgrade, routing the tick callback into the connection only while an
 * open connection does the work; the guard's destructor clears it even when the upgrade throws.
 */
#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"

QString run_schema_upgrade(const std::function<bool()>& tick)
{
    if (!data_doc)
        return result_ok;
    if (!db_connection || !db_connection->is_open())
        return data_doc->upgrade_schema();
    db_connection->set_work_tick(tick);
    const struct untick {
        ~untick() { db_connection->set_work_tick({}); }
    } done;
    return data_doc->upgrade_schema();
}
