#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ado {
class connection;
class database_error;
}

// Changes the shape of a file-database table the one way that keeps every other object of the
// book working, SQLite's documented order: the table as it is to be is made under another name
// and filled from the old one, the old one dropped and the new one renamed to the old name
// (with legacy_alter_table on, so no view, trigger or REFERENCES clause naming the table is
// rewritten or checked while the name is free), then the table's own indexes and triggers are
// made again from their stored declarations, each whole, and the highest key an AUTOINCREMENT
// table gave stays given. All in one transaction, with foreign keys off around it. Every view,
// trigger and reference of the book is read before and after (file_objects_check.h): one that
// worked before and no longer does undoes the change, and the error names each such object,
// why, and what its owner can change, in words. Throws ado::database_error and leaves the book
// as it was.
//
// make: given the stored CREATE TABLE text and the name to build under, the statements that
// create the new table and fill it from the old one (which keeps its own name meanwhile).
//
// renumbers: the change gives some rows other ids, so a view reading them reads other rows by
// intent; only how many rows each view reads is compared.
//
// then: statements run once the table is back under its name with its own indexes and triggers
// (the program's own triggers the new shape needs), inside the same transaction and before the
// check.
using file_table_build = std::function<QStringList(const QString& declared, const QString& building)>;
void change_file_table(ado::connection& conn, const QString& table, const file_table_build& make,
                       bool renumbers = false, const QStringList& then = {});

// The column `from` of the table named `to`, by the same rebuild: its rows keep their rowids
// and values, the table's own constraints and indexes name the column by its new name, and
// no other object of the book is rewritten or checked but as change_file_table checks them (a
// view another tool left broken stays as it was).
void rename_file_column(ado::connection& conn, const QString& table, const QString& from, const QString& to);

// Foreign keys off on a file book for as long as it lives, as they were after it. The pragma
// does nothing inside a transaction, so it is made before the change begins.
class file_foreign_keys_off {
public:
    explicit file_foreign_keys_off(ado::connection& conn);
    ~file_foreign_keys_off();
    file_foreign_keys_off(const file_foreign_keys_off&) = delete;
    file_foreign_keys_off& operator=(const file_foreign_keys_off&) = delete;

private:
    ado::connection& m_conn;
    bool m_were_on;
};

// The table's CREATE TABLE text as the book keeps it; empty when there is no such table.
QString stored_declaration(ado::connection& conn, const QString& table);

// The table's columns in their order (none when there is no such table), and the one that holds
// each row's rowid: the sole primary key column when it is declared INTEGER, else none.
struct file_table_columns {
    QStringList names;
    QString integer_key;
};
file_table_columns read_file_table_columns(ado::connection& conn, const QString& table);

// The database's reason without the statement the provider quotes after it.
QString reason_without_statement(const ado::database_error& e);

// Why a change of the table failed, as a user reads it: reason_without_statement, the name the
// table was being built under said as the table's, and a change the user stopped said so.
QString change_failure_reason(const QString& table, const ado::database_error& e);
