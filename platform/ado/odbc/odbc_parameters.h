#pragma once

#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/variant.h"

#include <QByteArray>
#include <QString>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <vector>

namespace ado::odbc {

// The bound values of one execution. Binds each variant to its '?' marker by its tag (texts as
// UTF-16, VT_UI4 as its signed 32-bit pattern, dates as timestamps, empty and null as NULL) and
// owns the buffers the driver reads, so it must live until the statement has run. Throws
// database_error for a tag that cannot be bound.
class parameter_set {
public:
    explicit parameter_set(dialect d) : m_dialect(d) {}
    parameter_set(const parameter_set&) = delete;
    parameter_set& operator=(const parameter_set&) = delete;

    // Binds values[i] to marker i + 1.
    void bind(SQLHSTMT statement, const std::vector<variant>& values);

private:
    struct slot {
        QString text;
        QByteArray bytes;
        std::int64_t integer = 0;
        std::int32_t int32 = 0;
        double real = 0.0;
        unsigned char bit = 0;
        SQL_TIMESTAMP_STRUCT stamp{};
        SQLLEN indicator = 0;
    };

    void bind_one(SQLHSTMT statement, SQLUSMALLINT number, const variant& value, slot& s);

    dialect m_dialect;
    std::vector<slot> m_slots; // never resized once bound: the driver keeps pointers into it
};

} // namespace ado::odbc
