#include "platform/ado/masked_sql.h"

#include <QRegularExpression>

namespace ado {

masked_sql::masked_sql(const QString& sql)
{
    code.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == u'\'') {
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = j < n ? j + 1 : n;
            code += QChar(1) + QString::number(literals.size()) + QChar(2);
            literals.push_back(sql.mid(i, end - i));
            i = end;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else {
            code += c;
            ++i;
        }
    }
}

QString masked_sql::restore(const QString& text) const
{
    QString out;
    out.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == QChar(1)) {
            qsizetype j = i + 1;
            int index = 0;
            while (j < n && text[j] != QChar(2))
                index = index * 10 + (text[j++].unicode() - u'0');
            out += literals[std::size_t(index)];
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
