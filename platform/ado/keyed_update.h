#pragma once

#include <QString>

#include <vector>

namespace ado {

// "UPDATE <table> SET c1=?,c2=? WHERE k1=? AND k2=?" from names already quoted (or, for a key,
// any expression that locates the row). The values bind in that order: columns, then keys.
QString keyed_update_sql(const QString& table, const std::vector<QString>& columns,
                         const std::vector<QString>& keys);

// "DELETE FROM <table> WHERE k1=? AND k2=?", alike.
QString keyed_delete_sql(const QString& table, const std::vector<QString>& keys);

} // namespace ado
