#include "platform/ado/odbc/odbc_session.h"

#include "platform/ado/keyed_update.h"

#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_error.h"
#include "platform/ado/odbc/odbc_handles.h"
#include "platform/ado/odbc/odbc_link.h"
#include "platform/ado/odbc/odbc_parameters.h"
#include "platform/ado/odbc/batch_result.h"
#include "platform/ado/odbc/odbc_results.h"
#include "platform/ado/odbc/odbc_results_cursor.h"
#include "platform/ado/odbc/watched_call.h"
#include "platform/ado/postgresql/sql_translator.h"
#include "platform/ado/schema_statement.h"
#include "platform/ado/select_table.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace ado::odbc {
namespace {

// One SELECT: it changes nothing, so it may run again.
bool is_one_read(const QString& sql)
{
    const QString text = sql.trimmed();
    return text.startsWith(u"SELECT", Qt::CaseInsensitive) && !text.contains(u';');
}

class odbc_session final : public session {
public:
    odbc_session(const QString& connection_string, dialect d)
        : m_dbc(connection_string, d != dialect::generic,
                d == dialect::sql_server ? sql_server_session_settings() : QString()),
          m_dialect(d)
    {
        m_quote = d == dialect::sql_server ? QStringLiteral("[") : identifier_quote();
    }

    ~odbc_session() override
    {
        // The connection's go-on check may be gone already; cursors read on without it.
        watch(nullptr);
        // A recordset may outlive its connection: it keeps every row, and no statement outlives
        // the connection handle.
        (void)finish_each(m_cursors);
        for (const lost_connection& lost : m_lost)
            (void)finish_each(lost.cursors);
        // A driver refuses to disconnect inside a transaction, which would leave the connection
        // and its locks behind: an unfinished transaction is rolled back.
        if (m_in_transaction)
            SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), SQL_ROLLBACK);
    }
    odbc_session(const odbc_session&) = delete;
    odbc_session& operator=(const odbc_session&) = delete;

    void begin(isolation_level level, const wait_check&) override
    {
        finish_cursors();
        if (m_in_transaction)
            throw database_error(source_name,
                                 QStringLiteral("A transaction is already active."), E_FAIL_CODE);
        reopen_if_lost();
        try {
            on_server([&] { start_transaction(level); });
        } catch (const database_error&) {
            if (!m_dbc.lost())
                throw;
            // Nothing had begun: the transaction begins on a new connection.
            reconnect();
            start_transaction(level);
        }
    }

    void commit() override
    {
        finish_cursors();
        require_transaction();
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), SQL_COMMIT);
        if (!SQL_SUCCEEDED(rc)) {
            const database_error error = noticed(diagnostics_error(SQL_HANDLE_DBC, m_dbc.get(), rc));
            // Whatever the commit left behind is undone, so no transaction stays open.
            if (!m_dbc.lost())
                SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), SQL_ROLLBACK);
            end_transaction_after(error);
        }
        end_transaction();
    }

    void rollback() override
    {
        finish_cursors();
        require_transaction();
        // The server gave up the transaction of a connection it lost.
        if (m_dbc.lost()) {
            m_in_transaction = false;
            forget_keys_of_undone_schema();
            return;
        }
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), SQL_ROLLBACK);
        if (!SQL_SUCCEEDED(rc))
            end_transaction_after(noticed(diagnostics_error(SQL_HANDLE_DBC, m_dbc.get(), rc)));
        end_transaction();
    }

    bool in_transaction() const override { return m_in_transaction; }

    database_error explained(const database_error& error) override { return noticed(error); }

    result_table execute(const QString& sql, const std::vector<variant>& params,
                         bool streaming = false) override
    {
        finish_cursors();
        reopen_if_lost();
        const bool may_run_again = m_in_transaction ? m_statements == 0 : is_one_read(sql);
        ++m_statements;
        // The keys known before a change of the schema may no longer hold, whether it went
        // through or failed part-way (the upgrade's probes ask them before it gives a table
        // its key).
        const struct schema_guard {
            odbc_session* session;
            bool changing;
            ~schema_guard()
            {
                if (!changing)
                    return;
                session->m_keys.clear();
                if (session->m_in_transaction)
                    session->m_schema_changed = true;
            }
        } guard{this, changes_schema(sql)};
        auto run = [&] {
            if (m_dialect == dialect::postgresql)
                return execute_translated(sql, params, streaming);
            return execute_one(sql, params, false);
        };
        try {
            return on_server(run);
        } catch (const database_error&) {
            if (!m_dbc.lost() || !may_run_again)
                throw;
        }
        // Lost before the server could keep anything of it (a read, or the first statement of a
        // transaction, which the server gave up with the connection): it runs once more on a new
        // connection, in a new transaction when it began one.
        reconnect();
        if (m_in_transaction) {
            m_in_transaction = false;
            start_transaction(m_level);
            ++m_statements;
        }
        return on_server(run);
    }

    // With streaming, the rows of a result are left to a cursor (psqlODBC's statements are one
    // each, so no further result of a batch waits behind them).
    result_table execute_one(const QString& sql, const std::vector<variant>& params, bool streaming)
    {
        read_options options;
        options.blocks = m_dialect == dialect::postgresql;
        options.utf8_texts = options.blocks;
        options.go_on = go_on();
        options.may_go_on = [this] {
            const go_on_check* check = go_on();
            return !check || (*check)();
        };
        options.base_table = select_all_table(sql);
        if (!options.base_table.isEmpty())
            options.key_names = primary_key(options.base_table);
        statement_handle st = new_statement();
        parameter_set bound(m_dialect);
        SQLRETURN rc;
        if (params.empty()) {
            rc = run_watched(st.get(), [&] {
                return SQLExecDirectW(st.get(), wide(sql), SQLINTEGER(sql.size()));
            });
        } else {
            check(SQLPrepareW(st.get(), wide(sql), SQLINTEGER(sql.size())), SQL_HANDLE_STMT,
                  st.get(), sql);
            check_parameter_count(st.get(), params.size());
            bound.bind(st.get(), params);
            rc = run_watched(st.get(), [&] { return SQLExecute(st.get()); });
        }
        if (streaming) {
            std::shared_ptr<result_cursor> cursor;
            result_table result = open_results(std::move(st), rc, sql, options, cursor);
            if (cursor)
                m_cursors.push_back(cursor);
            return result;
        }
        return read_results(st.get(), rc, sql, options);
    }

    void update_row(const QString& table, const std::vector<QString>& key_names,
                    const std::vector<variant>& key_values, const std::vector<QString>& columns,
                    const std::vector<variant>& values) override
    {
        finish_cursors();
        if (key_names.empty() || key_names.size() != key_values.size() ||
            columns.size() != values.size() || columns.empty())
            throw database_error(source_name,
                                 QStringLiteral("Insufficient key column information for "
                                                "updating or refreshing."),
                                 E_FAIL_CODE);
        std::vector<QString> quoted_columns;
        for (const QString& c : columns)
            quoted_columns.push_back(quote_identifier(c));
        std::vector<variant> all = values;
        all.insert(all.end(), key_values.begin(), key_values.end());
        reopen_if_lost();
        ++m_statements;
        run_on_one_row(keyed_update_sql(quote_table(table), quoted_columns, quoted_keys(key_names)),
                       all, QStringLiteral("updating"));
    }

    void delete_row(const QString& table, const std::vector<QString>& key_names,
                    const std::vector<variant>& key_values) override
    {
        finish_cursors();
        if (key_names.empty() || key_names.size() != key_values.size())
            throw database_error(source_name,
                                 QStringLiteral("Insufficient key column information for "
                                                "updating or refreshing."),
                                 E_FAIL_CODE);
        reopen_if_lost();
        ++m_statements;
        run_on_one_row(keyed_delete_sql(quote_table(table), quoted_keys(key_names)), key_values,
                       QStringLiteral("deletion"));
    }

    QString row_key_expression(const QString& table) override
    {
        finish_cursors();
        const std::vector<QString>& keys = primary_key(table);
        if (keys.size() != 1)
            throw database_error(source_name,
                                 QStringLiteral("Table %1 has no one-column primary key to locate "
                                                "its rows by.")
                                     .arg(table),
                                 E_FAIL_CODE);
        return quote_identifier(keys.front());
    }

    void set_work_tick(work_tick tick, int) override { m_tick = std::move(tick); }

    QString provider_name() const override
    {
        switch (m_dialect) {
        case dialect::sql_server: return QStringLiteral("SQL Server");
        case dialect::postgresql: return QStringLiteral("PostgreSQL");
        case dialect::generic: break;
        }
        return source_name;
    }

private:
    // The batch translated into PostgreSQL's statements, run one by one, each with its share
    // of the values, and folded as the driver folds a batch's results.
    result_table execute_translated(const QString& sql, const std::vector<variant>& params,
                                    bool streaming)
    {
        const std::vector<postgresql::statement> statements = postgresql::translate(sql);
        std::size_t markers = 0;
        for (const postgresql::statement& s : statements)
            markers += std::size_t(s.markers);
        if (markers != params.size())
            throw database_error(source_name,
                                 markers > params.size()
                                     ? QStringLiteral("No value given for one or more required "
                                                      "parameters.")
                                     : QStringLiteral("More values given than the statement has "
                                                      "parameters."),
                                 markers > params.size() ? std::int32_t(0x80040E10u)
                                                         : DB_E_BADARGUMENT);
        batch_result batch;
        auto next = params.begin();
        for (std::size_t k = 0; k < statements.size(); ++k) {
            const postgresql::statement& s = statements[k];
            const std::vector<variant> own(next, next + s.markers);
            next += s.markers;
            result_table one = execute_one(s.text, own, streaming && k + 1 == statements.size());
            if (one.columns.empty())
                batch.add_count(one.rows_affected);
            else
                batch.add_rows(std::move(one));
        }
        return batch.take();
    }

    std::vector<QString> quoted_keys(const std::vector<QString>& key_names) const
    {
        std::vector<QString> out;
        for (const QString& k : key_names)
            out.push_back(quote_identifier(k));
        return out;
    }

    // Runs a keyed UPDATE or DELETE; throws unless it reached exactly one row.
    void run_on_one_row(QString sql, const std::vector<variant>& values, const QString& doing)
    {
        // SQL Server reports no row counts after a SET NOCOUNT ON that an earlier batch left
        // on the connection; @@ROWCOUNT always tells.
        if (m_dialect == dialect::sql_server)
            sql += QStringLiteral("; SELECT @@ROWCOUNT AS n");
        const result_table result = on_server([&] {
            statement_handle st = new_statement();
            parameter_set bound(m_dialect);
            check(SQLPrepareW(st.get(), wide(sql), SQLINTEGER(sql.size())), SQL_HANDLE_STMT,
                  st.get(), sql);
            bound.bind(st.get(), values);
            return read_results(st.get(), run_watched(st.get(), [&] { return SQLExecute(st.get()); }),
                                sql);
        });
        const long long changed = m_dialect != dialect::sql_server ? result.rows_affected
                                  : result.row_count() == 1    ? result.cells[0].int_payload()
                                                               : -1;
        if (changed != 1)
            throw database_error(source_name,
                                 QStringLiteral("Row cannot be located for %1. Some values "
                                                "may have been changed since it was last read.")
                                     .arg(doing),
                                 std::int32_t(0x80040E38u));
    }

    // Before the connection runs anything else, open results take in all their rows: a
    // recordset keeps showing what its statement read, and no cursor stays open across a change
    // or the end of a transaction.
    // A cursor whose rows cannot be read (the connection lost) has freed its statement; the
    // first such failure is reported, as the connection sees it.
    void finish_cursors()
    {
        std::vector<std::weak_ptr<result_cursor>> open;
        open.swap(m_cursors);
        const std::optional<database_error> failed = finish_each(open);
        if (!m_lost.empty())
            let_go_of_lost_connections();
        if (failed)
            throw noticed(*failed);
    }

    // Runs the driver's execution of `st` (on PostgreSQL a cursor's declare with its first
    // block of rows). With a work tick (a change), or else the connection's go-on check (a
    // load), the driver waits for the server on a thread of the session's (m_watched) while this
    // thread asks it every few milliseconds (the window stays alive); one that says stop cancels
    // the statement, which the server then ends with an error, and the wait goes on until the
    // driver has returned. A statement the go-on check stopped fails as canceled, whatever the
    // server made of the cancel.
    template <class Execute>
    SQLRETURN run_watched(SQLHSTMT st, Execute&& execute)
    {
        if (m_tick)
            return m_watched.run(std::forward<Execute>(execute), m_tick, [st] { SQLCancel(st); });
        const go_on_check* check = go_on();
        if (!check)
            return execute();
        bool stopped = false;
        const SQLRETURN rc = m_watched.run(std::forward<Execute>(execute), *check, [&] {
            stopped = true;
            SQLCancel(st);
        });
        if (stopped)
            throw database_error(QStringLiteral("ADODB.Connection"),
                                 QStringLiteral("Operation was canceled."), DB_E_CANCELED);
        return rc;
    }

    statement_handle new_statement()
    {
        statement_handle st;
        if (!st.allocate(m_dbc.get()))
            throw diagnostics_error(SQL_HANDLE_DBC, m_dbc.get(), SQL_ERROR);
        return st;
    }

    void check_parameter_count(SQLHSTMT st, std::size_t given)
    {
        SQLSMALLINT expected = 0;
        if (!SQL_SUCCEEDED(SQLNumParams(st, &expected)))
            return; // the driver cannot tell; it reports a wrong count when executing
        if (given < std::size_t(expected))
            throw database_error(source_name,
                                 QStringLiteral("No value given for one or more required "
                                                "parameters."),
                                 std::int32_t(0x80040E10u));
        if (given > std::size_t(expected))
            throw database_error(source_name,
                                 QStringLiteral("More values given than the statement has "
                                                "parameters."),
                                 DB_E_BADARGUMENT);
    }

    void require_transaction() const
    {
        if (!m_in_transaction)
            throw database_error(source_name, QStringLiteral("No transaction is active."),
                                 E_FAIL_CODE);
    }

    void set_autocommit(bool on)
    {
        check(SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_AUTOCOMMIT,
                                reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON
                                                                : SQL_AUTOCOMMIT_OFF),
                                SQL_IS_UINTEGER),
              SQL_HANDLE_DBC, m_dbc.get());
    }

    void start_transaction(isolation_level level)
    {
        const SQLULEN txn = level == isolation_level::serializable ? SQL_TXN_SERIALIZABLE
                                                                   : SQL_TXN_READ_COMMITTED;
        // The level stays set on the connection: a server is only asked when it changes.
        if (txn != m_isolation) {
            check(SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_TXN_ISOLATION,
                                    reinterpret_cast<SQLPOINTER>(txn), 0),
                  SQL_HANDLE_DBC, m_dbc.get());
            m_isolation = txn;
        }
        set_autocommit(false);
        m_in_transaction = true;
        m_level = level;
        m_statements = 0;
    }

    // The transaction is over whatever happens here; a failure to switch autocommit back on
    // is still reported. A lost connection is left as it is: a new one takes its place.
    void end_transaction()
    {
        m_in_transaction = false;
        forget_keys_of_undone_schema();
        if (!m_dbc.lost())
            set_autocommit(true);
    }

    // A transaction that changed the schema ended: rolled back, the keys learnt inside it tell
    // what it undid (committed, they are only asked again).
    void forget_keys_of_undone_schema()
    {
        if (std::exchange(m_schema_changed, false))
            m_keys.clear();
    }

    database_error noticed(const database_error& error)
    {
        return m_dbc.noticed(m_dialect == dialect::sql_server ? sql_server_meaning(error) : error);
    }

    template <class Call>
    auto on_server(Call&& call) -> decltype(call())
    {
        try {
            return call();
        } catch (const database_error& e) {
            throw noticed(e);
        }
    }

    // Before a command outside a transaction, a connection lost is opened again (a server still
    // away fails it with SQLSTATE 08001). Inside a transaction it is not: what the transaction
    // did went with the old connection, and its next statement fails as lost.
    void reopen_if_lost()
    {
        if (m_dbc.lost() && !m_in_transaction)
            reconnect();
    }

    void reconnect()
    {
        // The cursors still open were made on the lost connection: whatever they fail with
        // tells nothing new.
        std::vector<std::weak_ptr<result_cursor>> on_lost;
        on_lost.swap(m_cursors);
        (void)finish_each(on_lost);
        let_go_of_lost_connections();
        lost_connection lost{m_dbc.reconnect(), std::move(on_lost)};
        m_isolation = 0;
        // Its server session, and any lock that still holds, ends as it closes: at once, unless
        // a cursor still reads on it (no statement outlives the connection it was made on).
        if (lost.in_use())
            m_lost.push_back(std::move(lost));
    }

    // Takes in the remaining rows of each cursor still there; the first failure, if any (a
    // failed cursor has freed its statement).
    static std::optional<database_error>
    finish_each(const std::vector<std::weak_ptr<result_cursor>>& cursors)
    {
        std::optional<database_error> failed;
        for (const std::weak_ptr<result_cursor>& weak : cursors)
            if (const auto cursor = weak.lock()) {
                try {
                    cursor->finish();
                } catch (const database_error& e) {
                    if (!failed)
                        failed = e;
                }
            }
        return failed;
    }

    void let_go_of_lost_connections()
    {
        std::erase_if(m_lost, [](const lost_connection& c) { return !c.in_use(); });
    }

    // Ends the transaction after a failed commit or rollback and reports that failure, the
    // first and more telling of the two.
    [[noreturn]] void end_transaction_after(const database_error& error)
    {
        try {
            end_transaction();
        } catch (const database_error&) {
        }
        throw error;
    }

    QString identifier_quote()
    {
        SQLWCHAR text[8] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetInfoW(m_dbc.get(), SQL_IDENTIFIER_QUOTE_CHAR, text,
                                       SQLSMALLINT(sizeof text), &length)))
            return QStringLiteral("\"");
        return from_wide(text, std::min<qsizetype>(length / SQLSMALLINT(sizeof(SQLWCHAR)), 7))
            .trimmed();
    }

    QString quote_identifier(const QString& name) const
    {
        if (m_quote == u"[") {
            QString s = name;
            s.replace(u']', QStringLiteral("]]"));
            return u'[' + s + u']';
        }
        if (m_quote.isEmpty()) { // the driver quotes nothing: only plain names can be used
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            if (!plain.match(name).hasMatch())
                throw database_error(source_name,
                                     QStringLiteral("The name cannot be used with this driver: ") +
                                         name,
                                     DB_E_BADARGUMENT);
            return name;
        }
        QString s = name;
        s.replace(m_quote, m_quote + m_quote);
        return m_quote + s + m_quote;
    }

    QString quote_table(const QString& table) const
    {
        const qsizetype dot = table.indexOf(u'.');
        if (dot < 0)
            return quote_identifier(table);
        return quote_identifier(table.left(dot)) + u'.' + quote_identifier(table.mid(dot + 1));
    }

    // The primary key columns of a table, in key order; empty when it has none or the driver
    // cannot tell. Asked once per table.
    const std::vector<QString>& primary_key(const QString& table)
    {
        const QString cache_key = table.toLower();
        auto found = m_keys.find(cache_key);
        if (found != m_keys.end())
            return found->second;
        std::vector<QString> names;
        try {
            names = read_primary_key(table);
        } catch (const database_error& e) {
            const database_error seen = noticed(e);
            // Not the table's answer: asked again on the new connection, or at the next load.
            if (seen.connection_lost() || seen.code() == DB_E_CANCELED)
                throw seen;
            names.clear(); // rows stay readable; updating them reports the missing key
        }
        return m_keys.emplace(cache_key, std::move(names)).first->second;
    }

    std::vector<QString> read_primary_key(const QString& table)
    {
        const qsizetype dot = table.indexOf(u'.');
        const QString schema = dot < 0 ? QString() : table.left(dot);
        const QString name = dot < 0 ? table : table.mid(dot + 1);
        statement_handle st = new_statement();
        // The server's catalog answers as a statement does: watched alike.
        check(run_watched(st.get(),
                          [&] {
                              return SQLPrimaryKeysW(st.get(), nullptr, 0,
                                                     schema.isEmpty() ? nullptr : wide(schema),
                                                     SQLSMALLINT(schema.size()), wide(name),
                                                     SQLSMALLINT(name.size()));
                          }),
              SQL_HANDLE_STMT, st.get());
        std::map<int, QString> by_sequence;
        for (;;) {
            const SQLRETURN rc = SQLFetch(st.get());
            if (rc == SQL_NO_DATA)
                break;
            check(rc, SQL_HANDLE_STMT, st.get());
            const variant column = read_cell(st.get(), 4, SQL_WVARCHAR);
            const variant sequence = read_cell(st.get(), 5, SQL_SMALLINT);
            by_sequence[int(sequence.int_payload())] = column.text_payload();
        }
        std::vector<QString> names;
        for (auto& [sequence, column] : by_sequence)
            names.push_back(column);
        return names;
    }

    // A connection found lost and connected anew, kept only while a cursor made on it is read.
    struct lost_connection {
        connection_handle dbc;
        std::vector<std::weak_ptr<result_cursor>> cursors;

        bool in_use() const
        {
            return std::any_of(cursors.begin(), cursors.end(), [](const auto& weak) {
                const auto cursor = weak.lock();
                return cursor && cursor->reading();
            });
        }
    };

    odbc_link m_dbc;
    std::vector<lost_connection> m_lost; // after m_dbc: closed before its environment is freed
    dialect m_dialect;
    QString m_quote;
    bool m_in_transaction = false;
    isolation_level m_level = isolation_level::read_committed; // of the transaction
    int m_statements = 0; // run since the transaction began
    SQLULEN m_isolation = 0; // none set yet
    // The primary key of each table asked, until the schema changes.
    std::map<QString, std::vector<QString>> m_keys;
    bool m_schema_changed = false; // by the transaction under way
    std::vector<std::weak_ptr<result_cursor>> m_cursors;
    work_tick m_tick;
    watched_call m_watched; // idle between statements
};

} // namespace

std::unique_ptr<session> open_session(const QString& odbc_connection_string, dialect d)
{
    return std::make_unique<odbc_session>(odbc_connection_string, d);
}

} // namespace ado::odbc
