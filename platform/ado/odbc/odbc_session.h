#pragma once

#include "platform/ado/connection_string.h"
#include "platform/ado/session.h"

#include <QString>

#include <memory>

namespace ado::odbc {

enum class dialect {
    sql_server, // FreeTDS to SQL Server: T-SQL batches, SET NOCOUNT row counts skipped
    postgresql, // psqlODBC to PostgreSQL: the SQL Server texts translated (postgresql/sql_translator.h)
    generic,    // any other ODBC driver (tests use the SQLite ODBC driver)
};

// Opens an ODBC connection with a raw ODBC connection string. Throws database_error (source
// "ODBC", the driver's messages and SQLSTATEs in the description; never the connection string,
// which holds the password). On PostgreSQL a recordset's rows are read from the driver as it
// moves forward (session::execute's streaming); other dialects' results are fetched whole.
// "SELECT * FROM <table>" rows carry the table's primary key so that they can be updated.
// provider_name() is "SQL Server" for the sql_server dialect, "PostgreSQL" for postgresql and
// "ODBC" otherwise.
std::unique_ptr<session> open_session(const QString& odbc_connection_string, dialect d);

// The ODBC connection string for FreeTDS built from an ADO-style SQL Server connection string
// (Data Source as "host", "host,port" or "host\instance"; Initial Catalog, User ID, Password):
// UTF-8 client charset, TDS 7.4, encryption required; every value braced when it needs to be,
// never pasted raw. Throws database_error when no server or user is named, for a port that is
// not a number, and for integrated security (Windows logins), which this system cannot do.
QString freetds_connection_string(const connection_string& ado_string);

// What a SQL Server connection runs as it connects, and again after every reconnect: a
// statement waits for a row another connection holds locked one short step (LOCK_TIMEOUT; the
// server's own default waits for ever, and the window with it), then fails with message 1222,
// which the session reports as the lock wait (sql_server_meaning), so the data layer asks the
// user's wait between the steps and 取消 is heard, as on PostgreSQL and the file.
QString sql_server_session_settings();

// The ODBC connection string for psqlODBC's "PostgreSQL Unicode" driver built from the same
// ADO-style fields: Data Source as "host" or "host,port" (the host may be the folder of the
// server's Unix socket; the port is 5432 unless given), Initial Catalog, User ID, Password; every
// value braced when it needs to be. Throws database_error when no server, database or user is
// named and for a port that is not a number.
QString postgresql_connection_string(const connection_string& ado_string);

} // namespace ado::odbc
