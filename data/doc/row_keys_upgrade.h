#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ado {
class connection;
}

// Rows of one table whose id another tool wrote could not stay their key (a text, a number an
// earlier row holds, none) and were given new keys.
struct replaced_keys {
    QString table; // as the book names it
    std::int64_t rows = 0;
};

// What giving the keys came to.
struct row_keys_outcome {
    // Empty, or the message naming each table left as it was and why.
    QString told;
    // False when a table is left without any id, or a server table without its key, or one of
    // the program's file tables is kept WITHOUT ROWID (its rows are listed and changed by rowid):
    // its list, its changes and the sign-in cannot work with it, so the book cannot be worked
    // with until it has one.
    bool usable = true;
    // The tables whose rows got new keys, in the order they were given.
    std::vector<replaced_keys> replaced;
    // The tables that gained the id column (on the file and SQL Server), in their order: another
    // tool's INSERT without column names into one of them no longer fits its columns.
    QStringList gained_id;
};

// Where each replaced id is kept: a row of this table, with the table's name (table_name), the
// row's new key (id) and the value it held before (old_id, as stored; a server keeps it as text).
inline constexpr const char* replaced_keys_table = "replaced_row_keys";

// What the start tells of rows given new keys: each table by the name its screen shows, how many
// rows, and where their former ids are kept.
QString replaced_keys_text(const std::vector<replaced_keys>& replaced);

// What the start tells once the keys are given: the rows given new keys (replaced_keys_text) and
// each table that gained the id column, by its screen's name and its own, since a tool adding
// rows to it must name their columns. Empty when there is neither.
QString row_keys_report(const row_keys_outcome& outcome);

// The tables an older book keeps without a key of their own (projects, categories, units, user
// types, users) get an id that is never given again. On the file database each is rebuilt in
// SQLite's documented order (change_file_table) with `id INTEGER PRIMARY KEY AUTOINCREMENT`,
// every row kept byte for byte: its rowid becomes its id; an id column another tool made that
// is no such key becomes it in its place, each row keeping an id it holds alone and the others
// new keys above every stored one, their former ids kept in replaced_keys_table. On a server a
// table is keyed when its id is an identity and its one-column primary key; the rest is mended
// (SQL Server: in one transaction per table; PostgreSQL: inside the caller's transaction, which
// must be open, each table in a savepoint of it): the id added where missing; an id that is no
// identity becomes one where it stands (PostgreSQL: in place, a value of another type such as a
// text taking a new key as on the file; SQL Server: the table made again,
// sql_server_rebuild.h), rows without an id of their own given new keys, their former ids kept;
// a primary key another tool gave other columns kept as a UNIQUE constraint and id made the
// key. A table that has its key
// already is left as it is, so this runs at every start at no cost and an interrupted run
// completes at the next. A table that cannot be given its key is left as it was and the others
// are still tried; a server table left unkeyed makes the outcome unusable, since a server finds
// a row by the primary key alone. On PostgreSQL a statement that waited out its lock timeout for
// a table another client holds (database_error::lock_wait_ended) is thrown, never told as a
// table left as it was.
row_keys_outcome give_rows_keys(ado::connection& conn);

// The tables of those that are there without any id column (an upgrade that stopped before it gave
// them theirs): their lists and the sign-in cannot read them.
QStringList tables_without_id(ado::connection& conn);

// Whether the book has the table (column empty) or that column of it; names come from the
// program, never from outside. On PostgreSQL the catalogue answers, without a lock on the table:
// a SELECT from a table another client holds locked waits out the lock timeout and fails, which
// says nothing of the table. A failure of the catalogue's query is thrown, never read as absence.
// Elsewhere a SELECT of it that fails reads as absence.
bool schema_has(ado::connection& conn, const QString& table, const QString& column = {});
