#pragma once

#include "platform/ado/connection_string.h"
#include "platform/ado/session.h"

#include <QString>

#include <memory>

namespace ado::odbc {

enum class dialect {
    sql_server, // FreeTDS to SQL Server: T-SQL batches, SET NOCOUNT row counts skipped
    generic,    // any other ODBC driver (tests use the SQLite ODBC driver)
};

// Opens an ODBC connection with a raw ODBC connection string. Throws database_error.
std::unique_ptr<session> open_session(const QString& odbc_connection_string, dialect d);

// The ODBC connection string for FreeTDS built from an ADO-style SQL Server connection string
// (Data Source, Initial Catalog, User ID, Password): UTF-8 client charset, TDS 7.3 or later,
// encryption requested; every value braced when it needs to be, never pasted raw.
QString freetds_connection_string(const connection_string& ado_string);

} // namespace ado::odbc
