#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/variant.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace bench {

// Collects rows for one table and writes them many rows to a statement, with bound values.
class bulk_inserter {
public:
    bulk_inserter(ado::connection& conn, const QString& table, const QStringList& columns);
    bulk_inserter(const bulk_inserter&) = delete;
    bulk_inserter& operator=(const bulk_inserter&) = delete;

    // Appends one row; the values are taken in column order.
    void add(std::vector<ado::variant>& row);
    void flush();
    long long rows_written() const { return m_written; }

private:
    QString statement(int rows) const;

    ado::connection& m_conn;
    QString m_table;
    QStringList m_columns;
    int m_rows_per_statement;
    QString m_full_statement;
    std::vector<ado::variant> m_pending;
    int m_pending_rows = 0;
    long long m_written = 0;
};

} // namespace bench
