#pragma once

#include <QString>
#include <QStringList>

// A file table's CREATE TABLE text as SQLite keeps it, cut into its parts as SQLite's parser
// reads them: quotes ('', "", ``, []), comments and nested parentheses are stepped over, so a
// comma or parenthesis inside them cuts nothing. Each part keeps its own bytes.
struct table_declaration {
    bool read = false;  // false: the text holds no list of definitions
    QString head;       // up to the '(' that opens the list, without it
    QStringList parts;  // each column or table constraint as written, blanks and comments kept
    QString tail;       // after the ')' that closes the list (WITHOUT ROWID, STRICT, ...)
};

table_declaration read_table_declaration(const QString& sql);

// A table or column name in double quotes, its own doubled.
QString quoted_identifier(const QString& name);

// The name a column definition declares (its first word, unquoted); empty for a table
// constraint (CONSTRAINT, PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY).
QString declared_column(const QString& part);

// Whether a table constraint is the primary key of `column` alone.
bool primary_key_of(const QString& part, const QString& column);

// The declaration of the table as it is to be while it is built under `name`, with `id` the
// table's own key (INTEGER PRIMARY KEY AUTOINCREMENT): the id the declaration holds takes
// that form in its place, together with any table constraint that made it the primary key,
// or the id comes first when there is none. A primary key another tool gave other columns (a
// column's own, a table constraint, of one column or several) stays a UNIQUE constraint on the
// same columns with its conflict clause, so its values still hold one row each. Every other
// part as written. Empty when the text cannot be read or the table keeps no rowid (WITHOUT
// ROWID: it cannot take such a key). `rowid_alias`, when given, is a column other than id that
// held each row's rowid (another tool's INTEGER PRIMARY KEY, the table having no id): the key
// is put in its place and the column follows, a plain UNIQUE column its tool still writes,
// without NOT NULL (a row that gives it none is filled once stored, by triggers the caller
// makes).
QString declaration_with_key(const table_declaration& declared, const QString& name,
                             const QString& rowid_alias = {});

// A CHECK constraint of a table's declaration, a column's or the table's: its name (CONSTRAINT
// name, unquoted; empty when it has none), its text as written from CHECK to its closing
// parenthesis, and the expression inside.
struct table_check {
    QString name;
    QString text;
    QString expression;
};
QList<table_check> declared_checks(const table_declaration& declared);

// Which of `columns` an expression of the table reads, in their order: a name, bare or quoted,
// that is neither a function's nor a collation's (nor a literal's: 'xm_no' reads nothing).
QStringList columns_read(const QString& expression, const QStringList& columns);

// Whether the table is declared WITHOUT ROWID.
bool without_rowid(const table_declaration& declared);

// The declaration of the table built under `name` with its column `from` named `to`: in the
// column's definition and wherever the table's own constraints and expressions name it (the
// columns a REFERENCES clause names are another table's and stay). Every other byte as written.
// Empty when the text cannot be read.
QString declaration_with_column_renamed(const table_declaration& declared, const QString& name,
                                        const QString& from, const QString& to);

// A stored CREATE INDEX text with its table's column `from` named `to` in its columns and its
// WHERE clause.
QString index_with_column_renamed(const QString& sql, const QString& from, const QString& to);

// The columns a trigger's UPDATE OF lists, unquoted; none when it lists none.
QStringList trigger_update_columns(const QString& sql);

// What a stored CREATE TRIGGER text fires on.
enum class trigger_event { insert, update, remove, unknown };
trigger_event trigger_event_of(const QString& sql);

// Whether a trigger's WHEN clause or body reads `column` of the new row (new.column, any case,
// quoted or not).
bool trigger_reads_new(const QString& sql, const QString& column);

// A stored CREATE TRIGGER text with its table's column `from` named `to` in its UPDATE OF list;
// the body is left as written.
QString trigger_with_column_renamed(const QString& sql, const QString& from, const QString& to);
