#pragma once

#include <QString>

#include <vector>

namespace ado {

// A statement or batch with each string literal, [bracketed] and "quoted" name replaced by a
// marker \x01<n>\x02 and its "--" and /* */ comments dropped, so that a ';' or '?' inside any
// of them ends no statement and counts as no parameter marker, and the translators' rewrites
// never change the text inside a literal. with_names() puts the names back into a statement
// for the rewrites that read them; restore() puts back whatever is masked still.
struct masked_sql {
    QString code;
    std::vector<QString> literals; // each as it stands in the text, quotes or brackets included

    explicit masked_sql(const QString& sql);
    QString with_names(const QString& text) const;
    QString restore(const QString& text) const;

private:
    QString put_back(const QString& text, bool names_only) const;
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
