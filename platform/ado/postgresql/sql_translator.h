#pragma once

#include <QString>

#include <vector>

namespace ado::postgresql {

// One statement of a translated batch and how many of the batch's bound values it takes (its
// '?' markers, in order).
struct statement {
    QString text;
    int markers = 0;
    bool operator==(const statement&) const = default;
};

// Turns a statement or batch written for SQL Server into the statements PostgreSQL runs, in
// order: SET NOCOUNT is dropped, @@IDENTITY becomes lastval() (the identity the session drew
// last), dbo. prefixes and N before a literal go, brackets become plain (or double-quoted)
// names, a literal alias becomes a quoted name, the DateDiff interval is quoted (the schema's
// datediff serves it, as getdate() and LEN), ISNULL becomes COALESCE, LIKE becomes ILIKE under the
// database's collation (every letter, full-width and accented ones too, matches in either case,
// as on the file), TOP n becomes LIMIT n,
// sp_rename of a column becomes ALTER TABLE ... RENAME COLUMN, an index guarded by sys.indexes
// becomes CREATE INDEX IF NOT EXISTS, and in CREATE and ALTER TABLE the T-SQL types, IDENTITY,
// clustered keys, their options and filegroups take PostgreSQL's forms. Text inside string
// literals is never changed. Empty statements are dropped.
std::vector<statement> translate(const QString& sql);

} // namespace ado::postgresql
