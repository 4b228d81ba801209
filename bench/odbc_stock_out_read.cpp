/*
 * Reads every row of shipin_chuku through raw ODBC calls. The constructor allocates an environment
 * and a connection handle, requests ODBC 3 behaviour and connects with the PostgreSQL form of the
 * program's connection string; on failure it frees the handles itself before throwing, because a
 * destructor never runs for a constructor that throws. read() describes each result column, binds
 * a column-wise buffer of rows_per_block values chosen by SQL type, then fetches block by block
 * and copies each row into a jgshipin_chuku through field pointers matched by column name.
 */
#include "bench/odbc_stock_out_read.h"

#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_error.h"
#include "platform/ado/odbc/odbc_handles.h"
#include "platform/ado/odbc/odbc_session.h"

#include <cstring>
#include <map>

namespace bench {

using namespace ado::odbc;

// Kept behind a pointer, so the header names no ODBC type.
struct odbc_stock_out_read::handles {
    environment_handle env;
    connection_handle dbc;
};

odbc_stock_out_read::odbc_stock_out_read(const QString& connection_string) : m_handles(new handles)
{
    handles& h = *m_handles;
    // Each step runs only if the previous one succeeded; ODBC requires the version attribute on
    // the environment before a connection handle is allocated from it.
    if (!h.env.allocate(SQL_NULL_HANDLE) ||
        !SQL_SUCCEEDED(SQLSetEnvAttr(h.env.get(), SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !h.dbc.allocate(h.env.get())) {
        delete m_handles;
        throw ado::database_error(source_name, QStringLiteral("No ODBC handles."), ado::E_FAIL_CODE);
    }
    const QString odbc = postgresql_connection_string(ado::connection_string::parse(connection_string));
    // SQL_DRIVER_NOPROMPT means the driver never asks for missing details, so an incomplete string
    // makes the connect fail instead.
    const SQLRETURN rc = SQLDriverConnectW(h.dbc.get(), nullptr, wide(odbc), SQLSMALLINT(odbc.size()), nullptr,
                                           0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // The diagnostics are read from the connection handle while it still exists, which is why
        // the error is built before the delete and thrown after it.
        const ado::database_error e = diagnostics_error(SQL_HANDLE_DBC, h.dbc.get(), rc);
        delete m_handles;
        throw e;
    }
    h.dbc.set_connected();
}

odbc_stock_out_read::~odbc_stock_out_read() { delete m_handles; }

namespace {

// Rows per SQLFetch. Each bound column holds this many values, e.g. a text column with a two-byte
// SQLWCHAR takes 101 × 2 = 202 bytes a value, 202 × 256 = 51,712 bytes a block.
constexpr SQLULEN rows_per_block = 256;
constexpr SQLLEN text_units = 2 * 50 + 1; // nvarchar(50), a character taking up to two units

// One column's block buffer: values stored back to back, width bytes apart, with one indicator per
// row that the driver fills with the value's byte length or SQL_NULL_DATA.
struct bound_column {
    SQLSMALLINT c_type = SQL_C_WCHAR;
    SQLLEN width = 0;
    std::vector<char> data;
    std::vector<SQLLEN> indicators;
    // Row r's value starts r × width bytes in; e.g. in a double column row 3 starts at byte 24.
    const char* at(std::size_t row) const { return data.data() + std::size_t(width) * row; }
    bool null(std::size_t row) const { return indicators[row] == SQL_NULL_DATA; }
};

} // namespace

std::vector<jgshipin_chuku> odbc_stock_out_read::read()
{
    const QString sql = QStringLiteral("SELECT * FROM shipin_chuku ");
    statement_handle st;
    if (!st.allocate(m_handles->dbc.get()))
        throw ado::database_error(source_name, QStringLiteral("No statement handle."), ado::E_FAIL_CODE);
    check(SQLExecDirectW(st.get(), wide(sql), SQLINTEGER(sql.size())), SQL_HANDLE_STMT, st.get(), sql);
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(st.get(), &count), SQL_HANDLE_STMT, st.get(), sql);

    // Maps each column name to its zero-based position, so fields are matched by name whatever
    // column order SELECT * returns.
    std::map<QString, std::size_t> at_name;
    std::vector<bound_column> columns(static_cast<std::size_t>(count));
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLWCHAR name[128];
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeColW(st.get(), SQLUSMALLINT(c), name, 128, &length, &type, &size, &digits, &nullable),
              SQL_HANDLE_STMT, st.get(), sql);
        // ODBC numbers columns from 1, the vector from 0.
        at_name[from_wide(name, length)] = std::size_t(c - 1);
        bound_column& b = columns[std::size_t(c - 1)];
        // Integers of every width are fetched as 64-bit, floating types as double, timestamps as
        // the ODBC timestamp struct, and every other type as wide text of text_units units, which
        // the driver converts.
        switch (type) {
        case SQL_INTEGER: case SQL_BIGINT: case SQL_SMALLINT:
            b.c_type = SQL_C_SBIGINT; b.width = sizeof(SQLBIGINT); break;
        case SQL_DOUBLE: case SQL_FLOAT: case SQL_REAL:
            b.c_type = SQL_C_DOUBLE; b.width = sizeof(double); break;
        case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP:
            b.c_type = SQL_C_TYPE_TIMESTAMP; b.width = sizeof(SQL_TIMESTAMP_STRUCT); break;
        default:
            b.c_type = SQL_C_WCHAR; b.width = text_units * SQLLEN(sizeof(SQLWCHAR)); break;
        }
        b.data.resize(std::size_t(b.width) * rows_per_block);
        b.indicators.resize(rows_per_block);
    }
    SQLULEN fetched = 0;
    // Column-wise binding with a row array size makes each SQLFetch fill up to rows_per_block rows
    // and write the count into fetched; all three attributes must be set before the first fetch.
    check(SQLSetStmtAttr(st.get(), SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
          SQL_HANDLE_STMT, st.get(), sql);
    check(SQLSetStmtAttr(st.get(), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows_per_block), 0),
          SQL_HANDLE_STMT, st.get(), sql);
    check(SQLSetStmtAttr(st.get(), SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), SQL_HANDLE_STMT, st.get(), sql);
    for (std::size_t c = 0; c < columns.size(); ++c)
        check(SQLBindCol(st.get(), SQLUSMALLINT(c + 1), columns[c].c_type, columns[c].data.data(),
                         columns[c].width, columns[c].indicators.data()),
              SQL_HANDLE_STMT, st.get(), sql);

    // A missing column throws here, before any row is read, instead of leaving a field unfilled.
    auto column = [&](const char* name) -> const bound_column& {
        const auto found = at_name.find(QString::fromLatin1(name));
        if (found == at_name.end())
            throw ado::database_error(source_name, QStringLiteral("No column %1.").arg(QLatin1StringView(name)),
                                      ado::E_FAIL_CODE);
        return columns[found->second];
    };
    using text_field = QString jgshipin_chuku::*;
    using key_field = std::int64_t jgshipin_chuku::*;
    using real_field = double jgshipin_chuku::*;
    using date_field = ado::ole_date jgshipin_chuku::*;
    // Each table pairs a bound column with the record field it fills, so the row loop needs one
    // short loop per C type, and every name lookup happens once, not per row.
    const std::pair<const bound_column*, text_field> texts[] = {
        {&column("name"), &jgshipin_chuku::name},
        {&column("danwei"), &jgshipin_chuku::danwei},
        {&column("guige"), &jgshipin_chuku::guige},
        {&column("type"), &jgshipin_chuku::type},
        {&column("qiye_name"), &jgshipin_chuku::qiye_name},
        {&column("cunfangdi"), &jgshipin_chuku::cunfangdi},
        {&column("gonghuoshang"), &jgshipin_chuku::gonghuoshang},
        {&column("ghs_lianxi"), &jgshipin_chuku::ghs_lianxi},
        {&column("ghs_zhizhao"), &jgshipin_chuku::ghs_zhizhao},
        {&column("ghs_xukezheng"), &jgshipin_chuku::ghs_xukezheng},
        {&column("ghs_other_zheng"), &jgshipin_chuku::ghs_other_zheng},
        {&column("shengchan_pihao"), &jgshipin_chuku::shengchan_pihao},
        {&column("caigou_user"), &jgshipin_chuku::caigou_user},
        {&column("xiangmu"), &jgshipin_chuku::xiangmu},
        {&column("danjuhao"), &jgshipin_chuku::danjuhao},
        {&column("ruku_user"), &jgshipin_chuku::ruku_user},
        {&column("chuku_yuanyin"), &jgshipin_chuku::chuku_yuanyin},
        {&column("chuku_user"), &jgshipin_chuku::chuku_user},
        {&column("ck_xiangmu"), &jgshipin_chuku::ck_xiangmu},
        {&column("ck_danhao"), &jgshipin_chuku::ck_danhao},
    };
    const std::pair<const bound_column*, key_field> keys[] = {
        {&column("chuku_id"), &jgshipin_chuku::chuku_id},
        {&column("ruku_id"), &jgshipin_chuku::ruku_id},
        {&column("caigou_id"), &jgshipin_chuku::caigou_id},
        {&column("shipin_id"), &jgshipin_chuku::shipin_id},
        {&column("ghs_id"), &jgshipin_chuku::ghs_id},
    };
    const std::pair<const bound_column*, real_field> reals[] = {
        {&column("num"), &jgshipin_chuku::num},
        {&column("price"), &jgshipin_chuku::price},
        {&column("kucun_num"), &jgshipin_chuku::kucun_num},
        {&column("chuku_price"), &jgshipin_chuku::chuku_price},
        {&column("chuku_num"), &jgshipin_chuku::chuku_num},
    };
    const std::pair<const bound_column*, date_field> dates[] = {
        {&column("shengchan_riqi"), &jgshipin_chuku::shengchan_riqi},
        {&column("caigou_riqi"), &jgshipin_chuku::caigou_riqi},
        {&column("baozhi_riqi"), &jgshipin_chuku::baozhi_riqi},
        {&column("ruku_riqi"), &jgshipin_chuku::ruku_riqi},
        {&column("chuku_riqi"), &jgshipin_chuku::chuku_riqi},
    };
    // pici is the one int field, read alone below.
    const bound_column& pici = column("pici");

    std::vector<jgshipin_chuku> rows;
    for (;;) {
        // SQL_NO_DATA ends the read; any other return goes through check before the block is used.
        const SQLRETURN rc = SQLFetch(st.get());
        if (rc == SQL_NO_DATA)
            break;
        check(rc, SQL_HANDLE_STMT, st.get(), sql);
        // The last block may be partly filled, so fetched, not rows_per_block, bounds the rows
        // copied.
        for (std::size_t row = 0; row < fetched; ++row) {
            jgshipin_chuku& r = rows.emplace_back();
            // The indicator holds a byte length, divided here into UTF-16 units; e.g. an indicator
            // of 8 gives 4 characters. A null gives a null QString.
            for (const auto& [b, field] : texts)
                r.*field = b->null(row) ? QString()
                                        : QString::fromUtf16(reinterpret_cast<const char16_t*>(b->at(row)),
                                                             b->indicators[row] / SQLLEN(sizeof(SQLWCHAR)))
                                              .trimmed();
            // A null key or real becomes 0.
            for (const auto& [b, field] : keys) {
                SQLBIGINT v = 0;
                if (!b->null(row))
                    std::memcpy(&v, b->at(row), sizeof v);
                r.*field = v;
            }
            for (const auto& [b, field] : reals) {
                double v = 0;
                if (!b->null(row))
                    std::memcpy(&v, b->at(row), sizeof v);
                r.*field = v;
            }
            // A null date becomes an invalid date; the timestamp's fraction of a second is
            // dropped.
            for (const auto& [b, field] : dates) {
                if (b->null(row)) {
                    r.*field = ado::ole_date::invalid_date();
                    continue;
                }
                SQL_TIMESTAMP_STRUCT t;
                std::memcpy(&t, b->at(row), sizeof t);
                r.*field = ado::ole_date(t.year, t.month, t.day, t.hour, t.minute, t.second);
            }
            // Fetched into 64 bits like every integer column, then narrowed to int.
            SQLBIGINT p = 0;
            if (!pici.null(row))
                std::memcpy(&p, pici.at(row), sizeof p);
            r.pici = int(p);
        }
    }
    return rows;
}

} // namespace bench
