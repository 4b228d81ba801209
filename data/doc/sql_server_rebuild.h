#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ado {
class connection;
}

// SQL Server keeps no way to make a column an identity in place: the table is made again, and
// what the server kept with the old one is made again from the catalog, in the same transaction,
// under the same names: the columns in their order (id where it stood, last where there was
// none) and which are sparse or the ROWGUIDCOL, keys and indexes, defaults (constraints, and
// defaults and rules bound to a column), CHECK constraints, triggers (with their first and last
// order), permissions, the foreign keys the table holds and those other tables hold to it
// (their actions, trust and enabled state), and every view and function that reads the table
// refreshed. The catalog rows are read into these records; the statements come from them
// alone, so they can be checked without a server.

struct sql_server_column {
    QString name;
    QString type; // TYPE_NAME of its system type: int, nvarchar, timestamp, ...
    int scale = 0;
    bool identity = false;
    bool computed = false;
    bool sparse = false;
    bool filestream = false;
    bool column_set = false; // the XML column a table's sparse columns are read through
    bool rowguidcol = false;
    bool generated_always = false; // a period column (GENERATED ALWAYS AS ROW START or END)
};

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
    QString other_kind = {}; // the catalog's type_desc of a kind the rebuild cannot make (XML, SPATIAL, ...)
};

struct sql_server_default {
    QString name, column, definition;
};

struct sql_server_check {
    QString name, definition;
    bool disabled = false;
    bool trusted = true; // the stored rows were checked when it was added
    bool not_for_replication = false;
    QString column = {}; // a column-level CHECK's column; empty: table-level
};

// A default or a rule made on its own (CREATE DEFAULT, CREATE RULE) and bound to a column with
// sp_bindefault or sp_bindrule: it outlives the table and is bound to the new one.
struct sql_server_bound {
    QString column;
    QString schema, name; // the default's or the rule's
    bool rule = false;
};

// How a module runs and who vouches for it: what making it again or refreshing it would lose
// or needs. The catalog's EXECUTE AS OWNER and CALLER name no user.
struct sql_server_module_context {
    bool has_signature = false; // signed or countersigned (sys.crypt_properties)
    QString runs_as = {};       // the user of its EXECUTE AS (a user's name, or SELF's maker); empty: none
    bool may_impersonate = true; // this login holds IMPERSONATE on that user
};

struct sql_server_trigger {
    QString name, definition; // the whole CREATE TRIGGER text; empty when encrypted
    bool disabled = false;
    bool quoted_identifier = true, ansi_nulls = true; // the settings it was made under
    QStringList first = {}, last = {}; // the statements (INSERT, ...) it fires first or last for
    sql_server_module_context context = {};
};

// One row of sys.database_permissions on the table or one of its columns.
struct sql_server_permission {
    char state = 'G'; // G grant, W grant with grant option, D deny
    QString permission; // SELECT, INSERT, ...
    QString column; // empty: the whole table
    QString grantee;
};

// A foreign key: the table that holds it, the one it refers to (each with its schema), its
// columns in order, and the catalog's words for its actions (NO_ACTION, CASCADE, SET_NULL,
// SET_DEFAULT).
struct sql_server_foreign_key {
    QString name;
    QString schema, table;
    QString referenced_schema, referenced_table;
    QStringList columns, referenced_columns;
    QString on_delete = QStringLiteral("NO_ACTION"), on_update = QStringLiteral("NO_ACTION");
    bool disabled = false;
    bool trusted = true;
    bool not_for_replication = false;
};

// A view or another module, by schema and name.
struct sql_server_object {
    QString schema, name;
    bool may_alter = true; // this login holds ALTER on it, which refreshing it takes
    sql_server_module_context context = {};
};

struct sql_server_table {
    std::vector<sql_server_column> columns; // every column in its order, id among them
    std::vector<sql_server_index> indexes;
    std::vector<sql_server_default> defaults;
    std::vector<sql_server_bound> bound;
    std::vector<sql_server_check> checks;
    std::vector<sql_server_trigger> triggers;
    std::vector<sql_server_permission> permissions;
    std::vector<sql_server_foreign_key> foreign_keys; // those the table holds, to itself too
    std::vector<sql_server_foreign_key> referencing;  // those other tables hold to it
    std::vector<sql_server_object> views;             // views that name it
    std::vector<sql_server_object> functions;         // functions that read it
    std::vector<sql_server_object> schema_bound;      // objects bound to its shape (SCHEMABINDING)
    QString fulltext_key;   // the unique index its full-text index is keyed by; empty: none
    bool change_tracking = false;
    int temporal_type = 0; // 1: the history table of a system-versioned table; 2: system-versioned
    bool memory_optimized = false;
    QString login_user = {}; // the database user this login works as (USER_NAME())
};

// The rebuild, in the order it runs inside one transaction. IDENTITY_INSERT is on for the copy
// alone: whoever runs it sends identity_insert_off after the copy whether the copy went through
// or not, since a session keeps it on for one table at a time. A table that had no id gets new
// keys from the identity, so it copies without IDENTITY_INSERT (both texts empty).
struct sql_server_rebuild {
    QString refusal; // non-empty: the table cannot be made again (why, in words), nothing is to run
    QString count_fresh; // a SELECT of one row, n: how many rows take new keys; empty: none do
    QStringList before_copy;
    QString identity_insert_on, copy, identity_insert_off;
    QStringList after_copy; // drop, rename, then every object made again, views refreshed
};

// The statements that make the table `table` (of dbo, a name of the program's own) again with an
// identity id that is its primary key: the stored ids kept, rows without an id of their own given
// new ones above the largest (their former ids kept in replaced_row_keys), and every object of
// `kept` made again under its own name.
sql_server_rebuild sql_server_identity_rebuild(const QString& table, const sql_server_table& kept);

// The statements that make the objects of `kept` again on dbo.`table`: keys and indexes (the
// clustered first; a primary key on other columns than id becomes a UNIQUE constraint under its
// name and id the primary key, NONCLUSTERED where a clustered index is kept), defaults, bound
// defaults and rules, CHECK constraints, triggers and their order, permissions, foreign keys
// both ways; the table's name index where it had none; then every view and function that reads
// the table refreshed.
QStringList sql_server_objects_again(const QString& table, const sql_server_table& kept);

// What the catalog keeps with dbo.`table`.
sql_server_table read_sql_server_table(ado::connection& conn, const QString& table);

// Runs the rebuild on conn, inside the caller's transaction; throws database_error. Returns how
// many rows took new keys.
std::int64_t rebuild_with_identity_on_sql_server(ado::connection& conn, const QString& table);
