#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace ado {
class connection;
}

// Whether every view, trigger and reference of a file book works, so that a change of a table's
// shape can tell what it would break in another tool's SQL. A view works when a SELECT of it
// compiles, and a view that reads the table being changed (itself or through other views) is
// read whole too, its columns and rows kept to be compared after the change: a view that still
// compiles may read other rows (a NATURAL JOIN or USING that now joins on the new id too). A
// view whose answer a second read before the change gives otherwise (random(), the clock) is
// compared by what two reads gave alike: its columns and how many rows. A trigger works when the INSERT, UPDATE and DELETE of its table or view compile with it the only
// trigger there (EXPLAIN: prepared, never run), the UPDATE setting exactly the columns its
// UPDATE OF lists, where it lists some; a reference by the columns it points at (a REFERENCES
// clause without columns points at the parent's primary key) and by what PRAGMA
// foreign_key_check finds in its table.
struct file_objects {
    struct view_state {
        std::optional<QString> error; // what reading it says, nothing when it reads
        QString sql;
        QStringList columns;
        QString rows; // the temporary table its rows are kept in; empty when not kept
        // What a second read of the kept rows gave alike, and so what is compared after the
        // change: the rows, or (random(), the clock) how many, or not even that.
        enum class alike { rows, count, columns };
        alike kept_alike = alike::rows;
    };
    struct trigger_state {
        QString table;
        QStringList update_of; // the columns its UPDATE OF lists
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

    std::map<QString, view_state> views;
    std::map<QString, trigger_state> triggers;
    std::map<std::pair<QString, int>, reference> references; // (table, id)
    std::map<QString, references_check> checks;
};

// Takes the book's objects as they are, inside the caller's transaction; it changes nothing of
// the book (each trigger is compiled alone inside a savepoint that is rolled back). The rows of
// the views that read `changing` are kept in temporary tables, which objects_broken lets go
// (or the caller's rollback).
file_objects read_file_objects(ado::connection& conn, const QString& changing = {});

// What worked in `before` and does not in `after` (a reference the change mended is no break),
// each in the program's words: which object, why, what its owner can change. A view whose rows
// `before` kept must give the same columns (others added, as the new id) and the same rows (as
// many rows where the change `renumbers` some of the table's ids by intent, or where two reads
// before gave other rows; only the columns where they gave other counts). `conn` is the book
// as `after` read it, `changed` the table whose shape changed. Empty when nothing broke.
QStringList objects_broken(ado::connection& conn, const file_objects& before, const file_objects& after,
                           const QString& changed, bool renumbers = false);
