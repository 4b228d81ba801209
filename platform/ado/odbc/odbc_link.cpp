/*
 * Keeps a session's ODBC connection and replaces it after a loss. The constructor prepares the
 * environment and connects through connected(), which also runs the session settings. noticed()
 * classifies each failed call, probing the connection with dead() and answers(), and marks the
 * link lost. reconnect() then builds a fresh connection the same way, swaps it in and hands the
 * old one back.
 */
#include "platform/ado/odbc/odbc_link.h"

#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_error.h"

#include <utility>

namespace ado::odbc {
namespace {

// Login timeout for a server across the network, in seconds.
constexpr SQLULEN login_timeout = 30;

// The server ended the connection: shutting down (57P01), after a crash (57P02), or not yet
// taking connections (57P03).
bool server_went_away(const QString& sqlstate)
{
    return sqlstate == u"57P01" || sqlstate == u"57P02" || sqlstate == u"57P03";
}

// A failure the driver (or its client library) reports of its own, not the server's answer.
bool driver_failure(const database_error& error)
{
    return error.sqlstate().startsWith(u"HY");
}

} // namespace

odbc_link::odbc_link(QString connection_string, bool network_server, QString session_settings)
    : m_connection_string(std::move(connection_string)),
      m_network_server(network_server),
      m_session_settings(std::move(session_settings))
{
    // ODBC needs the environment's version attribute set before any connection handle is allocated
    // under it, so this step comes before connected().
    if (!m_env.allocate(SQL_NULL_HANDLE))
        throw database_error(source_name,
                             QStringLiteral("The ODBC environment cannot be allocated."),
                             E_FAIL_CODE);
    check(SQLSetEnvAttr(m_env.get(), SQL_ATTR_ODBC_VERSION,
                        reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          SQL_HANDLE_ENV, m_env.get());
    m_dbc = connected();
}

connection_handle odbc_link::connected() const
{
    connection_handle dbc;
    if (!dbc.allocate(m_env.get()))
        throw diagnostics_error(SQL_HANDLE_ENV, m_env.get(), SQL_ERROR);
    if (m_network_server)
        SQLSetConnectAttr(dbc.get(), SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(login_timeout), 0);
    // The connection string holds the password: it never goes into an error text.
    SQLSMALLINT out_length = 0;
    // No context is passed to check here, so the connection string never reaches the error text.
    check(SQLDriverConnectW(dbc.get(), nullptr, wide(m_connection_string),
                            SQLSMALLINT(m_connection_string.size()), nullptr, 0, &out_length,
                            SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc.get());
    // The handle is marked connected before the settings run, so a throw from them still
    // disconnects it when dbc is destroyed.
    dbc.set_connected();
    if (!m_session_settings.isEmpty()) {
        statement_handle st;
        if (!st.allocate(dbc.get()))
            throw diagnostics_error(SQL_HANDLE_DBC, dbc.get(), SQL_ERROR);
        check(SQLExecDirectW(st.get(), wide(m_session_settings), SQLINTEGER(m_session_settings.size())),
              SQL_HANDLE_STMT, st.get(), m_session_settings);
    }
    return dbc;
}

bool odbc_link::dead() const
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    // If the attribute call itself fails, the connection counts as alive, and the other tests in
    // noticed() decide.
    return SQL_SUCCEEDED(SQLGetConnectAttr(m_dbc.get(), SQL_ATTR_CONNECTION_DEAD, &dead,
                                           SQL_IS_UINTEGER, nullptr)) &&
           dead == SQL_CD_TRUE;
}

database_error odbc_link::noticed(const database_error& error)
{
    if (!m_lost) {
        // The tests run cheapest first and stop at the first true one. The probe query in
        // answers() is sent only for a driver failure that the other tests did not already
        // explain.
        m_lost = error.connection_lost() || server_went_away(error.sqlstate()) || dead() ||
                 (driver_failure(error) && !answers());
        if (!m_lost)
            return error;
    }
    // Once the link is lost, every later error is reported as a lost connection, keeping its own
    // class-08 state when it has one.
    if (error.connection_lost())
        return error;
    return database_error::with_sqlstate(error.source(), error.description(), error.code(),
                                         QStringLiteral("08S01"));
}

bool odbc_link::answers() const
{
    statement_handle st;
    if (!st.allocate(m_dbc.get()))
        return false;
    const QString probe = QStringLiteral("SELECT 1");
    const SQLRETURN rc = SQLExecDirectW(st.get(), wide(probe), SQLINTEGER(probe.size()));
    if (SQL_SUCCEEDED(rc))
        return true;
    // A server that refuses the probe (a transaction it gave up after an error) still answers.
    const database_error refused = diagnostics_error(SQL_HANDLE_STMT, st.get(), rc);
    // A refusal that is itself a lost connection, a server shutdown or a driver failure counts as
    // no answer.
    return !refused.connection_lost() && !server_went_away(refused.sqlstate()) &&
           !driver_failure(refused);
}

connection_handle odbc_link::reconnect()
{
    connection_handle fresh;
    try {
        // connected() runs before m_dbc is touched, so on failure the old connection stays in
        // place.
        fresh = connected();
    } catch (const database_error& e) {
        throw database_error::with_sqlstate(e.source(), e.description(), e.code(),
                                            QStringLiteral("08001"));
    }
    // The lost handle is returned rather than freed. When the caller drops it, its destructor
    // disconnects and frees it.
    connection_handle lost = std::exchange(m_dbc, std::move(fresh));
    m_lost = false;
    return lost;
}

} // namespace ado::odbc
