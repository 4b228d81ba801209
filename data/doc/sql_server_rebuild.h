#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ado {
class connection;
}

// SQL Server keeps no way to make a column an identity in place: the table is made again, and
// what the server kept with the old one (its keys and indexes, defaults, CHECK constraints,
// triggers, permissions) is made again from the catalog, in the same transaction, under the
// same names. The catalog rows are read into these records; the statements come from them alone,
// so they can be checked without a server.

struct sql_server_index_column {
    QString name;
    bool descending = false;
    bool included = false; // an INCLUDE column, no key
};

// A primary key, a UNIQUE constraint or an index (clustered or not).
struct sql_server_index {
    QString name;
    bool primary_key = false;
    bool unique_constraint = false;
    bool unique = false;
    bool clustered = false;
    bool disabled = false;
    QString filter; // a filtered index's WHERE, as the catalog keeps it
    std::vector<sql_server_index_column> columns; // keys in key order, then the included
};

struct sql_server_default {
    QString name, column, definition;
};

struct sql_server_check {
    QString name, definition;
    bool disabled = false;
    bool trusted = true; // the stored rows were checked when it was added
};

struct sql_server_trigger {
    QString name, definition; // the whole CREATE TRIGGER text; empty when encrypted
    bool disabled = false;
    bool quoted_identifier = true, ansi_nulls = true; // the settings it was made under
};

// One row of sys.database_permissions on the table or one of its columns.
struct sql_server_permission {
    char state = 'G'; // G grant, W grant with grant option, D deny
    QString permission; // SELECT, INSERT, ...
    QString column; // empty: the whole table
    QString grantee;
};

struct sql_server_table {
    QStringList columns; // every column but id, in their order
    std::vector<sql_server_index> indexes;
    std::vector<sql_server_default> defaults;
    std::vector<sql_server_check> checks;
    std::vector<sql_server_trigger> triggers;
    std::vector<sql_server_permission> permissions;
};

// The rebuild, in the order it runs inside one transaction. IDENTITY_INSERT is on for the copy
// alone: whoever runs it sends identity_insert_off after the copy whether the copy went through
// or not, since a session keeps it on for one table at a time.
struct sql_server_rebuild {
    QString refusal; // non-empty: the table cannot be made again (why), nothing is to run
    QStringList before_copy;
    QString identity_insert_on, copy, identity_insert_off;
    QStringList after_copy; // drop, rename, then every object made again
};

// The statements that make the table `table` (of dbo, a name of the program's own) again with an
// identity id, the stored ids kept, rows without an id of their own given new ones above the
// largest, and every object of `kept` made again under its own name.
sql_server_rebuild sql_server_identity_rebuild(const QString& table, const sql_server_table& kept);

// The statements that make the objects of `kept` again on dbo.`table`: keys and indexes (the
// clustered first), defaults, CHECK constraints, triggers, permissions; the table's name index
// where it had none.
QStringList sql_server_objects_again(const QString& table, const sql_server_table& kept);

// What the catalog keeps with dbo.`table`.
sql_server_table read_sql_server_table(ado::connection& conn, const QString& table);

// Runs the rebuild on conn, inside the caller's transaction; throws database_error.
void rebuild_with_identity_on_sql_server(ado::connection& conn, const QString& table);
