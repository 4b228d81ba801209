#include "platform/ado/sqlite/sqlite_session.h"

#include "platform/ado/database_error.h"
#include "platform/ado/keyed_update.h"
#include "platform/ado/select_table.h"
#include "platform/ado/sqlite/sql_translator.h"
#include "platform/ado/sqlite/sqlite_functions.h"
#include "platform/ado/sqlite/sqlite_handles.h"
#include "platform/ado/sqlite/wal_checkpointer.h"
#include "platform/ado/text_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace ado::sqlite {
namespace {

const QString source_name = QStringLiteral("SQLite");

// How long a statement waits for another connection's lock before it fails.
constexpr std::chrono::milliseconds busy_timeout{10000};
// A change waits for the write lock in steps this long, its caller's check asked between them.
constexpr std::chrono::milliseconds lock_step{50};

[[noreturn]] void fail(sqlite3* db, int rc, const QString& context = {})
{
    QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty())
        text += QStringLiteral(" [") + context.trimmed() + u']';
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY)
        throw database_error::locked_by_another(source_name, text);
    const std::int32_t code = primary == SQLITE_CONSTRAINT ? DB_E_INTEGRITY
                              : primary == SQLITE_ERROR    ? DB_E_ERRORSINCOMMAND
                                                           : E_FAIL_CODE;
    throw database_error(source_name, text, code);
}

bool is_date_type(const char* decl)
{
    if (!decl)
        return false;
    for (const char* p = decl; *p; ++p)
        if ((p[0] == 'D' || p[0] == 'd') && (p[1] == 'A' || p[1] == 'a') &&
            (p[2] == 'T' || p[2] == 't') && (p[3] == 'E' || p[3] == 'e'))
            return true;
    return false;
}

void push_integer(cell_store& cells, sqlite3_int64 v)
{
    const bool fits = v >= std::numeric_limits<std::int32_t>::min() &&
                      v <= std::numeric_limits<std::int32_t>::max();
    cells.push_int(fits ? VT_I4 : VT_I8, v);
}

// The connection is opened without SQLite's mutex, so a column's value is read straight from
// the row (an unprotected value is then as good as a protected one): one call a cell instead
// of two or three.
void push_column(cell_store& cells, sqlite3_stmt* st, int i, bool date_column)
{
    sqlite3_value* value = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        cells.push_null();
        return;
    case SQLITE_INTEGER:
        if (date_column)
            cells.push_date(ole_date(double(sqlite3_value_int64(value))));
        else
            push_integer(cells, sqlite3_value_int64(value));
        return;
    case SQLITE_FLOAT:
        if (date_column)
            cells.push_date(ole_date(sqlite3_value_double(value)));
        else
            cells.push_real(VT_R8, sqlite3_value_double(value));
        return;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int bytes = sqlite3_value_bytes(value);
        if (date_column) {
            const ole_date d = ole_date::parse(text, bytes);
            if (d.is_valid()) {
                cells.push_date(d);
                return;
            }
        }
        cells.push_utf8(text, std::size_t(bytes));
        return;
    }
    default: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        cells.push_back(variant::of_blob(QByteArray(data, sqlite3_value_bytes(value))));
    }
    }
}

void bind_value(sqlite3* db, sqlite3_stmt* st, int index, const variant& v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case VT_EMPTY:
    case VT_NULL:
        rc = sqlite3_bind_null(st, index);
        break;
    case VT_UI4:
    case VT_UINT:
        // Unsigned 32-bit words are kept as their signed bit pattern, so a 32-bit int column
        // (SQL Server's int) holds every bit and reads back as the same word.
        rc = sqlite3_bind_int64(st, index, std::int32_t(std::uint32_t(v.int_payload())));
        break;
    case VT_BOOL:
        rc = sqlite3_bind_int(st, index, v.int_payload() ? 1 : 0);
        break;
    case VT_I1: case VT_I2: case VT_I4: case VT_INT: case VT_I8: case VT_UI1: case VT_UI2:
    case VT_UI8:
        rc = sqlite3_bind_int64(st, index, v.int_payload());
        break;
    case VT_R4: case VT_R8: case VT_DECIMAL:
        rc = sqlite3_bind_double(st, index, v.real_payload());
        break;
    case VT_CY:
        rc = sqlite3_bind_double(st, index, double(v.int_payload()) / 10000.0);
        break;
    case VT_DATE: {
        const ole_date d = v.date_payload();
        if (!d.is_valid()) {
            rc = sqlite3_bind_null(st, index);
            break;
        }
        const QByteArray text = d.iso_text().toLatin1();
        rc = sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case VT_BSTR: case VT_LPSTR: case VT_LPWSTR: {
        // Not as UTF-16: SQLite would merge an unpaired surrogate with the next character.
        const QByteArray bytes = text_to_bytes(v.text_payload());
        rc = sqlite3_bind_text(st, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        if (v.type() & VT_ARRAY || v.type() == VT_BLOB || v.type() == VT_BLOB_OBJECT) {
            const QByteArray& b = v.blob_payload();
            rc = sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            throw database_error(source_name,
                                 QStringLiteral("Parameter type %1 cannot be bound.").arg(int(v.type())),
                                 DB_E_BADARGUMENT);
        }
    }
    if (rc != SQLITE_OK)
        fail(db, rc);
}

// The rows of a SELECT still to be stepped through, handed to a recordset a batch at a time.
class sqlite_cursor final : public row_cursor {
public:
    sqlite_cursor(sqlite3* db, statement_handle st, std::vector<char> is_date, bool keyed)
        : m_db(db), m_st(std::move(st)), m_is_date(std::move(is_date)), m_keyed(keyed)
    {
    }

    void attach(result_table* table) override { m_table = table; }
    bool exhausted() const override { return !m_st; }

    bool fetch(std::size_t max_rows, bool discard) override
    {
        if (!m_st || !m_table)
            return false;
        result_table& t = *m_table;
        if (discard)
            t.drop_rows_held();
        sqlite3_stmt* st = m_st.get();
        const int n = sqlite3_column_count(st);
        const int first = m_keyed ? 1 : 0; // column 0 holds the row key
        std::size_t added = 0;
        while (added < max_rows) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) {
                m_st.reset(); // ends the statement's read at once
                break;
            }
            if (rc != SQLITE_ROW) {
                m_st.reset();
                fail(m_db, rc);
            }
            if (first)
                t.key_cells.push_back(variant(std::int64_t(sqlite3_column_int64(st, 0))));
            for (int i = first; i < n; ++i)
                push_column(t.cells, st, i, m_is_date[std::size_t(i)] != 0);
            ++added;
        }
        return added > 0;
    }

private:
    sqlite3* m_db;
    statement_handle m_st;
    std::vector<char> m_is_date;
    bool m_keyed;
    result_table* m_table = nullptr;
};

void turn_to_wal(sqlite3* db);

class sqlite_session final : public session {
public:
    explicit sqlite_session(database_handle db)
        : m_db(std::move(db)), m_checkpointer(std::make_unique<wal_checkpointer>(m_db.get()))
    {
    }
    ~sqlite_session() override
    {
        finish_cursors();
        m_checkpointer.reset(); // its copy ends before the file's last connection closes
    }

    void begin(isolation_level, const wait_check& keep_waiting) override
    {
        finish_cursors();
        if (nested_in_own()) {
            // Inside a transaction this session began: a savepoint of it, so work that keeps a
            // transaction of its own (a table's rebuild) can run inside a larger one.
            run(savepoint_name(QStringLiteral("SAVEPOINT ")));
            ++m_depth;
            return;
        }
        // One writer at a time: taking the write lock up front means a transaction never fails
        // half-way for want of it. Another program's lock is waited for here in short steps
        // rather than in one long busy wait, so the caller can keep its window alive between
        // them; nothing of the connection is in use meanwhile.
        const QString sql = QStringLiteral("BEGIN IMMEDIATE");
        const auto give_up = std::chrono::steady_clock::now() + busy_timeout;
        sqlite3* db = m_db.get();
        sqlite3_busy_timeout(db, int(lock_step.count()));
        const struct restore_timeout {
            sqlite3* db;
            ~restore_timeout() { sqlite3_busy_timeout(db, int(busy_timeout.count())); }
        } restore{db};
        for (;;) {
            statement_handle st = take_prepared(sql);
            const int rc = sqlite3_step(st.get());
            if (rc == SQLITE_DONE) {
                keep_prepared(sql, std::move(st));
                m_depth = 1;
                return;
            }
            if ((rc & 0xFF) != SQLITE_BUSY)
                fail(db, rc, sql);
            const QString text = QString::fromUtf8(sqlite3_errmsg(db)) +
                                 QStringLiteral(" [") + sql + u']';
            sqlite3_reset(st.get());
            keep_prepared(sql, std::move(st));
            if (std::chrono::steady_clock::now() >= give_up || (keep_waiting && !keep_waiting()))
                throw database_error::locked_by_another(source_name, text);
        }
    }

    void begin_read(isolation_level) override
    {
        // Deferred: the first read takes a snapshot of the WAL and no lock that keeps a writer
        // waiting; the transaction reads that one snapshot to its end.
        finish_cursors();
        run(QStringLiteral("BEGIN DEFERRED"));
        m_depth = 1;
    }

    void commit() override
    {
        finish_cursors();
        if (nested_in_own() && m_depth > 1) {
            --m_depth;
            run(savepoint_name(QStringLiteral("RELEASE ")));
            return;
        }
        m_depth = 0;
        const int rc = sqlite3_exec(m_db.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const QString text = QString::fromUtf8(sqlite3_errmsg(m_db.get()));
            if (!sqlite3_get_autocommit(m_db.get()))
                sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            // Another program reading the book by its rollback journal for as long as the
            // commit waited to write it: nothing was written.
            if ((rc & 0xFF) == SQLITE_BUSY)
                throw database_error::locked_by_another(source_name, text);
            throw database_error(source_name, text, E_FAIL_CODE);
        }
    }

    void rollback() override
    {
        finish_cursors();
        if (sqlite3_get_autocommit(m_db.get()))
            throw database_error(source_name, QStringLiteral("No transaction is active."),
                                 E_FAIL_CODE);
        if (nested_in_own() && m_depth > 1) {
            --m_depth;
            run(savepoint_name(QStringLiteral("ROLLBACK TO ")));
            run(savepoint_name(QStringLiteral("RELEASE ")));
            return;
        }
        m_depth = 0;
        const int rc = sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(m_db.get(), rc);
    }

    bool in_transaction() const override { return !sqlite3_get_autocommit(m_db.get()); }

    void use_wal() override
    {
        finish_cursors();
        turn_to_wal(m_db.get());
    }

    result_table execute(const QString& sql, const std::vector<variant>& params,
                         bool streaming = false) override
    {
        finish_cursors();
        const QStringList statements = translate(sql);
        result_table last;
        bool have_rows = false;
        std::size_t next_param = 0;
        long long affected = -1;
        for (qsizetype k = 0; k < statements.size(); ++k) {
            const QString& text = statements[k];
            QString table;
            const QString keyed = with_row_key(text, table);
            statement_handle st = take_prepared(keyed);
            const int count = sqlite3_bind_parameter_count(st.get());
            for (int i = 1; i <= count; ++i) {
                if (next_param >= params.size())
                    throw database_error(source_name,
                                         QStringLiteral("No value given for one or more required "
                                                        "parameters."),
                                         std::int32_t(0x80040E10u));
                bind_value(m_db.get(), st.get(), i, params[next_param++]);
            }
            if (sqlite3_column_count(st.get()) > 0) {
                if (streaming && k + 1 == statements.size()) {
                    last = open_cursor(std::move(st), table);
                } else {
                    last = fetch(st.get(), table);
                    keep_prepared(keyed, std::move(st));
                }
                have_rows = true;
            } else {
                step_to_end(st.get(), keyed);
                affected = sqlite3_changes(m_db.get());
                keep_prepared(keyed, std::move(st));
            }
        }
        if (next_param != params.size())
            throw database_error(source_name,
                                 QStringLiteral("More values given than the statement has parameters."),
                                 DB_E_BADARGUMENT);
        if (!have_rows)
            last = result_table{};
        last.rows_affected = affected;
        return last;
    }

    void execute_as_written(const QString& sql) override
    {
        finish_cursors();
        // SQLite's parser says where each statement ends, so a trigger's body stays whole.
        const QByteArray text = sql.toUtf8();
        const char* at = text.constData();
        const char* const end = at + text.size();
        while (at < end) {
            sqlite3_stmt* raw = nullptr;
            const char* tail = nullptr;
            const int rc = sqlite3_prepare_v2(m_db.get(), at, int(end - at), &raw, &tail);
            statement_handle st(raw);
            if (rc != SQLITE_OK)
                fail(m_db.get(), rc, QString::fromUtf8(at, int(end - at)));
            if (st)
                step_to_end(st.get(), QString::fromUtf8(at, int(tail - at)));
            at = tail;
        }
        // The schema may have changed: no kept statement is used again.
        m_prepared.clear();
    }

    void update_row(const QString& table, const std::vector<QString>& key_names,
                    const std::vector<variant>& key_values, const std::vector<QString>& columns,
                    const std::vector<variant>& values) override
    {
        std::vector<QString> quoted_columns;
        for (const QString& c : columns)
            quoted_columns.push_back(quote_identifier(c));
        std::vector<variant> all = values;
        all.insert(all.end(), key_values.begin(), key_values.end());
        run_on_one_row(keyed_update_sql(quote_identifier(table), quoted_columns, keys_of(key_names)),
                       all, QStringLiteral("updating"));
    }

    void delete_row(const QString& table, const std::vector<QString>& key_names,
                    const std::vector<variant>& key_values) override
    {
        run_on_one_row(keyed_delete_sql(quote_identifier(table), keys_of(key_names)), key_values,
                       QStringLiteral("deletion"));
    }

    QString row_key_expression(const QString&) override { return QStringLiteral("rowid"); }

    QString provider_name() const override { return source_name; }

    void set_work_tick(work_tick tick, int engine_steps) override
    {
        m_tick = std::move(tick);
        if (!m_tick) {
            sqlite3_progress_handler(m_db.get(), 0, nullptr, nullptr);
            return;
        }
        sqlite3_progress_handler(
            m_db.get(), engine_steps,
            [](void* self) { return static_cast<sqlite_session*>(self)->m_tick() ? 0 : 1; }, this);
    }

    static std::vector<QString> keys_of(const std::vector<QString>& key_names)
    {
        std::vector<QString> keys;
        for (const QString& k : key_names)
            keys.push_back(k == row_key_column ? QStringLiteral("rowid") : quote_identifier(k));
        return keys;
    }

    // Runs a keyed UPDATE or DELETE; throws unless it reached exactly one row.
    void run_on_one_row(const QString& sql, const std::vector<variant>& values, const QString& doing)
    {
        finish_cursors();
        statement_handle st = take_prepared(sql);
        int index = 1;
        for (const variant& v : values)
            bind_value(m_db.get(), st.get(), index++, v);
        step_to_end(st.get(), sql);
        if (sqlite3_changes(m_db.get()) != 1)
            throw database_error(source_name,
                                 QStringLiteral("Row cannot be located for %1. Some values "
                                                "may have been changed since it was last read.")
                                     .arg(doing),
                                 std::int32_t(0x80040E38u));
        keep_prepared(sql, std::move(st));
    }

    void run(const QString& sql)
    {
        statement_handle st = take_prepared(sql);
        step_to_end(st.get(), sql);
        keep_prepared(sql, std::move(st));
    }

private:
    statement_handle prepare(const QString& sql)
    {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare16_v2(m_db.get(), sql.utf16(), int(sql.size() * 2), &raw,
                                            nullptr);
        statement_handle st(raw);
        if (rc != SQLITE_OK)
            fail(m_db.get(), rc, sql);
        if (!st)
            throw database_error(source_name, QStringLiteral("The statement is empty."),
                                 DB_E_ERRORSINCOMMAND);
        return st;
    }

    static bool changes_schema(const QString& sql)
    {
        const QString head = sql.trimmed().left(6).toUpper();
        return head.startsWith(QStringLiteral("CREATE")) || head.startsWith(QStringLiteral("ALTER")) ||
               head.startsWith(QStringLiteral("DROP"));
    }

    // A statement of this text kept from an earlier run, or a new one.
    statement_handle take_prepared(const QString& sql)
    {
        const auto kept = std::find_if(m_prepared.begin(), m_prepared.end(),
                                       [&](const prepared& p) { return p.sql == sql; });
        if (kept == m_prepared.end())
            return prepare(sql);
        statement_handle st = std::move(kept->st);
        m_prepared.erase(kept);
        return st;
    }

    // Keeps a statement that ran to its end, reset and unbound, for the next run of its text:
    // preparing is most of what a short change costs. The most recent first; the oldest goes.
    void keep_prepared(const QString& sql, statement_handle st)
    {
        // A kept SELECT would tell the columns it was prepared with until it steps again: after
        // a change of the schema nothing kept is used.
        if (changes_schema(sql)) {
            m_prepared.clear();
            return;
        }
        sqlite3_reset(st.get());
        sqlite3_clear_bindings(st.get());
        m_prepared.insert(m_prepared.begin(), prepared{sql, std::move(st)});
        if (m_prepared.size() > kept_statements)
            m_prepared.pop_back();
    }

    void step_to_end(sqlite3_stmt* st, const QString& sql)
    {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            if ((rc & 0xFF) == SQLITE_FULL)
                refuse_when_keys_used_up(sql);
            fail(m_db.get(), rc, sql);
        }
    }

    // SQLite says "database or disk is full" when an INSERT finds the largest key taken (an
    // AUTOINCREMENT table never gives a smaller one): that is said as what it is.
    void refuse_when_keys_used_up(const QString& sql)
    {
        const QString table = inserted_table(sql);
        if (table.isEmpty())
            return;
        const auto largest = [&](const QString& query) {
            statement_handle q = prepare(query);
            sqlite3_bind_text16(q.get(), 1, table.utf16(), int(table.size() * 2), SQLITE_TRANSIENT);
            return sqlite3_step(q.get()) == SQLITE_ROW && sqlite3_column_type(q.get(), 0) == SQLITE_INTEGER &&
                   sqlite3_column_int64(q.get(), 0) == std::numeric_limits<std::int64_t>::max();
        };
        bool used_up = false;
        try {
            used_up = largest(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?1")) ||
                      largest(QStringLiteral("SELECT max(rowid) FROM %1 WHERE ?1 IS NOT NULL").arg(quote_identifier(table)));
        } catch (const database_error&) {
            return;
        }
        if (used_up)
            throw database_error::keys_used_up(
                source_name,
                QStringLiteral("表%1的编号已经用到最大值%2,不能再给新的记录编号。")
                    .arg(table)
                    .arg(std::numeric_limits<std::int64_t>::max()),
                table);
    }

    // The columns of a result; rows come afterwards.
    static result_table header(sqlite3_stmt* st, const QString& table, std::vector<char>& is_date)
    {
        result_table t;
        const int n = sqlite3_column_count(st);
        const int first = table.isEmpty() ? 0 : 1; // column 0 holds the row key
        is_date.assign(std::size_t(n), 0);
        for (int i = first; i < n; ++i) {
            t.columns.push_back(QString::fromUtf8(sqlite3_column_name(st, i)));
            is_date[std::size_t(i)] = is_date_type(sqlite3_column_decltype(st, i));
        }
        if (first) {
            t.base_table = table;
            t.key_names.push_back(row_key_column);
        }
        return t;
    }

    result_table fetch(sqlite3_stmt* st, const QString& table)
    {
        std::vector<char> is_date;
        result_table t = header(st, table, is_date);
        const int n = sqlite3_column_count(st);
        const int first = table.isEmpty() ? 0 : 1;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (first)
                t.key_cells.push_back(variant(std::int64_t(sqlite3_column_int64(st, 0))));
            for (int i = first; i < n; ++i)
                push_column(t.cells, st, i, is_date[std::size_t(i)] != 0);
        }
        if (rc != SQLITE_DONE)
            fail(m_db.get(), rc);
        return t;
    }

    result_table open_cursor(statement_handle st, const QString& table)
    {
        std::vector<char> is_date;
        result_table t = header(st.get(), table, is_date);
        auto cursor = std::make_shared<sqlite_cursor>(m_db.get(), std::move(st), std::move(is_date),
                                                      !table.isEmpty());
        m_cursors.push_back(cursor);
        t.cursor = std::move(cursor);
        return t;
    }

    // Before the connection runs anything else, open results take in all their rows: a
    // recordset keeps showing what its statement read, and no statement stays open across a
    // change or the end of a transaction.
    void finish_cursors()
    {
        for (const std::weak_ptr<sqlite_cursor>& weak : m_cursors)
            if (const auto cursor = weak.lock())
                while (!cursor->exhausted() && cursor->fetch(std::size_t(-1), false)) {
                }
        std::erase_if(m_cursors, [](const std::weak_ptr<sqlite_cursor>& weak) {
            const auto cursor = weak.lock();
            return !cursor || cursor->exhausted();
        });
    }

    // True inside a transaction that begin() or begin_read() began. SQLite ends a transaction
    // by itself on some failures (an interrupted change, a full disk): the count starts again.
    bool nested_in_own()
    {
        if (sqlite3_get_autocommit(m_db.get()))
            m_depth = 0;
        return m_depth > 0;
    }

    // The savepoint of the innermost nested transaction (depth 2 is the first).
    QString savepoint_name(const QString& verb) const
    {
        return verb + QStringLiteral("nested_%1").arg(m_depth - 1);
    }

    struct prepared {
        QString sql;
        statement_handle st;
    };
    static constexpr std::size_t kept_statements = 64;

    std::vector<std::weak_ptr<sqlite_cursor>> m_cursors;
    database_handle m_db;
    std::unique_ptr<wal_checkpointer> m_checkpointer;
    work_tick m_tick;
    int m_depth = 0; // transactions begun and not ended: 1 the outer one, more its savepoints
    std::vector<prepared> m_prepared; // finalized before the database closes
};

database_handle open_handle(const QString& file_path, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFileInfo(file_path).absoluteFilePath().toUtf8().constData(),
                                   &raw, flags, nullptr);
    database_handle db(raw);
    if (rc != SQLITE_OK)
        fail(db.get(), rc, file_path);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), int(busy_timeout.count()));
    if (register_functions(db.get()) != SQLITE_OK)
        fail(db.get(), SQLITE_ERROR);
    return db;
}

// Runs a statement that reads no rows, waiting as long as the busy timeout for a lock that
// SQLite reports busy at once without asking the busy handler: changing the journal mode while
// another connection holds the write lock does.
void run_waiting(sqlite3* db, const char* sql)
{
    const auto give_up = std::chrono::steady_clock::now() + busy_timeout;
    for (;;) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return;
        if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= give_up)
            fail(db, rc, QString::fromLatin1(sql));
        // Through SQLite's VFS, as its own busy handler sleeps.
        sqlite3_sleep(10);
    }
}

// WAL lets a report read while a save writes; synchronous=NORMAL is safe with it.
void turn_to_wal(sqlite3* db)
{
    // An older file is turned to WAL by whichever program opens it first; another one opening
    // it meanwhile waits for that.
    run_waiting(db, "PRAGMA journal_mode=WAL");
    run_waiting(db, "PRAGMA synchronous=NORMAL");
}

} // namespace

std::unique_ptr<session> open_session(const QString& file_path, journal mode)
{
    const QFileInfo info(file_path);
    if (!info.exists() || !info.isFile())
        throw database_error(source_name,
                             QStringLiteral("The database file does not exist: ") + file_path,
                             E_FAIL_CODE);
    // SQLite takes an empty file for an empty database and would write one into it: a file
    // of 0 bytes is nobody's book, and stays as it is.
    if (info.size() == 0)
        throw database_error(source_name, QStringLiteral("The database file is empty: ") + file_path,
                             E_FAIL_CODE);
    // A connection is used by one thread at a time, so SQLite's lock around every call (two
    // or three a cell of every row read) would guard nothing.
    database_handle db = open_handle(file_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    // Reading the schema proves the file is a database before anyone relies on it.
    run_waiting(db.get(), "SELECT count(*) FROM sqlite_master");
    if (mode == journal::wal)
        turn_to_wal(db.get());
    return std::make_unique<sqlite_session>(std::move(db));
}

void create_database(const QString& file_path, const QString& ddl_script)
{
    if (QFileInfo::exists(file_path))
        throw database_error(source_name, QStringLiteral("The file exists already: ") + file_path,
                             E_FAIL_CODE);
    database_handle db =
        open_handle(file_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    char* message = nullptr;
    const QByteArray script = ddl_script.toUtf8();
    const int rc = sqlite3_exec(db.get(), script.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        db.reset();
        QFile::remove(file_path);
        throw database_error(source_name, text, E_FAIL_CODE);
    }
}

} // namespace ado::sqlite
