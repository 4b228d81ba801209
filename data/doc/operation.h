#pragma once

#include "data/records/row_key.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QString>

#include <cstdint>
#include <vector>

// What one data operation works with: the connection and the SQL dialect it was started in.
// Every call throws ado::database_error; the frame of ClarquentDoc catches it. Values always
// travel as bound parameters ('?' in the texts).
class operation {
public:
    using params = std::vector<ado::variant>;

    operation(ado::connection& conn, int sql_server_dialect)
        : m_conn(conn), m_sql_server(sql_server_dialect != 0) {}

    bool sql_server() const { return m_sql_server; }
    // The text of the current dialect.
    const QString& pick(const QString& sql_server_text, const QString& file_text) const
    {
        return m_sql_server ? sql_server_text : file_text;
    }

    // Opens a statement as an updatable recordset (EOF at once means no such row).
    ado::recordset open(const QString& sql, const params& values = {});
    // Runs an INSERT, DELETE or other statement; returns what it returned, if anything.
    ado::recordset execute(const QString& sql, const params& values = {});

    // Identity insert: runs the SQL Server batch (one text that inserts and selects
    // @@IDENTITY AS 'id') or, on the file database, the INSERT and then " SELECT @@IDENTITY AS id ";
    // stores the new identity into new_id and opens the new row with reread_sql (one '?', the
    // identity) into row. Returns result_ok, text_no_identity or text_reread_failed.
    QString insert_identity(const QString& sql_server_batch, const QString& file_insert,
                            const params& values, const QString& reread_sql, std::int64_t& new_id,
                            ado::recordset& row);

    // Plain insert of a named row: refuses with refusal_text when a row of `table` is listed
    // under the name (holds_name), else runs insert_sql. Returns result_ok or refusal_text.
    QString insert_unique(QStringView table, const QString& name, const QString& refusal_text,
                          const QString& insert_sql, const params& values);

    // Whether a row of `table` is listed under `name`: its name as stored may have blanks at
    // its ends that `name` has not (same_listed_name). These tables hold a few hundred names at
    // most, read only when the database finds none equal, and no SQL trims the way the readers
    // do.
    bool holds_name(QStringView table, const QString& name);
    // Whether a row of `table` other than the one whose `key` column holds `id` is listed under
    // `name`: a rename's check, in which a row is never taken by itself.
    bool holds_name(QStringView table, const QString& name, QStringView key, std::int64_t id);
    // The row of `table` a list read with the key `key` (its id where the table has one, else
    // on the file database its rowid: row_key_of in record_rows.h), updatable and deletable;
    // EOF when no row has that key any more. A name never stands for a row: stored names may
    // be twins, or not read back as stored. Keys are 64-bit in every dialect.
    ado::recordset open_row(QStringView table, std::int64_t key);
    // The key of the row the last insert on this connection added.
    std::int64_t last_insert_key();

private:
    ado::connection& m_conn;
    bool m_sql_server;
};
