#pragma once

#include <QString>

#include <vector>

namespace ado {

// A statement or batch with each string literal replaced by a marker \x01<n>\x02 and its
// "--" comments dropped, so that the translators' rewrites see code only and never change the
// text inside a literal; restore() puts the literals back.
struct masked_sql {
    QString code;
    std::vector<QString> literals;

    explicit masked_sql(const QString& sql);
    QString restore(const QString& text) const;
};

// A literal's text without its quotes ('' read as ').
QString unquote_literal(const QString& literal);

// A column rename as SQL Server writes it, read from one masked statement:
// exec sp_rename '[dbo.]table.column', 'new_name'[, 'COLUMN'].
struct column_rename {
    QString table, column, new_name;
};
bool read_column_rename(const masked_sql& m, const QString& statement, column_rename& out);

} // namespace ado
