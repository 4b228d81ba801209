/*
 * Rewrites SQL Server style batches into SQLite statements and gives select-all queries the rowid.
 * translate splits the masked code at ';' and turns each piece either into a RENAME COLUMN from a
 * column sp_rename or through a chain of pattern rewrites. with_row_key leans on select_all_table
 * to pick which statements gain the key.
 */
#include "platform/ado/sqlite/sql_translator.h"

#include "platform/ado/masked_sql.h"
#include "platform/ado/select_table.h"

#include <QRegularExpression>

#include <vector>

namespace ado::sqlite {
namespace {

using re = QRegularExpression;

bool rename_column(const masked_sql& m, const QString& statement, QString& out)
{
    column_rename r;
    if (!read_column_rename(m, statement, r))
        return false;
    // Every name goes through quote_identifier, so spaces or quotes in it survive.
    out = QStringLiteral("ALTER TABLE ") + quote_identifier(r.table) + QStringLiteral(" RENAME COLUMN ") +
          quote_identifier(r.column) + QStringLiteral(" TO ") + quote_identifier(r.new_name);
    return true;
}

QString rewrite_code(QString s)
{
    static const re nocount(QStringLiteral("\\bSET\\s+NOCOUNT\\s+(?:ON|OFF)\\b"),
                            re::CaseInsensitiveOption);
    static const re identity_var(QStringLiteral("@@IDENTITY\\b"), re::CaseInsensitiveOption);
    static const re dbo(QStringLiteral("(?:\\[dbo\\]|\\bdbo)\\s*\\.\\s*"), re::CaseInsensitiveOption);
    static const re memo(QStringLiteral("\\bMemo\\b"), re::CaseInsensitiveOption);
    static const re datediff(QStringLiteral("\\bDateDiff\\s*\\(\\s*([A-Za-z]+)\\s*,"),
                             re::CaseInsensitiveOption);
    static const re identity_col(
        QStringLiteral("(?:\\[int\\]|\\bint\\b|\\[bigint\\]|\\bbigint\\b)\\s+IDENTITY\\s*\\(\\s*\\d+\\s*,"
                       "\\s*\\d+\\s*\\)"),
        re::CaseInsensitiveOption);
    static const re pk_constraint(
        QStringLiteral(",\\s*CONSTRAINT\\s+(?:\\[[^\\]]*\\]|\\w+)\\s+PRIMARY\\s+KEY\\s+(?:NON)?CLUSTERED\\s*"
                       "\\([^)]*\\)\\s*(?:WITH\\s*\\([^)]*\\))?\\s*(?:ON\\s+\\[?PRIMARY\\]?)?"),
        re::CaseInsensitiveOption);
    static const re filegroup(QStringLiteral("\\)\\s*(?:TEXTIMAGE_)?ON\\s+\\[?PRIMARY\\]?"),
                              re::CaseInsensitiveOption);
    static const re bracket_type(
        QStringLiteral("\\[(int|bigint|smallint|tinyint|bit|nvarchar|varchar|nchar|char|ntext|text|"
                       "datetime|datetime2|date|decimal|numeric|float|real|money)\\]"),
        re::CaseInsensitiveOption);

    // IF NOT EXISTS (SELECT ... FROM sys.indexes ...) CREATE INDEX: SQLite guards it itself.
    static const re guarded_index(
        QStringLiteral("^\\s*IF\\s+NOT\\s+EXISTS\\s*\\(.*?\\bsys\\s*\\.\\s*indexes\\b.*?\\)\\s*"
                       "CREATE\\s+(UNIQUE\\s+)?INDEX\\s+"),
        re::CaseInsensitiveOption | re::DotMatchesEverythingOption);

    // e.g. "IF NOT EXISTS (SELECT ... FROM sys.indexes ...) CREATE UNIQUE INDEX ix" becomes
    // "CREATE UNIQUE INDEX IF NOT EXISTS ix".
    s.replace(guarded_index, QStringLiteral("CREATE \\1INDEX IF NOT EXISTS "));
    s.replace(nocount, QString());
    s.replace(identity_var, QStringLiteral("last_insert_rowid()"));
    s.replace(dbo, QString());
    s.replace(memo, QStringLiteral("TEXT"));
    // DateDiff(day, a, b) becomes DateDiff('day', a, b): the interval reaches the function as a
    // text.
    s.replace(datediff, QStringLiteral("DateDiff('\\1',"));
    // These three rewrites run only when one of these words appears, sparing other statements
    // their patterns.
    if (s.contains(QStringLiteral("IDENTITY"), Qt::CaseInsensitive) ||
        s.contains(QStringLiteral("CONSTRAINT"), Qt::CaseInsensitive) ||
        s.contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)) {
        // "[int] IDENTITY(1,1)" becomes "INTEGER PRIMARY KEY AUTOINCREMENT"; the separate PRIMARY
        // KEY constraint is then removed, as the column now holds the key.
        s.replace(identity_col, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
        s.replace(pk_constraint, QString());
        s.replace(filegroup, QStringLiteral(")"));
    }
    // "[nvarchar](50)" becomes "nvarchar(50)"; only the listed type names lose their brackets.
    s.replace(bracket_type, QStringLiteral("\\1"));
    return s;
}

} // namespace

QStringList translate(const QString& sql)
{
    const masked_sql m(sql);
    QStringList out;
    // Statements end at ';' outside literals, names and comments (masked already).
    const QStringList pieces = m.code.split(u';');
    for (const QString& piece : pieces) {
        if (piece.trimmed().isEmpty())
            continue;
        QString statement;
        if (!rename_column(m, piece, statement))
            statement = m.restore(rewrite_code(m.with_names(piece)));
        // A piece the rewrites leave blank, such as a lone SET NOCOUNT ON, is dropped.
        if (!statement.trimmed().isEmpty())
            out << statement;
    }
    return out;
}

QString with_row_key(const QString& statement, QString& table)
{
    static const re head(QStringLiteral("^\\s*SELECT\\s+\\*"), re::CaseInsensitiveOption);
    table = select_all_table(statement);
    // A schema-qualified table gets no rowid and is reported as none.
    if (table.isEmpty() || table.contains(u'.')) {
        table.clear();
        return statement;
    }
    QString keyed = statement;
    // "SELECT * FROM t WHERE x" becomes "SELECT rowid AS __rowid__, * FROM t WHERE x"; head is
    // anchored, so only the leading star changes.
    keyed.replace(head, QStringLiteral("SELECT rowid AS ") + row_key_column + QStringLiteral(", *"));
    return keyed;
}

QString quote_identifier(const QString& name)
{
    QString s = name;
    // e.g. a"b becomes "a""b".
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

} // namespace ado::sqlite
