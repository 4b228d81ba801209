/*
 * Turns ODBC diagnostic records into database_error values, and gives SQL Server's lock-wait and
 * deadlock errors the SQLSTATEs the rest of the layer tests for.
 */
#include "platform/ado/odbc/odbc_error.h"

#include "platform/ado/select_table.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ado::odbc {

std::int32_t code_for_sqlstate(QStringView state)
{
    // For example, 23505 maps to DB_E_INTEGRITY and 42S02 to DB_E_ERRORSINCOMMAND; any other
    // state, 08S01 among them, gives E_FAIL_CODE.
    if (state.startsWith(u"23"))
        return DB_E_INTEGRITY;
    if (state.startsWith(u"42") || state == u"37000")
        return DB_E_ERRORSINCOMMAND;
    return E_FAIL_CODE;
}

database_error diagnostics_error(SQLSMALLINT handle_type, SQLHANDLE h, SQLRETURN rc,
                                 const QString& context)
{
    QString text;
    std::int32_t code = E_FAIL_CODE;
    QString first_state;
    SQLINTEGER first_native = 0;
    if (h != SQL_NULL_HANDLE) {
        // Records are numbered from 1. The loop stops at the first call that does not succeed, and
        // the end of the records counts as one.
        for (SQLSMALLINT record = 1;; ++record) {
            SQLWCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLSMALLINT length = 0;
            SQLWCHAR small[512];
            SQLRETURN got = SQLGetDiagRecW(handle_type, h, record, state, &native, small,
                                           SQLSMALLINT(std::size(small)), &length);
            if (!SQL_SUCCEEDED(got))
                break;
            QString message;
            // The first call reports the full length even when the message was cut to fit the
            // buffer. The second read uses a buffer one unit longer for the terminator, and the
            // min keeps the length taken inside that buffer.
            if (length >= SQLSMALLINT(std::size(small))) { // a long message: read it whole
                std::vector<SQLWCHAR> big(std::size_t(length) + 1);
                got = SQLGetDiagRecW(handle_type, h, record, state, &native, big.data(),
                                     SQLSMALLINT(big.size()), &length);
                message = from_wide(big.data(), std::min<qsizetype>(length, qsizetype(big.size()) - 1));
            } else {
                message = from_wide(small, length);
            }
            const QString sqlstate = from_wide(state, 5);
            // Only the first record sets the code, SQLSTATE and native error; later records only
            // add lines to the text.
            if (record == 1) {
                code = code_for_sqlstate(sqlstate);
                first_state = sqlstate;
                first_native = native;
            }
            if (!text.isEmpty())
                text += u'\n';
            text += message.trimmed() + QStringLiteral(" (SQLSTATE ") + sqlstate + u')';
        }
    }
    // With no records, the text falls back on the return code, so the error never has an empty
    // description.
    if (text.isEmpty())
        text = rc == SQL_INVALID_HANDLE
                   ? QStringLiteral("The ODBC handle is not valid.")
                   : QStringLiteral("The ODBC call failed with return code %1.").arg(int(rc));
    if (!context.isEmpty())
        text += QStringLiteral(" [") + context.trimmed() + u']';
    // PostgreSQL's identity sequence at its end (2200H), SQL Server's identity past bigint
    // (error 8115): the insert's table has no key left to give.
    if (first_state == u"2200H" || (first_state == u"22003" && first_native == 8115))
        if (const QString table = inserted_table(context); !table.isEmpty())
            return database_error::keys_used_up(source_name, text, table, code, first_state);
    return database_error::with_sqlstate(source_name, text, code, first_state,
                                         std::int32_t(first_native));
}

database_error sql_server_meaning(const database_error& error)
{
    QString state;
    switch (error.native_error()) {
    case 1222: state = QStringLiteral("55P03"); break; // Lock request time out period exceeded.
    case 1205: state = QStringLiteral("40001"); break; // chosen as a deadlock's victim
    default: return error;
    }
    // Source, description, code and native error are kept; only the SQLSTATE is set.
    return database_error::with_sqlstate(error.source(), error.description(), error.code(), state,
                                         error.native_error());
}

} // namespace ado::odbc
