/*
 * Builds the database_error values that the ADO layer throws. One constructor keeps source,
 * description, code and help file and builds the UTF-8 what text once. Named makers add a lock
 * flag, a table whose keys ran out, or an SQLSTATE with a native error. The predicates classify a
 * failure by its SQLSTATE alone, and system_message gives a display text for a result code.
 */
#include "platform/ado/database_error.h"

#include <cstdint>

namespace ado {

database_error::database_error(QString source, QString description, std::int32_t code,
                               QString help_file)
    : m_source(std::move(source)),
      m_description(std::move(description)),
      m_code(code),
      m_help_file(std::move(help_file))
{
    // Kept as a member, this is source, one space and description in UTF-8.
    m_what = (m_source + u' ' + m_description).toUtf8();
}

database_error database_error::locked_by_another(QString source, QString description)
{
    database_error e(std::move(source), std::move(description), E_FAIL_CODE);
    // The lock is marked by this flag alone; the code stays E_FAIL_CODE.
    e.m_locked = true;
    return e;
}

database_error database_error::keys_used_up(QString source, QString description, QString table,
                                             std::int32_t code, QString sqlstate)
{
    database_error e(std::move(source), std::move(description), code);
    e.m_keys_used_up_in = std::move(table);
    e.m_sqlstate = std::move(sqlstate);
    return e;
}

database_error database_error::with_sqlstate(QString source, QString description,
                                             std::int32_t code, QString sqlstate,
                                             std::int32_t native_error)
{
    database_error e(std::move(source), std::move(description), code);
    e.m_sqlstate = std::move(sqlstate);
    e.m_native_error = native_error;
    return e;
}

bool database_error::transaction_conflict() const
{
    // SQLSTATE 40001 is a serialization failure and 40P01 a PostgreSQL deadlock.
    return m_sqlstate == u"40001" || m_sqlstate == u"40P01";
}

bool database_error::lock_wait_ended() const
{
    return m_sqlstate == u"55P03";
}

bool database_error::connection_lost() const
{
    // Any SQLSTATE of class 08 counts as lost, while only 08S01 counts as cut.
    return m_sqlstate.startsWith(u"08");
}

bool database_error::connection_cut() const
{
    return m_sqlstate == u"08S01";
}

QString database_error::system_message(std::int32_t code)
{
    // The texts a Chinese system gives for its own result codes. The OLE DB and ADO codes
    // (0x80040Exx, 0x800A0xxx) are not the system's: it has no text for them, so they get the
    // generic text the automation runtime gives for a code it does not know.
    struct entry {
        std::uint32_t code;
        const char16_t* text;
    };
    static const entry known[] = {
        {0x80004005u, u"未指定的错误"},
        {0x80004001u, u"未实现"},
        {0x8007000Eu, u"内存不足，无法完成此操作。"},
        {0x80070057u, u"参数错误。"},
        {0x8002000Au, u"超出当前范围。"},
    };
    const auto u = static_cast<std::uint32_t>(code);
    for (const entry& e : known)
        if (e.code == u)
            return QString::fromUtf16(e.text);
    // Codes 0x8004xxxx whose low word is 0x200 or more are numbered from 0x200, so 0x80040205
    // gives IDispatch error #5.
    if ((u >> 16) == 0x8004u && (u & 0xFFFFu) >= 0x0200u)
        return QStringLiteral("IDispatch error #%1").arg((u & 0xFFFFu) - 0x200u);
    // Otherwise the code is written in upper-case hex without padding, so 0x80070005 gives Unknown
    // error 0x80070005.
    return QStringLiteral("Unknown error 0x") + QString::number(u, 16).toUpper();
}

} // namespace ado
