#pragma once

#include "platform/ado/session.h"
#include "platform/ado/variant.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace ado {

class connection;

// A client-side recordset: opening runs the statement and fetches every row. Fields are read
// and written by column name (case-insensitive); update() writes the changed fields of the
// current row with one keyed UPDATE. Reading past EOF or an unknown column throws
// database_error. The connection must outlive the recordset's updates.
class recordset {
public:
    recordset() = default;
    recordset(connection& conn, result_table rows);

    void open(const QString& sql, connection& conn, const std::vector<variant>& params = {});
    void close();
    bool is_open() const { return m_rows != nullptr; }

    bool eof() const;
    bool bof() const { return m_row < 0; }
    void move_next();
    void move_first();
    std::size_t record_count() const;

    int field_count() const;
    QString field_name(int index) const;
    int field_index(QStringView name) const; // -1 when absent

    variant collect(QStringView name) const;
    // The reference stays valid until the recordset moves or is closed.
    const variant& collect_ref(QStringView name) const;
    const variant& collect_at(int index) const;
    void set_collect(QStringView name, const variant& value);
    void update();

private:
    int require_field(QStringView name) const;
    void require_row() const;

    void reset_current();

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
