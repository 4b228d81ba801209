#include "platform/ado/odbc/odbc_session.h"

#include "platform/ado/database_error.h"

namespace ado::odbc {

std::unique_ptr<session> open_session(const QString&, dialect)
{
    throw database_error(QStringLiteral("ODBC"), QStringLiteral("ODBC is not available yet."),
                         E_FAIL_CODE);
}

QString freetds_connection_string(const connection_string& ado_string)
{
    return QStringLiteral("DRIVER={FreeTDS};SERVER=") +
           connection_string::quote_odbc_value(ado_string.value(QStringLiteral("Data Source")));
}

} // namespace ado::odbc
