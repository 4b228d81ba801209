/*
 * Fills one table through multi-row INSERT statements with positional placeholders. The
 * constructor sets how many rows fit one statement and builds that full statement once. add moves
 * each row's values into one flat pending vector and writes a full batch as soon as it completes.
 * The caller must call flush once more at the end to write the rest.
 */
#include "bench/bulk_inserter.h"

#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <algorithm>

namespace bench {

namespace {
// Well below SQLite's limit on bound values in one statement; psqlODBC loses its way in the
// description of many thousand parameters.
int max_values_per_statement(const ado::connection& conn)
{
    return conn.provider_name() == u"PostgreSQL" ? 1000 : 8000;
}
} // namespace

// Rows per statement is the value cap divided by the column count, and never fewer than one: with
// 13 columns that is 8000 / 13 = 615 rows under SQLite and 1000 / 13 = 76 under PostgreSQL.
bulk_inserter::bulk_inserter(ado::connection& conn, const QString& table, const QStringList& columns)
    : m_conn(conn), m_table(table), m_columns(columns),
      m_rows_per_statement(std::max(1, max_values_per_statement(conn) / int(columns.size())))
{
    m_full_statement = statement(m_rows_per_statement);
    m_pending.reserve(std::size_t(m_rows_per_statement) * std::size_t(columns.size()));
}

QString bulk_inserter::statement(int rows) const
{
    QString one_row = QStringLiteral("(?");
    for (qsizetype i = 1; i < m_columns.size(); ++i)
        one_row += QStringLiteral(",?");
    one_row += u')';
    QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                  m_columns.join(u',') + QStringLiteral(") VALUES ");
    for (int r = 0; r < rows; ++r) {
        if (r)
            sql += u',';
        sql += one_row;
    }
    return sql;
}

// A row of the wrong width throws before any value is taken. The values are moved out and the
// vector is left empty, so the caller can refill the same vector for its next row.
void bulk_inserter::add(std::vector<ado::variant>& row)
{
    if (row.size() != std::size_t(m_columns.size()))
        throw ado::database_error(QStringLiteral("bulk_inserter"),
                                  QStringLiteral("A row for %1 has %2 values for %3 columns.")
                                      .arg(m_table)
                                      .arg(row.size())
                                      .arg(m_columns.size()));
    for (ado::variant& v : row)
        m_pending.push_back(std::move(v));
    row.clear();
    if (++m_pending_rows == m_rows_per_statement)
        flush();
}

void bulk_inserter::flush()
{
    if (m_pending_rows == 0)
        return;
    // Only the last, partial batch needs a statement of its own; full batches reuse the one built
    // in the constructor.
    const QString sql =
        m_pending_rows == m_rows_per_statement ? m_full_statement : statement(m_pending_rows);
    m_conn.execute(sql, m_pending);
    m_written += m_pending_rows;
    m_pending.clear();
    m_pending_rows = 0;
}

} // namespace bench
