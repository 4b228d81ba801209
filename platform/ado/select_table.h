#pragma once

#include <QString>

namespace ado {

// The table that "SELECT * FROM <table> [WHERE|ORDER BY|GROUP BY ...]" reads, so that its rows
// can be updated by key: "table" or "schema.table", brackets and quotes removed. Empty for any
// other statement, and for a batch of several statements or a UNION, whose rows may come from
// elsewhere. Text inside string literals is never taken for SQL.
QString select_all_table(const QString& statement);

// The table the first "INSERT [OR ...] INTO [schema.]<table>" of a statement or batch writes,
// without its schema, brackets or quotes; empty when it inserts nothing.
QString inserted_table(const QString& statement);

} // namespace ado
