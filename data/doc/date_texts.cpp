#include "data/doc/date_texts.h"

#include "data/doc/result_text.h"
#include "data/doc/table_declaration.h"
#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The file database's own form as a GLOB pattern. A text that matches it and that the reader
// accepts is already in the form; one that matches and is refused stays anyway.
const QString own_form = QStringLiteral(
    "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'");

const QString text_not_rewritten = QStringLiteral(
    "以下日期列中其他格式的日期没有改写成标准格式，按日期查询时会查不到这些记录：");

// Rows rewritten by one statement at most (well inside SQLite's limit of bound values).
constexpr std::size_t rows_a_statement = 500;

struct date_column {
    QString table;
    QString column;
};

// The columns the provider reads as dates: those whose declared type contains DATE. Throws
// where there is no file-database catalogue.
std::vector<date_column> date_columns(ado::connection& conn)
{
    std::vector<date_column> out;
    ado::recordset rs = conn.execute(QStringLiteral(
        "SELECT m.name AS t, p.name AS c FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
        "WHERE m.type = 'table' AND instr(upper(p.type), 'DATE') > 0"));
    for (; !rs.eof(); rs.move_next())
        out.push_back({rs.collect(u"t").text_payload(), rs.collect(u"c").text_payload()});
    return out;
}

// From a table, the rows whose date column holds a text not in the own form.
QString other_forms(const date_column& c)
{
    return QStringLiteral(" FROM %1 WHERE typeof(%2) = 'text' AND %2 NOT GLOB %3")
        .arg(quoted_identifier(c.table), quoted_identifier(c.column), own_form);
}

void rewrite_column(ado::connection& conn, const date_column& c)
{
    // Rows grouped by the moment their text reads as, so one statement rewrites many.
    std::map<double, std::vector<ado::variant>> rows_by_moment;
    {
        // The provider reads a date column's text with the reader: a text it refuses comes as a
        // text and is left out.
        ado::recordset rs = conn.execute(
            QStringLiteral("SELECT rowid AS k, %1 AS v").arg(quoted_identifier(c.column)) + other_forms(c));
        for (; !rs.eof(); rs.move_next()) {
            const ado::variant v = rs.collect(u"v");
            if (v.type() == ado::VT_DATE)
                rows_by_moment[v.date_payload().day_number()].push_back(rs.collect(u"k"));
        }
    }
    for (const auto& [moment, rows] : rows_by_moment) {
        for (std::size_t first = 0; first < rows.size(); first += rows_a_statement) {
            const std::size_t n = std::min(rows_a_statement, rows.size() - first);
            // Bound as a date, which the provider writes in the own form.
            std::vector<ado::variant> values{ado::variant(ado::ole_date(moment))};
            values.insert(values.end(), rows.begin() + std::ptrdiff_t(first),
                          rows.begin() + std::ptrdiff_t(first + n));
            QStringList marks(qsizetype(n), QStringLiteral("?"));
            conn.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid IN (%3)")
                             .arg(quoted_identifier(c.table), quoted_identifier(c.column), marks.join(u',')),
                         values);
        }
    }
}

// A partial index of the rows in other forms: an ordinary book keeps it empty, so the check at
// every start reads nothing, and the writes of another tool are indexed as they happen. Building
// it scans the column once.
void index_other_forms(ado::connection& conn, const date_column& c)
{
    const QString name = QStringLiteral("ix_%1_%2_other_form").arg(c.table, c.column);
    conn.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE typeof(%3) = 'text' "
                                "AND %3 NOT GLOB %4")
                     .arg(quoted_identifier(name), quoted_identifier(c.table), quoted_identifier(c.column), own_form));
}

} // namespace

QString rewrite_date_texts(ado::connection& conn, int sql_server_dialect)
{
    if (sql_server_dialect)
        return result_ok;
    std::vector<date_column> columns;
    try {
        columns = date_columns(conn);
    } catch (const ado::database_error& e) {
        return text_not_rewritten + QStringLiteral("\n") + e.description();
    }
    QStringList failed;
    for (const date_column& c : columns) {
        try {
            index_other_forms(conn, c);
            const QString first_other =
                QStringLiteral("SELECT 1 AS x") + other_forms(c) + QStringLiteral(" LIMIT 1");
            if (conn.execute(first_other).eof())
                continue;
            conn.begin_trans();
            rewrite_column(conn, c);
            conn.commit_trans();
        } catch (const ado::database_error& e) {
            failed << c.table + u'.' + c.column + QStringLiteral("：") + e.description();
            try {
                if (conn.in_transaction())
                    conn.rollback_trans();
            } catch (const ado::database_error&) {
                // The connection is gone: the transaction with it.
            }
        }
    }
    if (failed.isEmpty())
        return result_ok;
    return text_not_rewritten + QStringLiteral("\n") + failed.join(u'\n');
}
