#pragma once

#include <QString>

namespace ado {

// The kind of book a connection string's Provider opens; unknown for a name this system has no
// provider of (the connection refuses it before anything else).
enum class provider_kind { unknown, file, sql_server, postgresql };

inline provider_kind kind_of_provider(const QString& provider)
{
    static const char16_t* sql_server_names[] = {u"SQLNCLI10", u"SQLNCLI11", u"SQLNCLI", u"SQLOLEDB",
                                                 u"MSOLEDBSQL", u"MSOLEDBSQL19"};
    const QString p = provider.trimmed();
    if (p.compare(u"SQLite", Qt::CaseInsensitive) == 0)
        return provider_kind::file;
    if (p.compare(u"PostgreSQL", Qt::CaseInsensitive) == 0)
        return provider_kind::postgresql;
    // A version may follow the name: SQLOLEDB.1.
    const QString name = p.section(u'.', 0, 0).trimmed();
    for (const char16_t* n : sql_server_names)
        if (name.compare(QString::fromUtf16(n), Qt::CaseInsensitive) == 0)
            return provider_kind::sql_server;
    return provider_kind::unknown;
}

} // namespace ado
