#include "platform/ado/odbc/odbc_results.h"

#include "platform/ado/odbc/batch_result.h"
#include "platform/ado/odbc/odbc_error.h"

#include <QByteArray>

#include <cstring>

#include <limits>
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

std::vector<column_info> describe(SQLHSTMT st, SQLSMALLINT count)
{
    std::vector<column_info> out(static_cast<std::size_t>(count));
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        std::vector<SQLWCHAR> name(256);
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeColW(st, SQLUSMALLINT(c), name.data(), SQLSMALLINT(name.size()), &length,
                              &type, &size, &digits, &nullable),
              SQL_HANDLE_STMT, st);
        if (length >= SQLSMALLINT(name.size())) {
            name.resize(std::size_t(length) + 1);
            check(SQLDescribeColW(st, SQLUSMALLINT(c), name.data(), SQLSMALLINT(name.size()),
                                  &length, &type, &size, &digits, &nullable),
                  SQL_HANDLE_STMT, st);
        }
        out[std::size_t(c - 1)] = {from_wide(name.data(), length), type, size};
    }
    return out;
}

// Rows fetched a block at a time into arrays bound by column, so a large result costs a call
// per block rather than a call per row and cell. Only columns of fixed width and texts of a
// declared length that fits a buffer are bound; a result with any other column is read row by
// row (block_columns refuses it).
constexpr SQLULEN rows_per_block = 256;
constexpr SQLULEN longest_bound_text = 4000; // characters

struct block_column {
    kind k = kind::text;
    SQLLEN width = 0; // bytes per row
    std::vector<char> data;
    std::vector<SQLLEN> indicators;
};

bool block_columns(const std::vector<column_info>& columns, std::vector<block_column>& out)
{
    out.clear();
    for (const column_info& c : columns) {
        block_column b;
        b.k = kind_of(c.sql_type);
        switch (b.k) {
        case kind::integer: b.width = sizeof(SQLBIGINT); break;
        case kind::real: case kind::decimal: b.width = sizeof(double); break;
        case kind::timestamp: b.width = sizeof(SQL_TIMESTAMP_STRUCT); break;
        case kind::text:
            if (c.sql_type != SQL_WVARCHAR && c.sql_type != SQL_WCHAR && c.sql_type != SQL_VARCHAR &&
                c.sql_type != SQL_CHAR)
                return false;
            if (c.size == 0 || c.size > longest_bound_text)
                return false;
            // A character may take two UTF-16 units; and the terminating null.
            b.width = SQLLEN((2 * c.size + 1) * sizeof(SQLWCHAR));
            break;
        default:
            return false;
        }
        out.push_back(std::move(b));
    }
    return true;
}

SQLSMALLINT c_type_of(kind k)
{
    switch (k) {
    case kind::integer: return SQL_C_SBIGINT;
    case kind::real: case kind::decimal: return SQL_C_DOUBLE;
    case kind::timestamp: return SQL_C_TYPE_TIMESTAMP;
    default: return SQL_C_WCHAR;
    }
}

void push_bound(cell_store& cells, const block_column& b, std::size_t row)
{
    const SQLLEN indicator = b.indicators[row];
    if (indicator == SQL_NULL_DATA) {
        cells.push_null();
        return;
    }
    const char* at = b.data.data() + std::size_t(b.width) * row;
    switch (b.k) {
    case kind::integer: {
        SQLBIGINT v;
        std::memcpy(&v, at, sizeof v);
        const bool narrow = v >= std::numeric_limits<std::int32_t>::min() &&
                            v <= std::numeric_limits<std::int32_t>::max();
        cells.push_int(narrow ? VT_I4 : VT_I8, v);
        return;
    }
    case kind::real: case kind::decimal: {
        double v;
        std::memcpy(&v, at, sizeof v);
        cells.push_real(b.k == kind::real ? VT_R8 : VT_DECIMAL, v);
        return;
    }
    case kind::timestamp: {
        SQL_TIMESTAMP_STRUCT v;
        std::memcpy(&v, at, sizeof v);
        cells.push_date(date_of(v));
        return;
    }
    default:
        cells.push_utf16(reinterpret_cast<const char16_t*>(at),
                         std::size_t(indicator) / sizeof(SQLWCHAR));
        return;
    }
}

// Fetches the whole result a block at a time into t; false (nothing fetched) when the driver
// takes no block of rows.
bool fetch_blocks(SQLHSTMT st, std::vector<block_column>& bound, result_table& t, const QString& sql,
                  const session::go_on_check* go_on)
{
    SQLULEN fetched = 0;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE,
                                      reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE,
                                      reinterpret_cast<SQLPOINTER>(rows_per_block), 0)))
        return false;
    check(SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), SQL_HANDLE_STMT, st, sql);
    for (std::size_t c = 0; c < bound.size(); ++c) {
        block_column& b = bound[c];
        b.data.resize(std::size_t(b.width) * rows_per_block);
        b.indicators.resize(rows_per_block);
        check(SQLBindCol(st, SQLUSMALLINT(c + 1), c_type_of(b.k), b.data.data(), b.width,
                         b.indicators.data()),
              SQL_HANDLE_STMT, st, sql);
    }
    for (bool first = true;; first = false) {
        if (go_on && !first && !(*go_on)())
            throw database_error(QStringLiteral("ADODB.Connection"),
                                 QStringLiteral("Operation was canceled."), DB_E_CANCELED);
        const SQLRETURN rc = SQLFetch(st);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, SQL_HANDLE_STMT, st, sql);
        for (std::size_t row = 0; row < fetched; ++row)
            for (const block_column& b : bound) {
                // A text longer than its declared length would come cut: never keep it so.
                if (b.k == kind::text && (b.indicators[row] == SQL_NO_TOTAL ||
                                          b.indicators[row] > b.width - SQLLEN(sizeof(SQLWCHAR))))
                    throw database_error(source_name,
                                         QStringLiteral("A text is longer than its column."),
                                         E_FAIL_CODE);
                push_bound(t.cells, b, row);
            }
    }
    SQLFreeStmt(st, SQL_UNBIND);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    return true;
}

result_table fetch_rows(SQLHSTMT st, SQLSMALLINT count, const QString& sql, bool blocks,
                        const session::go_on_check* go_on)
{
    const std::vector<column_info> columns = describe(st, count);
    result_table t;
    for (const column_info& c : columns)
        t.columns.push_back(c.name);
    std::vector<block_column> bound;
    if (blocks && block_columns(columns, bound) && fetch_blocks(st, bound, t, sql, go_on))
        return t;
    for (;;) {
        const SQLRETURN rc = SQLFetch(st);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, SQL_HANDLE_STMT, st, sql);
        for (std::size_t c = 0; c < columns.size(); ++c)
            t.cells.push_back(read_cell(st, SQLUSMALLINT(c + 1), columns[c].sql_type));
    }
    return t;
}

} // namespace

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

result_table read_results(SQLHSTMT st, SQLRETURN first_rc, const QString& sql, bool blocks,
                          const session::go_on_check* go_on)
{
    batch_result batch;
    SQLRETURN rc = first_rc;
    for (;;) {
        if (rc != SQL_NO_DATA)
            check(rc, SQL_HANDLE_STMT, st, sql);
        SQLSMALLINT count = 0;
        check(SQLNumResultCols(st, &count), SQL_HANDLE_STMT, st, sql);
        if (count > 0) {
            batch.add_rows(fetch_rows(st, count, sql, blocks, go_on));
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
