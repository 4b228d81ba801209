#pragma once

#include "platform/ado/session.h"
#include "platform/ado/variant.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace ado {

class connection;

// A client-side recordset: opening runs the statement, and what it shows is what the statement
// read. Rows of a large result come from the database in batches as the recordset moves
// forward, and rows it has moved past are let go; before the connection runs anything else the
// rest are fetched. Fields are read and written by column name (case-insensitive); update()
// writes the changed fields of the current row with one keyed UPDATE. Reading past EOF or an unknown column throws
// database_error. The connection must outlive the recordset's updates.
class recordset {
public:
    recordset() = default;
    recordset(connection& conn, result_table rows);
    // A recordset reads forward through its own rows: it is moved, never copied.
    recordset(const recordset&) = delete;
    recordset& operator=(const recordset&) = delete;
    recordset(recordset&&) noexcept = default;
    recordset& operator=(recordset&&) noexcept = default;

    void open(const QString& sql, connection& conn, const std::vector<variant>& params = {});
    void close();
    bool is_open() const { return m_rows != nullptr; }

    bool eof() const;
    bool bof() const { return m_row < 0; }
    void move_next();
    // Back to the first row; refused once rows read through have been let go (see below).
    void move_first();
    // All rows of the result, reading the rest from the database first.
    std::size_t record_count() const;

    int field_count() const;
    QString field_name(int index) const;
    int field_index(QStringView name) const; // -1 when absent

    variant collect(QStringView name) const;
    // The reference stays valid until the recordset moves or is closed.
    const variant& collect_ref(QStringView name) const;
    const variant& collect_at(int index) const;
    // The current row's cell as stored, for a loader that takes its value without a variant.
    // Valid until the recordset moves or is closed.
    stored_cell cell_at(int index) const;
    void set_collect(QStringView name, const variant& value);
    void update();
    // The current row's key, which connection::open_row finds it by again: the file database's
    // rowid, or the value of the table's one-column primary key. Throws when the result has
    // none (not a "SELECT * FROM <table>", or a table without such a key).
    variant row_key() const;
    // Whether the rows have such a key.
    bool has_row_key() const;
    // Deletes the current row by its key (ADO's Delete); throws when no row was deleted. The
    // recordset still shows the row.
    void delete_current();

private:
    int require_field(QStringView name) const;
    void require_row() const;

    void reset_current();
    // The base table's key cells of the current row; throws when the result has none.
    std::vector<variant> current_keys() const;
    std::size_t held_index(int column) const; // of the current row's cell

    connection* m_conn = nullptr;
    std::shared_ptr<result_table> m_rows;
    // The current row's cells as variants, made when first read.
    mutable std::vector<variant> m_current;
    mutable std::vector<char> m_decoded;
    long long m_row = 0;
    mutable int m_hint = 0;
    std::vector<int> m_dirty;
};

// A command on a connection: a text with '?' placeholders and its bound values.
class command {
public:
    explicit command(connection& conn) : m_conn(&conn) {}
    void set_active_connection(connection& conn) { m_conn = &conn; }
    recordset execute(const QString& sql, const std::vector<variant>& params = {});

private:
    connection* m_conn;
};

} // namespace ado
