#pragma once

#include <QString>

namespace ado {
class connection;
}

// The tables an older book keeps without a key of their own (projects, categories, units, user
// types, users) get an id that is never given again: on the file database each is rebuilt in
// one transaction with `id INTEGER PRIMARY KEY AUTOINCREMENT`, every row kept byte for byte and
// its rowid becoming its id (a rowid SQLite hands out again after the last row is deleted, and
// VACUUM renumbers); on SQL Server an identity primary key column is added where it is missing.
// A table that has its id already is left as it is, so this runs at every start at no cost and
// an interrupted run completes at the next. result_ok, or the database's text for the first
// table that failed (the others are still tried).
QString give_rows_keys(ado::connection& conn);
