/*
 * Opens one database session, chosen by the connection string's provider, and routes statements,
 * transactions and stop checks through it. open and open_odbc refuse to run while a session is
 * open, and close drops the session together with the work tick. execute and execute_as_written
 * ask the go-on check and the work tick before calling the session. commit_trans asks the work
 * tick once more and rolls back when it says stop. Only the PostgreSQL session is also given the
 * go-on check to watch while it works.
 */
#include "platform/ado/connection.h"

#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/provider_kind.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QDir>
#include <QFileInfo>

namespace ado {
namespace {

const QString source_name = QStringLiteral("ADODB.Connection");

} // namespace

connection::connection() = default;
connection::~connection() = default;

void connection::open(const QString& text, const QString& user_id, const QString& password)
{
    // A connection opens once, so close must come before another open.
    if (m_session)
        throw database_error(source_name,
                             QStringLiteral("Operation is not allowed when the object is open."),
                             std::int32_t(0x800A0E79u));
    connection_string cs = connection_string::parse(text);
    // A given user and password replace any in the string, matched without regard to case by
    // connection_string::set.
    if (!user_id.isEmpty())
        cs.set(QStringLiteral("User ID"), user_id);
    if (!password.isEmpty())
        cs.set(QStringLiteral("Password"), password);
    const QString provider = cs.value(QStringLiteral("Provider")).trimmed();
    const provider_kind kind = kind_of_provider(provider);
    if (kind == provider_kind::file) {
        QString path = cs.value(QStringLiteral("Data Source"));
        if (path.isEmpty())
            throw database_error(source_name, QStringLiteral("No database file is named."),
                                 E_FAIL_CODE);
        // A relative path is resolved against m_base_dir only when one is set. Otherwise it is
        // passed on relative.
        if (QFileInfo(path).isRelative() && !m_base_dir.isEmpty())
            path = QDir(m_base_dir).filePath(path);
        // With m_wal_later set the journal is left as found. Otherwise the file is opened in WAL.
        m_session = sqlite::open_session(path, m_wal_later ? sqlite::journal::as_found : sqlite::journal::wal);
        return;
    }
    if (kind == provider_kind::sql_server) {
        m_session = odbc::open_session(odbc::freetds_connection_string(cs), odbc::dialect::sql_server);
        return;
    }
    if (kind == provider_kind::postgresql) {
        m_session = odbc::open_session(odbc::postgresql_connection_string(cs),
                                       odbc::dialect::postgresql);
        // The session watches the member by address, so a later set_go_on_check still reaches it.
        m_session->watch(&m_go_on);
        return;
    }
    // An empty provider and an unknown one get different texts under the same code.
    throw database_error(source_name,
                         provider.isEmpty()
                             ? QStringLiteral("No provider is named in the connection string.")
                             : QStringLiteral("Provider cannot be found. It may not be properly "
                                              "installed: ") + provider,
                         std::int32_t(0x800A0E7Au));
}

void connection::open_odbc(const QString& odbc_connection_string)
{
    if (m_session)
        throw database_error(source_name,
                             QStringLiteral("Operation is not allowed when the object is open."),
                             std::int32_t(0x800A0E79u));
    m_session = odbc::open_session(odbc_connection_string, odbc::dialect::generic);
}

void connection::close()
{
    m_session.reset();
    // Closing also forgets the work tick, so a reopened connection starts without one.
    m_tick = {};
}

session& connection::current_session()
{
    if (!m_session)
        throw database_error(source_name,
                             QStringLiteral("Operation is not allowed when the object is closed."),
                             DB_E_CLOSED);
    return *m_session;
}

void connection::begin_trans(const session::wait_check& keep_waiting)
{
    current_session().begin(m_isolation, keep_waiting);
}
void connection::begin_read_trans() { current_session().begin_read(m_isolation); }
void connection::commit_trans()
{
    session& s = current_session();
    // The last moment the work tick can stop a change: undone, never committed.
    if (m_tick && !m_tick()) {
        s.rollback();
        throw canceled();
    }
    s.commit();
}
void connection::rollback_trans() { current_session().rollback(); }

bool connection::in_transaction() const
{
    // Gives false when closed, rather than throwing as current_session does.
    return m_session && m_session->in_transaction();
}

database_error connection::canceled()
{
    return database_error(source_name, QStringLiteral("Operation was canceled."), DB_E_CANCELED);
}

void connection::check_go_on() const
{
    if (m_go_on && !m_go_on())
        throw canceled();
}

void connection::check_work_tick() const
{
    if (m_tick && !m_tick())
        throw canceled();
}

recordset connection::execute(const QString& sql, const std::vector<variant>& params)
{
    // Both checks run before current_session, so a stop is reported ahead of a closed connection's
    // error.
    check_go_on();
    check_work_tick();
    return recordset(*this, current_session().execute(sql, params, true));
}

void connection::set_work_tick(session::work_tick tick, int engine_steps)
{
    m_tick = std::move(tick);
    // The tick reaches a session only if one is open now. The session that a later open creates is
    // not handed it.
    if (m_session)
        m_session->set_work_tick(m_tick, engine_steps);
}

void connection::use_wal()
{
    if (m_session)
        m_session->use_wal();
}

void connection::execute_as_written(const QString& sql)
{
    check_go_on();
    check_work_tick();
    current_session().execute_as_written(sql);
}

recordset connection::open_row(const QString& table, const variant& key)
{
    // The key expression comes from the session and the key goes as a parameter. The query runs
    // through execute, so the stop checks apply here too.
    const QString where = current_session().row_key_expression(table);
    return execute(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where +
                       QStringLiteral("=?"),
                   {key});
}

database_error connection::explained(const database_error& error)
{
    // With no session the error comes back unchanged.
    return m_session ? m_session->explained(error) : error;
}

QString connection::provider_name() const
{
    return m_session ? m_session->provider_name() : QString();
}

} // namespace ado
