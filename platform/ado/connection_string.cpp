/*
 * Parses, edits and writes key=value connection strings, keeping the pairs in first-seen order.
 * parse walks the text once: it skips separators, reads a key up to '=' or ';', then reads a bare
 * or quoted value. set replaces a key's value case-insensitively or appends a new pair, so a
 * repeated key keeps its first position and its last value. to_string writes the pairs back
 * through quote_value, and quote_odbc_value gives the brace quoting that ODBC attributes use.
 */
#include "platform/ado/connection_string.h"

namespace ado {

connection_string connection_string::parse(const QString& text)
{
    connection_string result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (text[i] == u';' || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        qsizetype eq = i;
        // A key ends at '=' or ';'. A segment with no '=', as in "Trusted;", gives key Trusted an
        // empty value.
        while (eq < n && text[eq] != u'=' && text[eq] != u';')
            ++eq;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq;
        QString value;
        if (i < n && text[i] == u'=') {
            ++i;
            // Only spaces are skipped here. A quote after a tab is therefore read as part of a
            // bare value.
            while (i < n && text[i] == u' ')
                ++i;
            if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar q = text[i++];
                while (i < n) {
                    if (text[i] == q) {
                        // A doubled quote stands for one: 'it''s' gives it's.
                        if (i + 1 < n && text[i + 1] == q) {
                            value += q;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += text[i++];
                }
                // Anything after the closing quote, up to the next ';', is dropped.
                while (i < n && text[i] != u';')
                    ++i;
            } else {
                qsizetype end = i;
                while (end < n && text[end] != u';')
                    ++end;
                // A bare value is trimmed and may hold '=': "Data Source=a=b" gives a=b.
                value = text.mid(i, end - i).trimmed();
                i = end;
            }
        }
        // Pairs with an empty key, such as "=x", are dropped.
        if (!key.isEmpty())
            result.set(key, value);
    }
    return result;
}

QString connection_string::value(const QString& key) const
{
    // Lookups are linear and case-insensitive. The first match wins, though set never stores two.
    for (const auto& [k, v] : m_pairs)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool connection_string::contains(const QString& key) const
{
    for (const auto& kv : m_pairs)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void connection_string::set(const QString& key, const QString& value)
{
    for (auto& kv : m_pairs)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = value;
            return;
        }
    m_pairs.emplace_back(key, value);
}

QString connection_string::to_string() const
{
    QString out;
    for (const auto& [k, v] : m_pairs) {
        if (!out.isEmpty())
            out += u';';
        out += k + u'=' + quote_value(v);
    }
    return out;
}

QString connection_string::quote_value(const QString& value)
{
    // Quoting is needed for a separator, a quote or '=', or for edge spaces that parse would trim
    // away.
    const bool needs = value.contains(u';') || value.contains(u'"') || value.contains(u'\'') ||
                       value.contains(u'=') ||
                       (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needs)
        return value;
    QString q = value;
    // Only double quotes are doubled, since the wrapping is in double quotes: a'b"c becomes
    // "a'b""c".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString connection_string::quote_odbc_value(const QString& value)
{
    const bool needs = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                       value.contains(u'=') ||
                       (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needs)
        return value;
    QString q = value;
    // Only '}' is doubled inside the braces: a}b becomes {a}}b}.
    q.replace(u'}', QStringLiteral("}}"));
    return u'{' + q + u'}';
}

} // namespace ado
