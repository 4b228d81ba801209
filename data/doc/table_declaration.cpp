#include "data/doc/table_declaration.h"

#include <QRegularExpression>

namespace {

// Where the quote, comment or bracket that starts at `at` ends (the index after it); `at`
// itself when none starts there.
qsizetype skip_quoted(const QString& s, qsizetype at)
{
    const QChar c = s.at(at);
    const auto to = [&](QChar close) {
        qsizetype i = at + 1;
        for (;;) {
            i = s.indexOf(close, i);
            if (i < 0)
                return s.size();
            // A doubled quote stands for itself inside its quotes.
            if (close != u']' && i + 1 < s.size() && s.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
    };
    if (c == u'\'' || c == u'"' || c == u'`')
        return to(c);
    if (c == u'[')
        return to(u']');
    if (c == u'-' && at + 1 < s.size() && s.at(at + 1) == u'-') {
        const qsizetype end = s.indexOf(u'\n', at);
        return end < 0 ? s.size() : end + 1;
    }
    if (c == u'/' && at + 1 < s.size() && s.at(at + 1) == u'*') {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), at + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return at;
}

// Where a part's first word starts: after its blanks and comments.
qsizetype word_start(const QString& part)
{
    qsizetype i = 0;
    while (i < part.size()) {
        const qsizetype skipped = skip_quoted(part, i);
        if (skipped != i && (part.at(i) == u'-' || part.at(i) == u'/')) {
            i = skipped;
            continue;
        }
        if (!part.at(i).isSpace())
            break;
        ++i;
    }
    return i;
}

// The first word of a part, unquoted.
QString first_word(const QString& part)
{
    const qsizetype i = word_start(part);
    if (i >= part.size())
        return {};
    const qsizetype quoted_end = skip_quoted(part, i);
    if (quoted_end != i) {
        QString inner = part.mid(i + 1, quoted_end - i - 2);
        const QChar q = part.at(i);
        if (q != u'[')
            inner.replace(QString(2, q), QString(q));
        return inner;
    }
    qsizetype end = i;
    while (end < part.size() && (part.at(end).isLetterOrNumber() || part.at(end) == u'_' ||
                                 part.at(end) == u'$' || part.at(end).unicode() > 0x7f))
        ++end;
    return part.mid(i, end - i);
}

QString quoted_name(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

} // namespace

table_declaration read_table_declaration(const QString& sql)
{
    table_declaration out;
    qsizetype i = 0;
    qsizetype open = -1;
    while (i < sql.size()) {
        const qsizetype skipped = skip_quoted(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (sql.at(i) == u'(') {
            open = i;
            break;
        }
        ++i;
    }
    if (open < 0)
        return out;
    int depth = 0;
    qsizetype part_start = open + 1;
    for (i = open + 1; i < sql.size();) {
        const qsizetype skipped = skip_quoted(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0) {
                out.parts << sql.mid(part_start, i - part_start);
                out.head = sql.left(open);
                out.tail = sql.mid(i + 1);
                out.read = true;
                return out;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            out.parts << sql.mid(part_start, i - part_start);
            part_start = i + 1;
        }
        ++i;
    }
    return out;
}

QString declared_column(const QString& part)
{
    const QString word = first_word(part);
    // A constraint keyword only counts written bare: a column may be named "check" in quotes.
    const qsizetype at = word_start(part);
    const bool bare = at < part.size() && part.at(at).isLetter();
    for (const char* keyword : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
        if (bare && word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return {};
    return word;
}

bool primary_key_of(const QString& part, const QString& column)
{
    if (!declared_column(part).isEmpty())
        return false;
    static const QRegularExpression key(
        QStringLiteral(R"re(PRIMARY\s+KEY\s*\(\s*(?:"([^"]*)"|\[([^\]]*)\]|`([^`]*)`|(\w+))\s*(?:ASC|DESC)?\s*\))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = key.match(part);
    if (!m.hasMatch())
        return false;
    for (int g = 1; g <= 4; ++g)
        if (!m.captured(g).isEmpty())
            return m.captured(g).compare(column, Qt::CaseInsensitive) == 0;
    return false;
}

QString declaration_with_key(const table_declaration& declared, const QString& name)
{
    if (!declared.read)
        return {};
    const QString key = QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString id = QStringLiteral("id");
    QStringList parts;
    bool had_id = false;
    for (const QString& part : declared.parts) {
        if (declared_column(part).compare(id, Qt::CaseInsensitive) == 0) {
            // Its place and the blanks and comments before it kept; its type and constraints
            // are the key's.
            parts << part.left(word_start(part)) + key;
            had_id = true;
        } else if (!primary_key_of(part, id)) {
            parts << part;
        }
    }
    const QString list = had_id ? parts.join(u',') : key + u',' + parts.join(u',');
    return QStringLiteral("CREATE TABLE ") + quoted_name(name) + QStringLiteral(" (") + list + u')' +
           declared.tail;
}
