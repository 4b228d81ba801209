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

bool plain_word_char(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7f;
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
    while (end < part.size() && plain_word_char(part.at(end)))
        ++end;
    return part.mid(i, end - i);
}

// One token of a declaration as SQLite's tokenizer reads it; blanks and comments are none.
struct sql_token {
    enum kind_t { word, quoted_name, literal, mark };
    kind_t kind;
    qsizetype at;
    qsizetype end;
    int depth; // parentheses open around it; a parenthesis itself counts outside them
    QString text; // a name unquoted, else as written

    bool is(const char* keyword) const
    {
        return kind == word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    bool is_name(const QString& name) const
    {
        return (kind == word || kind == quoted_name) && text.compare(name, Qt::CaseInsensitive) == 0;
    }
    bool is_mark(char16_t c) const { return kind == mark && text == QChar(c); }
};

QList<sql_token> tokens_of(const QString& s)
{
    QList<sql_token> out;
    int depth = 0;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        const qsizetype skipped = skip_quoted(s, i);
        if (skipped != i) {
            if (c == u'-' || c == u'/') {
                i = skipped;
                continue;
            }
            const bool literal = c == u'\'';
            out.push_back({literal ? sql_token::literal : sql_token::quoted_name, i, skipped, depth,
                           literal ? s.mid(i, skipped - i) : first_word(s.mid(i, skipped - i))});
            i = skipped;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (plain_word_char(c)) {
            qsizetype end = i;
            while (end < s.size() && plain_word_char(s.at(end)))
                ++end;
            out.push_back({sql_token::word, i, end, depth, s.mid(i, end - i)});
            i = end;
            continue;
        }
        if (c == u')')
            --depth;
        out.push_back({sql_token::mark, i, i + 1, depth, QString(c)});
        if (c == u'(')
            ++depth;
        ++i;
    }
    return out;
}

// A name as a declaration writes it: bare where SQLite reads it so, else in double quotes.
QString written_name(const QString& name)
{
    bool plain = !name.isEmpty() && !name.at(0).isDigit();
    for (const QChar c : name)
        plain = plain && c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
    return plain ? name : quoted_identifier(name);
}

// The text with each range [first, second) replaced, the ranges in order and apart.
struct text_edit {
    qsizetype at;
    qsizetype end;
    QString with;
};
QString edited(QString s, const QList<text_edit>& edits)
{
    for (auto e = edits.crbegin(); e != edits.crend(); ++e)
        s.replace(e->at, e->end - e->at, e->with);
    return s;
}

// A primary key that is not the id's alone as a UNIQUE constraint on the same columns, its
// conflict clause kept: PRIMARY KEY with its ASC or DESC becomes UNIQUE, AUTOINCREMENT goes.
QString primary_key_as_unique(const QString& part, bool column)
{
    const QList<sql_token> t = tokens_of(part);
    for (qsizetype i = column ? 1 : 0; i + 1 < t.size(); ++i) {
        if (t[i].depth != 0 || !t[i].is("PRIMARY") || !t[i + 1].is("KEY"))
            continue;
        QList<text_edit> edits;
        qsizetype last = i + 1;
        if (last + 1 < t.size() && t[last + 1].depth == 0 && (t[last + 1].is("ASC") || t[last + 1].is("DESC")))
            ++last;
        edits.push_back({t[i].at, t[last].end, QStringLiteral("UNIQUE")});
        for (qsizetype j = last + 1; j < t.size(); ++j)
            if (t[j].is("AUTOINCREMENT"))
                edits.push_back({t[j].at, t[j].end, QString()});
        return edited(part, edits);
    }
    return part;
}

// A column's definition without its NOT NULL constraint (with its name and conflict clause).
QString without_not_null(const QString& part)
{
    const QList<sql_token> t = tokens_of(part);
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        if (t[i].depth != 0 || !t[i].is("NOT") || !t[i + 1].is("NULL"))
            continue;
        qsizetype first = i;
        if (first >= 3 && t[first - 2].is("CONSTRAINT") && t[first - 2].depth == 0)
            first -= 2;
        qsizetype last = i + 1;
        if (last + 3 < t.size() && t[last + 1].is("ON") && t[last + 2].is("CONFLICT"))
            last += 3;
        return part.left(t[first - 1].end) + part.mid(t[last].end);
    }
    return part;
}

// The names of a part that mean the table's column `from`, renamed `to`: inside parentheses
// (a constraint's columns, a CHECK, a default or generated expression), never a function's
// name, a collation, nor the columns a REFERENCES clause names of its own table.
QList<text_edit> column_mentions(const QList<sql_token>& t, qsizetype first, const QString& from,
                                 const QString& to, bool anywhere)
{
    QList<text_edit> edits;
    for (qsizetype i = first; i < t.size(); ++i) {
        if (t[i].is("REFERENCES")) {
            // The other table's name, then its columns in parentheses.
            qsizetype j = i + 2;
            if (j < t.size() && t[j].is_mark(u'(')) {
                const int depth = t[j].depth;
                for (++j; j < t.size() && !(t[j].is_mark(u')') && t[j].depth == depth); ++j) {
                }
                i = j;
            } else {
                i = j - 1;
            }
            continue;
        }
        if (!t[i].is_name(from) || (!anywhere && t[i].depth == 0))
            continue;
        if (i + 1 < t.size() && t[i + 1].is_mark(u'('))
            continue;
        if (i > 0 && t[i - 1].is("COLLATE"))
            continue;
        edits.push_back({t[i].at, t[i].end, written_name(to)});
    }
    return edits;
}

} // namespace

QString quoted_identifier(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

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

QString declaration_with_key(const table_declaration& declared, const QString& name, const QString& rowid_alias)
{
    if (!declared.read || without_rowid(declared))
        return {};
    const QString key = QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString id = QStringLiteral("id");
    QStringList parts;
    bool had_id = false;
    for (const QString& part : declared.parts) {
        const QString column = declared_column(part);
        if (column.compare(id, Qt::CaseInsensitive) == 0) {
            // Its place and the blanks and comments before it kept; its type and constraints
            // are the key's.
            parts << part.left(word_start(part)) + key;
            had_id = true;
        } else if (!rowid_alias.isEmpty() && column.compare(rowid_alias, Qt::CaseInsensitive) == 0) {
            // The key stands where the rowid's column stood and the column follows it, still
            // unique; a row stored without a value of it is filled after, so it takes NULL first.
            parts << part.left(word_start(part)) + key << without_not_null(primary_key_as_unique(part, true));
            had_id = true;
        } else if (!primary_key_of(part, id)) {
            parts << primary_key_as_unique(part, !column.isEmpty());
        }
    }
    const QString list = had_id ? parts.join(u',') : key + u',' + parts.join(u',');
    return QStringLiteral("CREATE TABLE ") + quoted_identifier(name) + QStringLiteral(" (") + list + u')' +
           declared.tail;
}

QList<table_check> declared_checks(const table_declaration& declared)
{
    QList<table_check> out;
    for (const QString& part : declared.parts) {
        const QList<sql_token> t = tokens_of(part);
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t[i].depth != 0 || !t[i].is("CHECK") || !t[i + 1].is_mark(u'('))
                continue;
            qsizetype close = i + 2;
            while (close < t.size() && !(t[close].is_mark(u')') && t[close].depth == 0))
                ++close;
            if (close >= t.size())
                break;
            table_check check;
            if (i >= 2 && t[i - 2].depth == 0 && t[i - 2].is("CONSTRAINT"))
                check.name = t[i - 1].text;
            check.text = part.mid(t[i].at, t[close].end - t[i].at);
            check.expression = part.mid(t[i + 1].end, t[close].at - t[i + 1].end);
            out << check;
            i = close;
        }
    }
    return out;
}

QStringList columns_read(const QString& expression, const QStringList& columns)
{
    const QList<sql_token> t = tokens_of(expression);
    QStringList out;
    for (const QString& column : columns) {
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (!t[i].is_name(column) || (i + 1 < t.size() && t[i + 1].is_mark(u'(')) ||
                (i > 0 && t[i - 1].is("COLLATE")))
                continue;
            out << column;
            break;
        }
    }
    return out;
}

bool without_rowid(const table_declaration& declared)
{
    const QList<sql_token> t = tokens_of(declared.tail);
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t[i].is("WITHOUT") && t[i + 1].is("ROWID"))
            return true;
    return false;
}

QString declaration_with_column_renamed(const table_declaration& declared, const QString& name,
                                        const QString& from, const QString& to)
{
    if (!declared.read)
        return {};
    QStringList parts;
    for (const QString& part : declared.parts) {
        const QList<sql_token> t = tokens_of(part);
        const bool column = !declared_column(part).isEmpty();
        QList<text_edit> edits;
        if (column && !t.isEmpty() && t[0].is_name(from))
            edits.push_back({t[0].at, t[0].end, written_name(to)});
        edits += column_mentions(t, column ? 1 : 0, from, to, false);
        parts << edited(part, edits);
    }
    return QStringLiteral("CREATE TABLE ") + quoted_identifier(name) + QStringLiteral(" (") + parts.join(u',') +
           u')' + declared.tail;
}

QString index_with_column_renamed(const QString& sql, const QString& from, const QString& to)
{
    const QList<sql_token> t = tokens_of(sql);
    // The table's name after ON (with its schema, where written) names no column.
    qsizetype i = 0;
    while (i < t.size() && !(t[i].depth == 0 && t[i].is("ON")))
        ++i;
    i += 2;
    if (i + 1 < t.size() && t[i].is_mark(u'.'))
        i += 2;
    return edited(sql, column_mentions(t, i, from, to, true));
}

namespace {

// The head of a stored CREATE TRIGGER text: CREATE [TEMP] TRIGGER [IF NOT EXISTS] name
// [BEFORE|AFTER|INSTEAD OF] INSERT|UPDATE [OF a, b]|DELETE ON table. Where its event's word
// stands, the tokens of the names its UPDATE OF lists, and where the table's name comes after ON.
struct trigger_head {
    qsizetype event = -1;
    QList<sql_token> update_of;
    qsizetype table = -1;
};

trigger_head read_trigger_head(const QList<sql_token>& t)
{
    trigger_head head;
    qsizetype i = 0;
    while (i < t.size() && !t[i].is("TRIGGER"))
        ++i;
    ++i;
    if (i + 2 < t.size() && t[i].is("IF") && t[i + 1].is("NOT") && t[i + 2].is("EXISTS"))
        i += 3;
    ++i; // the name
    if (i < t.size() && t[i].is_mark(u'.'))
        i += 2;
    if (i < t.size() && (t[i].is("BEFORE") || t[i].is("AFTER")))
        ++i;
    else if (i + 1 < t.size() && t[i].is("INSTEAD") && t[i + 1].is("OF"))
        i += 2;
    if (i >= t.size())
        return head;
    head.event = i;
    ++i;
    if (t[head.event].is("UPDATE") && i < t.size() && t[i].is("OF"))
        for (++i; i < t.size() && !t[i].is("ON"); ++i)
            if (!t[i].is_mark(u','))
                head.update_of << t[i];
    while (i < t.size() && !t[i].is("ON"))
        ++i;
    if (i + 1 < t.size())
        head.table = i + 1;
    return head;
}

} // namespace

QStringList trigger_update_columns(const QString& sql)
{
    QStringList out;
    for (const sql_token& name : read_trigger_head(tokens_of(sql)).update_of)
        out << name.text;
    return out;
}

trigger_event trigger_event_of(const QString& sql)
{
    const QList<sql_token> t = tokens_of(sql);
    const trigger_head head = read_trigger_head(t);
    if (head.event < 0)
        return trigger_event::unknown;
    const sql_token& event = t[head.event];
    return event.is("INSERT") ? trigger_event::insert
           : event.is("UPDATE") ? trigger_event::update
           : event.is("DELETE") ? trigger_event::remove
                                : trigger_event::unknown;
}

bool trigger_reads_new(const QString& sql, const QString& column)
{
    const QList<sql_token> t = tokens_of(sql);
    const trigger_head head = read_trigger_head(t);
    if (head.table < 0)
        return false;
    for (qsizetype i = head.table + 1; i + 2 < t.size(); ++i)
        if (t[i].is_name(QStringLiteral("new")) && t[i + 1].is_mark(u'.') && t[i + 2].is_name(column))
            return true;
    return false;
}

QString trigger_with_column_renamed(const QString& sql, const QString& from, const QString& to)
{
    QList<text_edit> edits;
    for (const sql_token& name : read_trigger_head(tokens_of(sql)).update_of)
        if (name.is_name(from))
            edits.push_back({name.at, name.end, written_name(to)});
    return edited(sql, edits);
}
