#pragma once

#include "platform/ado/database_error.h"

#include <QString>
#include <QStringView>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace ado::odbc {

inline const QString source_name = QStringLiteral("ODBC");

// unixODBC's SQLWCHAR is a UTF-16 unit, so QString text passes to and from the driver as it is.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "SQLWCHAR must be 16 bits");

inline SQLWCHAR* wide(const QString& text)
{
    // The driver only reads input texts; the cast drops const without a detach.
    return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(text.utf16()));
}

inline QString from_wide(const SQLWCHAR* text, qsizetype units)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), units);
}

// The result code for a SQLSTATE: integrity violations (class 23) and statement errors
// (class 42, 37000) have their own codes, everything else is E_FAIL_CODE.
std::int32_t code_for_sqlstate(QStringView state);

// The error described by the handle's diagnostic records, one "message (SQLSTATE xxxxx)" line
// per record; the code comes from the first record. context, when given, is appended in
// brackets (a statement text: values never appear in it because they are bound).
database_error diagnostics_error(SQLSMALLINT handle_type, SQLHANDLE h, SQLRETURN rc,
                                 const QString& context = {});

// Throws diagnostics_error unless rc is SQL_SUCCESS or SQL_SUCCESS_WITH_INFO.
inline void check(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE h, const QString& context = {})
{
    if (!SQL_SUCCEEDED(rc))
        throw diagnostics_error(handle_type, h, rc, context);
}

} // namespace ado::odbc
