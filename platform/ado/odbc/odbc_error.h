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

// A SQL Server error as the layer reads it. The server's messages carry no SQLSTATE of their own
// and FreeTDS gives these two none that tells, so they are known by their numbers: 1222, a
// statement waited for a lock as long as the connection's LOCK_TIMEOUT lets it, is the lock wait
// (SQLSTATE 55P03, lock_wait_ended; the server leaves the transaction open, the caller rolls it
// back and runs it again); 1205, the transaction was chosen as a deadlock's victim and rolled
// back, is a transaction conflict (40001). Any other error is returned as it is.
database_error sql_server_meaning(const database_error& error);

// Throws diagnostics_error unless rc is SQL_SUCCESS or SQL_SUCCESS_WITH_INFO.
inline void check(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE h, const QString& context = {})
{
    if (!SQL_SUCCEEDED(rc))
        throw diagnostics_error(handle_type, h, rc, context);
}

} // namespace ado::odbc
