#include "platform/ado/odbc/odbc_results.h"

#include "platform/ado/odbc/batch_result.h"
#include "platform/ado/odbc/odbc_error.h"
#include "platform/ado/odbc/watched_call.h"

#include <QByteArray>

#include <langinfo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

namespace ado::odbc {
namespace {

// SQL Server types the ODBC headers do not name.
constexpr SQLSMALLINT sql_ss_time2 = -154;
constexpr SQLSMALLINT sql_ss_timestampoffset = -155;

// Piece size for long texts and binaries (in bytes).
constexpr SQLLEN piece_bytes = 8192;

enum class kind { integer, real, decimal, timestamp, time, bit, binary, text };

kind kind_of(SQLSMALLINT sql_type)
{
    switch (sql_type) {
    case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT:
        return kind::integer;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE:
        return kind::real;
    case SQL_DECIMAL: case SQL_NUMERIC:
        return kind::decimal;
    case SQL_TYPE_DATE: case SQL_TYPE_TIMESTAMP: case SQL_DATE: case SQL_TIMESTAMP:
    case sql_ss_timestampoffset:
        return kind::timestamp;
    case SQL_TYPE_TIME: case SQL_TIME: case sql_ss_time2:
        return kind::time;
    case SQL_BIT:
        return kind::bit;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
        return kind::binary;
    default:
        return kind::text;
    }
}

template <typename T>
bool get_fixed(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT c_type, T& out)
{
    SQLLEN indicator = 0;
    check(SQLGetData(st, column, c_type, &out, sizeof out, &indicator), SQL_HANDLE_STMT, st);
    return indicator != SQL_NULL_DATA;
}

ole_date date_of(const SQL_TIMESTAMP_STRUCT& t)
{
    const ole_date whole(t.year, t.month, t.day, t.hour, t.minute, t.second);
    if (!whole.is_valid() || t.fraction == 0)
        return whole;
    // Before 1899-12-30 the time of day counts away from zero.
    const double fraction = double(t.fraction) / 1e9 / 86400.0;
    const double day = whole.day_number();
    return ole_date(day < 0 ? day - fraction : day + fraction);
}

// Reads a text or binary column in pieces so that long values arrive whole.
variant get_long(SQLHSTMT st, SQLUSMALLINT column, bool text)
{
    QString chars;
    QByteArray bytes;
    std::vector<char> buffer(static_cast<std::size_t>(piece_bytes));
    const SQLSMALLINT c_type = text ? SQL_C_WCHAR : SQL_C_BINARY;
    // A text piece ends in a terminating null unit that is not a part of the value.
    const SQLLEN room = text ? piece_bytes - SQLLEN(sizeof(SQLWCHAR)) : piece_bytes;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(st, column, c_type, buffer.data(), piece_bytes, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, SQL_HANDLE_STMT, st);
        if (indicator == SQL_NULL_DATA)
            return variant::null();
        const bool more = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > room);
        const SQLLEN got = more ? room : indicator;
        if (text)
            chars.append(from_wide(reinterpret_cast<const SQLWCHAR*>(buffer.data()),
                                   qsizetype(got / SQLLEN(sizeof(SQLWCHAR)))));
        else
            bytes.append(buffer.data(), qsizetype(got));
        if (!more)
            break;
    }
    return text ? variant(std::move(chars)) : variant::of_blob(std::move(bytes));
}

struct column_info {
    QString name;
    SQLSMALLINT sql_type = SQL_UNKNOWN_TYPE;
    SQLULEN size = 0; // characters of a text column, as the driver declares it
};

column_info describe_column(SQLHSTMT st, SQLUSMALLINT c)
{
    std::vector<SQLWCHAR> name(256);
    SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    check(SQLDescribeColW(st, c, name.data(), SQLSMALLINT(name.size()), &length, &type, &size,
                          &digits, &nullable),
          SQL_HANDLE_STMT, st);
    if (length >= SQLSMALLINT(name.size())) {
        name.resize(std::size_t(length) + 1);
        check(SQLDescribeColW(st, c, name.data(), SQLSMALLINT(name.size()), &length, &type, &size,
                              &digits, &nullable),
              SQL_HANDLE_STMT, st);
    }
    return {from_wide(name.data(), length), type, size};
}

// Rows fetched a block at a time into arrays bound by column, so a large result costs a call
// per block rather than a call per row and cell. Only columns of fixed width and texts of a
// declared length that fits a buffer are bound; a result with any other column is read row by
// row.
constexpr SQLULEN rows_per_block = 256;
constexpr SQLULEN longest_bound_text = 4000; // characters

// Bytes a row of the column takes in a block; 0 when the column cannot be bound.
SQLLEN bound_width(const column_info& c, kind k, bool utf8)
{
    switch (k) {
    case kind::integer: return sizeof(SQLBIGINT);
    case kind::real: case kind::decimal: return sizeof(double);
    case kind::timestamp: return sizeof(SQL_TIMESTAMP_STRUCT);
    case kind::text:
        if (c.sql_type != SQL_WVARCHAR && c.sql_type != SQL_WCHAR && c.sql_type != SQL_VARCHAR &&
            c.sql_type != SQL_CHAR)
            return 0;
        if (c.size == 0 || c.size > longest_bound_text)
            return 0;
        // A character may take four UTF-8 bytes or two UTF-16 units; and the terminating null.
        if (utf8)
            return SQLLEN(4 * c.size + 1);
        return SQLLEN((2 * c.size + 1) * sizeof(SQLWCHAR));
    default:
        return 0;
    }
}

SQLSMALLINT c_type_of(kind k, bool utf8)
{
    switch (k) {
    case kind::integer: return SQL_C_SBIGINT;
    case kind::real: case kind::decimal: return SQL_C_DOUBLE;
    case kind::timestamp: return SQL_C_TYPE_TIMESTAMP;
    default: return utf8 ? SQL_C_CHAR : SQL_C_WCHAR;
    }
}

// psqlODBC hands a text asked for as SQL_C_CHAR over in the program's locale (from the server's
// UTF-8 through UTF-16 and back): only in a UTF-8 locale are those the server's bytes as they were.
bool locale_is_utf8()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

bool same_column_name(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

struct row_reader::column {
    column_info info;
    kind k = kind::text;
    SQLLEN width = 0; // bytes per row, when bound
    std::size_t data_at = 0; // where its values and indicators lie in a block's slot
    std::size_t indicators_at = 0;
};

namespace {

// Blocks a reader reading ahead keeps (the one being taken and those fetched after it): as many
// as fit in 16 MB, so that the fetching goes on while a screen shows the rows it has, and at
// least two.
constexpr std::size_t read_ahead_bytes = std::size_t(16) << 20;
constexpr std::size_t most_slots = 16;
// How long a wait for the fetching thread lasts before the go-on check is asked again.
constexpr std::chrono::milliseconds wait_step(20);

std::size_t slots_read_ahead(std::size_t slot_bytes)
{
    return std::clamp<std::size_t>(read_ahead_bytes / std::max<std::size_t>(slot_bytes, 1), 2,
                                   most_slots);
}

std::size_t aligned(std::size_t bytes) { return (bytes + 15) / 16 * 16; }

} // namespace

row_reader::row_reader(SQLHSTMT st, SQLSMALLINT count, const QString& sql,
                       const read_options& options, result_table& t)
    : m_st(st), m_sql(sql)
{
    m_columns.resize(std::size_t(count));
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        column& col = m_columns[std::size_t(c - 1)];
        col.info = describe_column(st, SQLUSMALLINT(c));
        col.k = kind_of(col.info.sql_type);
        t.columns.push_back(col.info.name);
    }
    // Rows keep their key when the result has every key column.
    for (const QString& key : options.key_names) {
        const auto it = std::find_if(t.columns.begin(), t.columns.end(),
                                     [&](const QString& c) { return same_column_name(c, key); });
        if (it == t.columns.end()) {
            m_key_at.clear();
            break;
        }
        m_key_at.push_back(std::size_t(it - t.columns.begin()));
    }
    if (!m_key_at.empty()) {
        t.base_table = options.base_table;
        t.key_names = options.key_names;
    }
    m_utf8 = options.utf8_texts && locale_is_utf8();
    m_read_ahead = options.read_ahead;
    m_may_go_on = options.may_go_on;
    m_blocks = options.blocks && bind_blocks();
}

row_reader::~row_reader()
{
    stop_reading_ahead();
    if (!m_blocks)
        return;
    // The statement may go on to a further result, read row by row.
    SQLFreeStmt(m_st, SQL_UNBIND);
    SQLSetStmtAttr(m_st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    SQLSetStmtAttr(m_st, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(m_st, SQL_ATTR_ROW_BIND_OFFSET_PTR, nullptr, 0);
}

// Binds every column to arrays of a block's rows; false (nothing bound) when some column cannot
// be or the driver takes no block of rows.
bool row_reader::bind_blocks()
{
    for (column& c : m_columns) {
        c.width = bound_width(c.info, c.k, m_utf8);
        if (c.width == 0)
            return false;
    }
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(m_st, SQL_ATTR_ROW_BIND_TYPE,
                                      reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(m_st, SQL_ATTR_ROW_ARRAY_SIZE,
                                      reinterpret_cast<SQLPOINTER>(rows_per_block), 0)))
        return false;
    m_blocks = true; // from here on the destructor undoes the binding
    check(SQLSetStmtAttr(m_st, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), SQL_HANDLE_STMT, m_st,
          m_sql);
    // Every block's values lie in one slot of a single arena: the bind offset picks the slot
    // the next fetch fills.
    std::size_t slot = 0;
    for (column& c : m_columns) {
        c.data_at = slot;
        slot += aligned(std::size_t(c.width) * rows_per_block);
        c.indicators_at = slot;
        slot += aligned(sizeof(SQLLEN) * rows_per_block);
    }
    m_slot_bytes = slot;
    // One slot to begin with: most results are a block or less, and every statement of a
    // change is read so; the slots ahead are made when a reader starts reading ahead.
    m_arena.resize(m_slot_bytes);
    check(SQLSetStmtAttr(m_st, SQL_ATTR_ROW_BIND_OFFSET_PTR, &m_bind_offset, 0), SQL_HANDLE_STMT,
          m_st, m_sql);
    bind_columns();
    return true;
}

// Binds every column to its place in the arena's first slot (again after the arena moved).
void row_reader::bind_columns()
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        column& c = m_columns[i];
        check(SQLBindCol(m_st, SQLUSMALLINT(i + 1), c_type_of(c.k, m_utf8),
                         m_arena.data() + c.data_at, c.width,
                         reinterpret_cast<SQLLEN*>(m_arena.data() + c.indicators_at)),
              SQL_HANDLE_STMT, m_st, m_sql);
    }
}

void row_reader::push_row(result_table& t, std::size_t row)
{
    const std::size_t first_cell = t.cells.size();
    if (!m_blocks) {
        for (std::size_t c = 0; c < m_columns.size(); ++c)
            t.cells.push_back(read_cell(m_st, SQLUSMALLINT(c + 1), m_columns[c].info.sql_type));
    } else {
        const char* slot = m_arena.data() + m_slot * m_slot_bytes;
        for (const column& b : m_columns) {
            SQLLEN indicator;
            std::memcpy(&indicator, slot + b.indicators_at + sizeof(SQLLEN) * row, sizeof indicator);
            if (indicator == SQL_NULL_DATA) {
                t.cells.push_null();
                continue;
            }
            const char* at = slot + b.data_at + std::size_t(b.width) * row;
            switch (b.k) {
            case kind::integer: {
                SQLBIGINT v;
                std::memcpy(&v, at, sizeof v);
                const bool narrow = v >= std::numeric_limits<std::int32_t>::min() &&
                                    v <= std::numeric_limits<std::int32_t>::max();
                t.cells.push_int(narrow ? VT_I4 : VT_I8, v);
                break;
            }
            case kind::real: case kind::decimal: {
                double v;
                std::memcpy(&v, at, sizeof v);
                t.cells.push_real(b.k == kind::real ? VT_R8 : VT_DECIMAL, v);
                break;
            }
            case kind::timestamp: {
                SQL_TIMESTAMP_STRUCT v;
                std::memcpy(&v, at, sizeof v);
                t.cells.push_date(date_of(v));
                break;
            }
            default:
                // A text longer than its declared length would come cut: never keep it so.
                if (indicator == SQL_NO_TOTAL || indicator > b.width - text_end_bytes())
                    throw database_error(source_name,
                                         QStringLiteral("A text is longer than its column."),
                                         E_FAIL_CODE);
                if (m_utf8)
                    t.cells.push_utf8(at, std::size_t(indicator));
                else
                    t.cells.push_utf16(reinterpret_cast<const char16_t*>(at),
                                       std::size_t(indicator) / sizeof(SQLWCHAR));
                break;
            }
        }
    }
    for (std::size_t i : m_key_at)
        t.key_cells.push_back(t.cells[first_cell + i]);
}

bool row_reader::fetch_block(std::size_t slot, std::size_t& rows)
{
    m_bind_offset = SQLULEN(slot * m_slot_bytes);
    const SQLRETURN rc = SQLFetch(m_st);
    if (rc == SQL_NO_DATA)
        return false;
    check(rc, SQL_HANDLE_STMT, m_st, m_sql);
    rows = m_blocks ? std::size_t(m_fetched) : 1;
    return true;
}

void row_reader::read_ahead()
{
    const auto ended = [this] {
        {
            std::lock_guard lock(m_mutex);
            m_ahead_ended = true;
        }
        m_changed.notify_all();
    };
    for (;;) {
        std::size_t slot = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || !m_slots[m_ahead_slot].filled; });
            if (m_stop)
                break;
            slot = m_ahead_slot;
        }
        block b;
        try {
            b.last = !fetch_block(slot, b.rows);
        } catch (...) {
            b.failed = std::current_exception();
            b.last = true;
        }
        b.filled = true;
        {
            std::lock_guard lock(m_mutex);
            m_slots[slot] = b;
            m_ahead_slot = (slot + 1) % m_slots.size();
        }
        m_changed.notify_all();
        if (b.last)
            break;
    }
    ended();
}

bool row_reader::may_go_on() const
{
    return !m_may_go_on || m_may_go_on();
}

void row_reader::stop_reading_ahead()
{
    if (!m_ahead.joinable())
        return;
    {
        std::unique_lock lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
        // The fetch under way ends first: one exchange with the server. Meanwhile the window
        // takes its events (the go-on check), so a server slow to answer never freezes it;
        // what the check says no longer matters, the read has ended.
        wait_asking(lock, m_changed, [&] { return m_ahead_ended; }, [this] { return may_go_on(); });
    }
    m_ahead.join();
}

bool row_reader::next_block()
{
    if (!m_ahead.joinable()) {
        if (!fetch_block(0, m_rows)) {
            m_at_end = true;
            return false;
        }
        m_next = 0;
        // A full block of a result read by cursor: the next blocks are fetched on a thread of
        // their own while these rows are taken.
        if (m_blocks && m_read_ahead && m_rows == rows_per_block) {
            const std::size_t slot_count = slots_read_ahead(m_slot_bytes);
            m_arena.resize(m_slot_bytes * slot_count); // the first slot's rows move with it
            bind_columns();
            m_slots.assign(slot_count, block{});
            m_slots[0].filled = true;
            m_ahead_slot = 1;
            try {
                m_ahead = std::thread([this] { read_ahead(); });
            } catch (const std::system_error&) {
                // No thread to be had: the next blocks are fetched here, one at a time.
                m_read_ahead = false;
            }
        }
        return true;
    }
    block b;
    {
        std::unique_lock lock(m_mutex);
        m_slots[m_slot].filled = false;
        m_slot = (m_slot + 1) % m_slots.size();
        m_changed.notify_all();
        // A server slow to send the next block keeps neither the window nor 取消 waiting.
        while (!m_changed.wait_for(lock, wait_step, [&] { return m_slots[m_slot].filled; })) {
            lock.unlock();
            const bool go_on = may_go_on();
            lock.lock();
            if (!go_on)
                throw database_error(QStringLiteral("ADODB.Connection"),
                                     QStringLiteral("Operation was canceled."), DB_E_CANCELED);
        }
        b = m_slots[m_slot];
    }
    if (b.last) {
        m_at_end = true;
        m_ahead.join(); // it has ended
        if (b.failed)
            std::rethrow_exception(b.failed);
        return false;
    }
    m_rows = b.rows;
    m_next = 0;
    return true;
}

std::size_t row_reader::read(result_table& t, std::size_t max_rows)
{
    std::size_t added = 0;
    while (added < max_rows && !m_at_end) {
        if (m_next >= m_rows) {
            if (!next_block())
                break;
            continue;
        }
        push_row(t, m_next++);
        ++added;
    }
    return added;
}

variant read_cell(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT sql_type)
{
    switch (kind_of(sql_type)) {
    case kind::integer: {
        SQLBIGINT v = 0;
        if (!get_fixed(st, column, SQL_C_SBIGINT, v))
            return variant::null();
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max())
            return variant(std::int32_t(v));
        return variant(std::int64_t(v));
    }
    case kind::real: {
        double v = 0;
        return get_fixed(st, column, SQL_C_DOUBLE, v) ? variant(v) : variant::null();
    }
    case kind::decimal: {
        double v = 0;
        return get_fixed(st, column, SQL_C_DOUBLE, v) ? variant::of_real(VT_DECIMAL, v)
                                                      : variant::null();
    }
    case kind::timestamp: {
        SQL_TIMESTAMP_STRUCT v{};
        return get_fixed(st, column, SQL_C_TYPE_TIMESTAMP, v) ? variant(date_of(v))
                                                              : variant::null();
    }
    case kind::time: {
        // A time alone lies on day 0, as the class library keeps it.
        SQL_TIME_STRUCT v{};
        if (!get_fixed(st, column, SQL_C_TYPE_TIME, v))
            return variant::null();
        return variant(ole_date(1899, 12, 30, v.hour, v.minute, v.second));
    }
    case kind::bit: {
        unsigned char v = 0;
        return get_fixed(st, column, SQL_C_BIT, v) ? variant(v != 0) : variant::null();
    }
    case kind::binary:
        return get_long(st, column, false);
    case kind::text:
        break;
    }
    return get_long(st, column, true);
}

result_table read_results(SQLHSTMT st, SQLRETURN first_rc, const QString& sql,
                          const read_options& options)
{
    batch_result batch;
    SQLRETURN rc = first_rc;
    for (;;) {
        if (rc != SQL_NO_DATA)
            check(rc, SQL_HANDLE_STMT, st, sql);
        SQLSMALLINT count = 0;
        check(SQLNumResultCols(st, &count), SQL_HANDLE_STMT, st, sql);
        if (count > 0) {
            result_table t;
            {
                row_reader reader(st, count, sql, options, t);
                while (reader.read(t, rows_per_block) > 0) {
                    if (options.go_on && !(*options.go_on)())
                        throw database_error(QStringLiteral("ADODB.Connection"),
                                             QStringLiteral("Operation was canceled."),
                                             DB_E_CANCELED);
                }
            }
            batch.add_rows(std::move(t));
        } else {
            SQLLEN affected = -1;
            if (!SQL_SUCCEEDED(SQLRowCount(st, &affected)))
                affected = -1;
            batch.add_count(rc == SQL_NO_DATA && affected < 0 ? 0 : affected);
        }
        rc = SQLMoreResults(st);
        if (rc == SQL_NO_DATA)
            break;
    }
    return batch.take();
}

} // namespace ado::odbc
