#pragma once

#include <QString>

namespace ado {

// Whether a statement or batch may change what a table is (its columns, keys or name): one with
// a CREATE, ALTER or DROP (also under an IF), an sp_rename, or a SELECT ... INTO, which makes a
// table. Text inside literals, quoted names and comments is never taken for SQL.
bool changes_schema(const QString& sql);

} // namespace ado
