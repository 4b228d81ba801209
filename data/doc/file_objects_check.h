#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace ado {
class connection;
}

// Whether every view, trigger and reference of a file book works, read without running any of
// them, so that a change of a table's shape can tell what it would break in another tool's SQL.
// A view works when a SELECT of it compiles; a trigger when the INSERT, UPDATE and DELETE of its
// table or view compile with it the only trigger there (EXPLAIN: prepared, never run); a
// reference by the columns it points at (a REFERENCES clause without columns points at the
// parent's primary key) and by what PRAGMA foreign_key_check finds in its table.
struct file_objects {
    struct trigger_state {
        QString table;
        // What compiling the table's INSERT, UPDATE and DELETE says: nothing when it compiled.
        std::optional<QString> insert, update, remove;
    };
    struct reference {
        QString child;
        QString parent;
        QStringList from;
        QStringList to;   // as written; empty when the clause names none
        QStringList aims; // the parent's columns it points at (its key's when written without)
    };
    // Per table that references others: the rows breaking each of its references (by id), or
    // the error the check stops with (a reference no unique index holds).
    struct references_check {
        std::map<int, std::int64_t> breaking;
        std::optional<QString> error;
    };

    std::map<QString, std::optional<QString>> views; // name: what reading it says, nothing when it reads
    std::map<QString, trigger_state> triggers;
    std::map<std::pair<QString, int>, reference> references; // (table, id)
    std::map<QString, references_check> checks;
};

// Takes the book's objects as they are, inside the caller's transaction; it changes nothing
// (each trigger is compiled alone inside a savepoint that is rolled back).
file_objects read_file_objects(ado::connection& conn);

// What worked in `before` and does not in `after` (a reference the change mended is no break),
// each in the program's words: which object, why, what its owner can change. `conn` is the book
// as `after` read it, `changed` the table whose shape changed. Empty when nothing broke.
QStringList objects_broken(ado::connection& conn, const file_objects& before, const file_objects& after,
                           const QString& changed);
