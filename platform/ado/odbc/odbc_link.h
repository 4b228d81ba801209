#pragma once

#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_handles.h"

#include <QString>

namespace ado::odbc {

// A session's connection to its server: the ODBC environment and connection handles, connected
// with the session's connection string, and connected anew after the server was lost.
class odbc_link {
public:
    // Connects; throws database_error with the driver's messages (never the string, which holds
    // the password). A network server gets a login timeout. Every new connection, the first and
    // each one after a loss, runs session_settings (when given) before anything else.
    odbc_link(QString connection_string, bool network_server, QString session_settings = {});
    odbc_link(const odbc_link&) = delete;
    odbc_link& operator=(const odbc_link&) = delete;

    SQLHDBC get() const { return m_dbc.get(); }

    // A call on the connection failed with `error`: when that lost the connection (the SQLSTATE
    // says so: class 08, or the server shutting down, 57P01 to 57P03; the driver found it dead;
    // or, after a failure of the driver's own, HY..., the server no longer answers), the link
    // is lost() until it connects again, and the error says so (SQLSTATE 08S01 unless the
    // driver gave one of class 08).
    database_error noticed(const database_error& error);
    bool lost() const { return m_lost; }

    // Connects again with the same string, and is no longer lost; the new connection has the
    // driver's defaults (autocommit, no isolation level set). Returns the lost connection, for
    // the caller to close once nothing made on it is still in use. Throws database_error with
    // SQLSTATE 08001 when the server cannot be reached, the old connection then kept.
    [[nodiscard]] connection_handle reconnect();

private:
    connection_handle connected() const;
    bool dead() const;
    bool answers() const;

    environment_handle m_env; // declared first: freed after the connection
    connection_handle m_dbc;
    QString m_connection_string;
    bool m_network_server;
    QString m_session_settings;
    bool m_lost = false;
};

} // namespace ado::odbc
