#include "platform/ado/odbc/odbc_parameters.h"

#include "platform/ado/odbc/odbc_error.h"

#include <limits>

namespace ado::odbc {
namespace {

bool fits_int32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// Beyond these lengths (in characters and bytes) values go as the long types, which FreeTDS
// sends as nvarchar(max) and varbinary(max) under TDS 7.2 and later; a longer SQL_WVARCHAR
// could be declared as nvarchar(4000).
constexpr SQLULEN longest_nvarchar = 4000;
constexpr SQLULEN longest_varbinary = 8000;

} // namespace

void parameter_set::bind(SQLHSTMT statement, const std::vector<variant>& values)
{
    m_slots = std::vector<slot>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        bind_one(statement, SQLUSMALLINT(i + 1), values[i], m_slots[i]);
}

void parameter_set::bind_one(SQLHSTMT statement, SQLUSMALLINT number, const variant& v, slot& s)
{
    SQLSMALLINT c_type = SQL_C_WCHAR;
    SQLSMALLINT sql_type = SQL_WVARCHAR;
    SQLULEN column_size = 1;
    SQLSMALLINT digits = 0;
    SQLPOINTER data = &s.integer; // never read for a NULL, but some drivers want a pointer
    SQLLEN buffer_length = 0;
    s.indicator = SQL_NULL_DATA;

    auto bind_int32 = [&](std::int32_t value) {
        s.int32 = value;
        c_type = SQL_C_SLONG;
        sql_type = SQL_INTEGER;
        column_size = 10;
        data = &s.int32;
        s.indicator = 0;
    };
    auto bind_int64 = [&](std::int64_t value) {
        s.integer = value;
        c_type = SQL_C_SBIGINT;
        sql_type = SQL_BIGINT;
        column_size = 19;
        data = &s.integer;
        s.indicator = 0;
    };
    auto bind_double = [&](double value) {
        s.real = value;
        c_type = SQL_C_DOUBLE;
        sql_type = SQL_DOUBLE;
        column_size = 15;
        data = &s.real;
        s.indicator = 0;
    };

    switch (v.type()) {
    case VT_EMPTY:
    case VT_NULL:
        break;
    case VT_UI4:
    case VT_UINT:
        // Unsigned 32-bit words go as their signed bit pattern, so a 32-bit int column keeps
        // every bit and reads back as the same word (as the file database stores them).
        bind_int32(std::int32_t(std::uint32_t(v.int_payload())));
        break;
    case VT_I1: case VT_I2: case VT_I4: case VT_INT: case VT_UI1: case VT_UI2:
        if (fits_int32(v.int_payload()))
            bind_int32(std::int32_t(v.int_payload()));
        else
            bind_int64(v.int_payload());
        break;
    case VT_I8: case VT_UI8:
        bind_int64(v.int_payload());
        break;
    case VT_BOOL:
        s.bit = v.int_payload() ? 1 : 0;
        c_type = SQL_C_BIT;
        sql_type = SQL_BIT;
        data = &s.bit;
        s.indicator = 0;
        break;
    case VT_R4: case VT_R8: case VT_DECIMAL:
        bind_double(v.real_payload());
        break;
    case VT_CY:
        bind_double(double(v.int_payload()) / 10000.0);
        break;
    case VT_DATE: {
        const ole_date d = v.date_payload();
        if (!d.is_valid())
            break; // an invalid date is stored as NULL, as the file database does
        ole_date::parts p;
        if (!d.get_parts(p))
            throw database_error(source_name,
                                 QStringLiteral("The date of parameter %1 is out of range.")
                                     .arg(int(number)),
                                 DB_E_BADARGUMENT);
        if (m_dialect != dialect::generic) {
            // datetime's own precision: milliseconds, here always zero (a timestamp on
            // PostgreSQL).
            s.stamp = SQL_TIMESTAMP_STRUCT{SQLSMALLINT(p.year), SQLUSMALLINT(p.month),
                                           SQLUSMALLINT(p.day), SQLUSMALLINT(p.hour),
                                           SQLUSMALLINT(p.minute), SQLUSMALLINT(p.second), 0};
            c_type = SQL_C_TYPE_TIMESTAMP;
            column_size = 23;
            digits = 3;
            data = &s.stamp;
            s.indicator = 0;
        } else {
            // Other drivers get the standard "YYYY-MM-DD HH:MM:SS" literal, which every driver
            // converts to a timestamp and the SQLite driver stores as it is: the form the file
            // database provider writes (given a struct, that driver appends ".000").
            s.text = d.iso_text();
            c_type = SQL_C_WCHAR;
            column_size = 19;
            data = wide(s.text);
            buffer_length = SQLLEN(s.text.size() * sizeof(SQLWCHAR));
            s.indicator = buffer_length;
        }
        sql_type = SQL_TYPE_TIMESTAMP;
        break;
    }
    case VT_BSTR: case VT_LPSTR: case VT_LPWSTR: {
        s.text = v.text_payload();
        // The driver would cut such a text at its U+0000 and store the rest: never half a text.
        if (m_dialect == dialect::postgresql && s.text.contains(QChar(0)))
            throw database_error(source_name,
                                 QStringLiteral("PostgreSQL cannot store the character U+0000 of "
                                                "parameter %1.")
                                     .arg(int(number)),
                                 DB_E_BADARGUMENT);
        const SQLULEN units = SQLULEN(s.text.size()); // UTF-16 units: a surrogate pair is two
        c_type = SQL_C_WCHAR;
        sql_type = units > longest_nvarchar ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        column_size = units ? units : 1;
        data = wide(s.text);
        buffer_length = SQLLEN(units * sizeof(SQLWCHAR));
        s.indicator = buffer_length;
        break;
    }
    default:
        if ((v.type() & VT_ARRAY) || v.type() == VT_BLOB || v.type() == VT_BLOB_OBJECT) {
            s.bytes = v.blob_payload();
            const SQLULEN size = SQLULEN(s.bytes.size());
            c_type = SQL_C_BINARY;
            sql_type = size > longest_varbinary ? SQL_LONGVARBINARY : SQL_VARBINARY;
            column_size = size ? size : 1;
            data = const_cast<char*>(s.bytes.constData());
            buffer_length = SQLLEN(size);
            s.indicator = buffer_length;
            break;
        }
        throw database_error(source_name,
                             QStringLiteral("Parameter type %1 cannot be bound.").arg(int(v.type())),
                             DB_E_BADARGUMENT);
    }
    check(SQLBindParameter(statement, number, SQL_PARAM_INPUT, c_type, sql_type, column_size,
                           digits, data, buffer_length, &s.indicator),
          SQL_HANDLE_STMT, statement);
}

} // namespace ado::odbc
