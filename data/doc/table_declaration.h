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

// The name a column definition declares (its first word, unquoted); empty for a table
// constraint (CONSTRAINT, PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY).
QString declared_column(const QString& part);

// Whether a table constraint is the primary key of `column` alone.
bool primary_key_of(const QString& part, const QString& column);

// The declaration of the table as it is to be while it is built under `name`, with `id` the
// table's own key (INTEGER PRIMARY KEY AUTOINCREMENT): the id the declaration holds takes
// that form in its place, together with any table constraint that made it the primary key,
// or the id comes first when there is none. Every other part as written. Empty when the text
// cannot be read.
QString declaration_with_key(const table_declaration& declared, const QString& name);
