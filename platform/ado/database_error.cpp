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
    m_what = (m_source + u' ' + m_description).toUtf8();
}

database_error database_error::locked_by_another(QString source, QString description)
{
    database_error e(std::move(source), std::move(description), E_FAIL_CODE);
    e.m_locked = true;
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
    return m_sqlstate == u"40001" || m_sqlstate == u"40P01";
}

bool database_error::lock_wait_ended() const
{
    return m_sqlstate == u"55P03";
}

bool database_error::connection_lost() const
{
    return m_sqlstate.startsWith(u"08");
}

bool database_error::connection_cut() const
{
    return m_sqlstate == u"08S01";
}

QString database_error::system_message(std::int32_t code)
{
    // The few result codes this layer raises have texts of their own; any other code gets the
    // generic text the automation runtime gives for codes it does not know.
    struct entry {
        std::uint32_t code;
        const char16_t* text;
    };
    static const entry known[] = {
        {0x80004005u, u"Unspecified error"},
        {0x80004001u, u"Not implemented"},
        {0x8007000Eu, u"Ran out of memory"},
        {0x80070057u, u"The parameter is incorrect."},
    };
    const auto u = static_cast<std::uint32_t>(code);
    for (const entry& e : known)
        if (e.code == u)
            return QString::fromUtf16(e.text);
    if ((u >> 16) == 0x8004u && (u & 0xFFFFu) >= 0x0200u)
        return QStringLiteral("IDispatch error #%1").arg((u & 0xFFFFu) - 0x200u);
    return QStringLiteral("Unknown error 0x") + QString::number(u, 16).toUpper();
}

} // namespace ado
