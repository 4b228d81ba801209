#pragma once

#include "platform/ado/variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace ado {

enum class isolation_level { read_committed, serializable };

// The rows of one result set, fully fetched. Cells are row-major. When the rows come from one
// table whose rows can be located again, base_table names it and key_cells holds, per row, the
// values of key_names (not among the visible columns when the key is the file database's rowid).
struct result_table {
    std::vector<QString> columns;
    std::vector<variant> cells;
    QString base_table;
    std::vector<QString> key_names;
    std::vector<variant> key_cells;
    long long rows_affected = -1; // of the last statement that returned no rows

    std::size_t row_count() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
};

// What a provider offers the connection. Every call throws database_error on failure.
class session {
public:
    virtual ~session() = default;

    virtual void begin(isolation_level level) = 0;
    // A commit that fails rolls back before it throws: no transaction is left open.
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool in_transaction() const = 0;

    // Runs a statement or a batch with '?' placeholders bound in order. Returns the last result
    // set that has columns, or an empty table (no columns) when no statement returned rows.
    virtual result_table execute(const QString& sql, const std::vector<variant>& params) = 0;

    // Writes the given columns of the row located by key; throws when no row or more than one
    // row was changed.
    virtual void update_row(const QString& table, const std::vector<QString>& key_names,
                            const std::vector<variant>& key_values,
                            const std::vector<QString>& columns,
                            const std::vector<variant>& values) = 0;

    virtual QString provider_name() const = 0;
};

} // namespace ado
