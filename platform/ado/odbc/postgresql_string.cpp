#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_error.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/odbc/server_port.h"

namespace ado::odbc {
namespace {

// Rows psqlODBC takes from the server's cursor in one exchange.
constexpr int fetch_rows = 5000;

} // namespace

QString postgresql_connection_string(const connection_string& ado_string)
{
    auto refuse = [](const QString& text) {
        return database_error(source_name, text, E_FAIL_CODE);
    };
    QString server = ado_string.value(QStringLiteral("Data Source")).trimmed();
    if (server.isEmpty())
        throw refuse(QStringLiteral("No server is named in the connection string."));
    const QString database = ado_string.value(QStringLiteral("Initial Catalog")).trimmed();
    if (database.isEmpty())
        throw refuse(QStringLiteral("No database is named in the connection string."));
    const QString user = ado_string.value(QStringLiteral("User ID"));
    if (user.isEmpty())
        throw refuse(QStringLiteral("No user name is given."));

    // "host,port", as SQL Server clients write it; a host may also be the folder of the
    // server's Unix socket.
    QString port = take_port(server);
    if (port.isEmpty())
        port = QStringLiteral("5432");
    if (server.isEmpty())
        throw refuse(QStringLiteral("No server is named in the connection string."));

    auto item = [](const char* key, const QString& value) {
        return QString::fromLatin1(key) + u'=' + connection_string::quote_odbc_value(value) + u';';
    };
    // A result comes through a server cursor, fetch_rows rows an exchange, so the driver never
    // holds more than those and a recordset gets its first rows at once; fewer rows an exchange
    // would cost a report its speed in round trips. Every row of a cursor is read, so the server
    // plans it for the whole result (cursor_tuple_fraction), not for its first rows. A statement
    // waits for a row another connection holds locked one short step at a time (lock_timeout):
    // the change then runs again while its lock wait goes on, so the window stays alive and 取消
    // is heard.
    return QStringLiteral("DRIVER={PostgreSQL Unicode};") + item("SERVER", server) +
           item("PORT", port) + item("DATABASE", database) + item("UID", user) +
           item("PWD", ado_string.value(QStringLiteral("Password"))) +
           QStringLiteral("UseDeclareFetch=1;Fetch=%1;").arg(fetch_rows) +
           QStringLiteral("ConnSettings={SET lock_timeout TO 100;SET cursor_tuple_fraction TO 1}");
}

} // namespace ado::odbc
