/*
 * Splits an optional trailing ",port" off a SQL Server style server text, leaving the trimmed host
 * in place, and refuses any port that is not a whole number from 1 to 65535.
 */
#include "platform/ado/odbc/server_port.h"

#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_error.h"

namespace ado::odbc {

QString take_port(QString& server)
{
    const qsizetype comma = server.lastIndexOf(u',');
    if (comma < 0)
        return {};
    const QString port = server.mid(comma + 1).trimmed();
    server = server.left(comma).trimmed();
    bool ok = false;
    const int number = port.toInt(&ok);
    // toInt accepts a leading plus sign, so "+1433" is refused here.
    if (!ok || number < 1 || number > 65535 || port.startsWith(u'+'))
        throw database_error(source_name, QStringLiteral("The server's port is not a port number: ") + port,
                             E_FAIL_CODE);
    return port;
}

} // namespace ado::odbc
