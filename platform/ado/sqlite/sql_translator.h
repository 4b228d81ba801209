#pragma once

#include <QString>
#include <QStringList>

namespace ado::sqlite {

// Turns a statement or batch written for SQL Server (or for the file database's own dialect)
// into the statements SQLite runs, in order: SET NOCOUNT is dropped, @@IDENTITY becomes
// last_insert_rowid(), dbo. prefixes go, Memo becomes TEXT, an unquoted DateDiff interval is
// quoted, sp_rename of a column becomes ALTER TABLE ... RENAME COLUMN, and a T-SQL CREATE TABLE
// loses its IDENTITY, constraint storage options and filegroups. Text inside string literals is
// never changed. Empty statements are dropped.
QStringList translate(const QString& sql);

// "SELECT * FROM <table> ..." gains the row key as a first column named __rowid__, so that the
// rows can be updated; table receives the table name. Other statements come back unchanged and
// table is emptied.
QString with_row_key(const QString& statement, QString& table);

// A table or column name as SQLite reads it whatever it holds: in double quotes, its own doubled.
QString quote_identifier(const QString& name);

inline const QString row_key_column = QStringLiteral("__rowid__");

} // namespace ado::sqlite
