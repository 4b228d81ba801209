/*
 * Finds the table a plain select-all reads or an insert writes by matching the statement's head
 * and unquoting the captured names. Literals are emptied where a ';' or keyword inside one could
 * mislead: after the select's table name, and over the whole insert.
 */
#include "platform/ado/select_table.h"

#include <QRegularExpression>

namespace ado {
namespace {

QString unquoted(const QString& part)
{
    // The select pattern allows no quote or '.' inside a quoted name, so dropping the outer pair
    // is enough.
    if (part.startsWith(u'[') || part.startsWith(u'"'))
        return part.mid(1, part.size() - 2);
    return part;
}

// The statement's text with every string literal emptied, so that a ';' or a keyword inside
// one is not seen.
QString without_literals(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool in_literal = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'') {
            // Two quotes in a row inside a literal are skipped together, so 'it''s;x' becomes ''
            // without the literal closing early.
            if (in_literal && i + 1 < text.size() && text[i + 1] == u'\'') {
                ++i; // a doubled quote stays inside the literal
                continue;
            }
            in_literal = !in_literal;
            out += c;
        } else if (!in_literal) {
            out += c;
        }
    }
    return out;
}

} // namespace

QString select_all_table(const QString& statement)
{
    // The lookahead requires the end (an optional ';') or WHERE, ORDER or GROUP after the name, so
    // "SELECT * FROM a JOIN b" or an aliased table fails.
    static const QRegularExpression select_all(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+"
                       "(?:([A-Za-z_][A-Za-z0-9_]*|\\[[^\\].]+\\]|\"[^\".]+\")\\.)?"
                       "([A-Za-z_][A-Za-z0-9_]*|\\[[^\\].]+\\]|\"[^\".]+\")"
                       "(?=\\s*;?\\s*$|\\s+(?:WHERE|ORDER|GROUP)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression other_source(
        QStringLiteral("\\b(?:UNION|EXCEPT|INTERSECT)\\b|;\\s*\\S"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = select_all.match(statement);
    if (!match.hasMatch())
        return {};
    // A UNION, EXCEPT, INTERSECT or a ';' followed by more text means rows from elsewhere; a
    // trailing ';' alone passes.
    if (other_source.match(without_literals(statement.mid(match.capturedEnd(0)))).hasMatch())
        return {};
    const QString table = unquoted(match.captured(2));
    return match.hasCaptured(1) ? unquoted(match.captured(1)) + u'.' + table : table;
}

QString inserted_table(const QString& statement)
{
    static const QRegularExpression insert(
        QStringLiteral("(?:^|;)\\s*INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO\\s+"
                       "(?:(?:\\w+|\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\")\\.)?"
                       "(\\w+|\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|`[^`]+`)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const auto match = insert.match(without_literals(statement));
    if (!match.hasMatch())
        return {};
    QString table = match.captured(1);
    if (table.startsWith(u'"'))
        return table.mid(1, table.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (table.startsWith(u'[') || table.startsWith(u'`'))
        return table.mid(1, table.size() - 2);
    return table;
}

} // namespace ado
