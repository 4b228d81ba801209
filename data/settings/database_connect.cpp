/*
 * Turns the connection settings into a connection string and opens the shared connection with it,
 * keeping the error of the last failed open for last_connect_failure.
 */
#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"

namespace {

QString q(const QString& value)
{
    return ado::connection_string::quote_value(value);
}

ado::database_error g_last_failure(QString(), QString(), 0);

} // namespace

ado::database_error last_connect_failure()
{
    return g_last_failure;
}

// An empty database name selects the file form, which carries only the provider and the server as
// Data Source; any other name gives the server form with catalog, login name and password. Each
// value goes through q, so a separator inside a value stays part of it.
QString build_connection_string(const jgdb_settings& s)
{
    if (s.data_base_name.isEmpty())
        return QStringLiteral("Provider=") + q(s.provider) + QStringLiteral(";Data Source=") +
               q(s.server) + QStringLiteral(";Persist Security Info=False");
    return QStringLiteral("Provider=") + q(s.provider) +
           QStringLiteral(";Integrated Security=;Persist Security Info=False;Data Source=") +
           q(s.server) + QStringLiteral(";Initial Catalog=") + q(s.data_base_name) +
           QStringLiteral(";User ID=") + q(s.user_name) + QStringLiteral(";Password=") +
           q(s.password) + QStringLiteral(";Initial File Name=;Server SPN=");
}

int connect_database()
{
    if (!db_connection)
        return 0;
    try {
        if (db_connection->is_open())
            db_connection->close();
        db_connection->set_base_directory(app_dir);
        // The credentials travel in the string.
        db_connection->open(build_connection_string(db_settings));
        // 0 marks the file database and 1 the server, by the same test that chose the string's
        // form.
        if (data_doc)
            data_doc->sql_server_dialect = db_settings.data_base_name.isEmpty() ? 0 : 1;
    } catch (const ado::database_error& e) {
        g_last_failure = e;
        return 0;
    }
    return db_connection->state() == ado::connection::state_open ? 1 : 0;
}
