/*
 * Hides the quoted pieces of SQL text behind numbered markers, drops the comments, and puts the
 * pieces back on demand. The constructor scans the text once and stores each quoted piece in
 * literals at the index its marker carries. with_names and restore both go through put_back, which
 * reads those indexes back. read_column_rename reads an sp_rename call from a masked statement
 * through the same indexes.
 */
#include "platform/ado/masked_sql.h"

#include <QRegularExpression>

namespace ado {

namespace {

// The end of a quoted piece that starts at `from` and closes with `close`, a doubled `close`
// read as one character of it: one past the closing character, or the end of the text.
qsizetype quoted_end(const QString& sql, qsizetype from, QChar close)
{
    const qsizetype n = sql.size();
    // Example: for 'it''s' starting at 0, the doubled quote at 3 and 4 is skipped and the close at
    // 6 gives 7. A piece that is never closed runs to the end of the text.
    for (qsizetype j = from + 1; j < n; ++j) {
        if (sql[j] != close)
            continue;
        if (j + 1 < n && sql[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return n;
}

// The end of a /* */ comment that starts at `from`: one past its "*/", or the end of the text.
// T-SQL nests them.
qsizetype block_comment_end(const QString& sql, qsizetype from)
{
    const qsizetype n = sql.size();
    int depth = 0;
    for (qsizetype j = from; j + 1 < n; ++j) {
        if (sql[j] == u'/' && sql[j + 1] == u'*') {
            ++depth;
            ++j;
        } else if (sql[j] == u'*' && sql[j + 1] == u'/') {
            ++j;
            if (--depth == 0)
                return j + 1;
        }
    }
    return n;
}

bool is_name(const QString& masked)
{
    return masked.startsWith(u'[') || masked.startsWith(u'"');
}

} // namespace

masked_sql::masked_sql(const QString& sql)
{
    code.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        // A bracket closes with ']' and a quote with the same quote. The marker's number is the
        // piece's index in literals, so the first piece gets marker 0.
        if (c == u'\'' || c == u'[' || c == u'"') {
            const qsizetype end = quoted_end(sql, i, c == u'[' ? QChar(u']') : c);
            code += QChar(1) + QString::number(literals.size()) + QChar(2);
            literals.push_back(sql.mid(i, end - i));
            i = end;
        } else if (c == u'-' && next == u'-') {
            // The newline is not consumed, so it stays in code and still separates the lines.
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && next == u'*') {
            // A comment parts the words on either side of it.
            i = block_comment_end(sql, i);
            code += u' ';
        } else {
            code += c;
            ++i;
        }
    }
}

QString masked_sql::with_names(const QString& text) const
{
    return put_back(text, true);
}

QString masked_sql::restore(const QString& text) const
{
    return put_back(text, false);
}

QString masked_sql::put_back(const QString& text, bool names_only) const
{
    QString out;
    out.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == QChar(1)) {
            qsizetype j = i + 1;
            int index = 0;
            // Reads the decimal index between the two marker characters. j stops on the closing
            // one, so setting i to j below skips the whole marker.
            while (j < n && text[j] != QChar(2))
                index = index * 10 + (text[j++].unicode() - u'0');
            const QString& masked = literals[std::size_t(index)];
            // With names_only, a string literal's marker is copied back as it stands, so the
            // literal stays masked.
            if (!names_only || is_name(masked))
                out += masked;
            else
                out += QStringView(text).mid(i, j + 1 - i);
            i = j;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString unquote_literal(const QString& literal)
{
    QString s = literal.mid(1, literal.size() - 2);
    s.replace(QStringLiteral("''"), QStringLiteral("'"));
    return s;
}

bool read_column_rename(const masked_sql& m, const QString& statement, column_rename& out)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*exec(?:ute)?\\s+sp_rename\\s+\\x01(\\d+)\\x02\\s*,\\s*\\x01(\\d+)"
                       "\\x02\\s*(?:,\\s*\\x01(\\d+)\\x02\\s*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(statement);
    if (!match.hasMatch())
        return false;
    const QString object = unquote_literal(m.literals[match.captured(1).toULong()]);
    const qsizetype dot = object.lastIndexOf(u'.');
    // With no dot, or a dot in first place, there is no table name to read. For 'dbo.orders.total'
    // the last dot splits 'dbo.orders' from 'total', and the dbo. prefix is then dropped.
    if (dot <= 0)
        return false;
    out.table = object.left(dot);
    if (out.table.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
        out.table = out.table.mid(4);
    out.column = object.mid(dot + 1);
    out.new_name = unquote_literal(m.literals[match.captured(2).toULong()]);
    return true;
}

} // namespace ado
