/*
 * Moves forward through a result_table shared by every copy of a recordset, whose rows are held in
 * memory and, when the result has a cursor, read in batches as the position passes the rows held.
 * m_row counts rows from the start of the whole result and first_row marks where the held batch
 * begins, so held_index maps a position and column to a cell. Reads go through a per-row cache,
 * m_current with its m_decoded flags, which each move or fetch clears. set_collect writes through
 * to the cell and lists the column in m_dirty, which update sends to the session by the row's key
 * and each move discards.
 */
#include "platform/ado/recordset.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"

#include <algorithm>
#include <cstring>

namespace ado {
namespace {

const QString source_name = QStringLiteral("ADODB.Recordset");

bool same_name(const QString& a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // Code names columns as the table spells them, so the exact comparison almost always decides.
    if (std::memcmp(a.utf16(), b.utf16(), std::size_t(b.size()) * sizeof(char16_t)) == 0)
        return true;
    // Names that differ only in letter case also match, so "ID" finds a column spelled "Id".
    return QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace {
// Rows eof asks the cursor for whenever the position passes the rows held.
constexpr std::size_t batch_rows = 256;
} // namespace

// attach is given the table now owned by the shared pointer, not the argument it was moved from.
recordset::recordset(connection& conn, result_table rows)
    : m_conn(&conn), m_rows(std::make_shared<result_table>(std::move(rows)))
{
    if (m_rows->cursor)
        m_rows->cursor->attach(m_rows.get());
    reset_current();
}

// Rows are laid out one after another, all columns of a row together: with 4 columns, first_row
// 256 and m_row 258, column 1 is cell 9. m_row must not be below first_row.
std::size_t recordset::held_index(int column) const
{
    return std::size_t(m_row - (long long)m_rows->first_row) * m_rows->columns.size() +
           std::size_t(column);
}

void recordset::reset_current()
{
    // A closed recordset gets empty caches.
    const std::size_t n = m_rows ? m_rows->columns.size() : 0;
    m_current.assign(n, variant());
    m_decoded.assign(n, 0);
}

void recordset::open(const QString& sql, connection& conn, const std::vector<variant>& params)
{
    // This recordset's share of the old rows is let go before the new statement runs.
    close();
    *this = conn.execute(sql, params);
}

void recordset::close()
{
    m_rows.reset();
    m_current.clear();
    m_decoded.clear();
    m_row = 0;
    m_hint = 0;
    m_dirty.clear();
}

bool recordset::eof() const
{
    if (!m_rows)
        throw database_error(source_name,
                             QStringLiteral("Operation is not allowed when the object is closed."),
                             DB_E_CLOSED);
    result_table& t = *m_rows;
    if (m_row < (long long)(t.first_row + t.row_count()))
        return false;
    // Past the rows held: the next batch replaces them.
    if (t.cursor && !t.cursor->exhausted()) {
        // The connection is asked whether to go on before each batch is read.
        if (m_conn)
            m_conn->check_go_on();
        if (!t.cursor->fetch(batch_rows, true))
            return true;
        // The cached values belong to the rows just replaced.
        std::fill(m_decoded.begin(), m_decoded.end(), 0);
        return m_row >= (long long)(t.first_row + t.row_count());
    }
    return true;
}

void recordset::move_next()
{
    if (eof())
        throw database_error(source_name,
                             QStringLiteral("Either BOF or EOF is True, or the current record has "
                                            "been deleted. Requested operation requires a current "
                                            "record."),
                             DB_E_EOF);
    m_dirty.clear();
    ++m_row;
    std::fill(m_decoded.begin(), m_decoded.end(), 0);
}

void recordset::move_first()
{
    if (!m_rows)
        throw database_error(source_name,
                             QStringLiteral("Operation is not allowed when the object is closed."),
                             DB_E_CLOSED);
    // Position 0 is reachable only while the first batch is still held.
    if (m_rows->first_row > 0)
        throw database_error(source_name,
                             QStringLiteral("Rowset does not support fetching backward."),
                             std::int32_t(0x80040E24u));
    m_dirty.clear();
    m_row = 0;
    std::fill(m_decoded.begin(), m_decoded.end(), 0);
}

std::size_t recordset::record_count() const
{
    if (!m_rows)
        return 0;
    // Reads the cursor to its end, asking for every remaining row each time, so first_row plus the
    // held rows is the whole count.
    if (m_rows->cursor)
        while (!m_rows->cursor->exhausted() && m_rows->cursor->fetch(std::size_t(-1), false)) {
        }
    return m_rows->first_row + m_rows->row_count();
}

int recordset::field_count() const { return m_rows ? int(m_rows->columns.size()) : 0; }

QString recordset::field_name(int index) const
{
    if (!m_rows || index < 0 || index >= field_count())
        return {};
    return m_rows->columns[std::size_t(index)];
}

int recordset::field_index(QStringView name) const
{
    if (!m_rows)
        return -1;
    const auto& cols = m_rows->columns;
    const int n = int(cols.size());
    // Loaders read the columns in the same order on every row: try where the last look-up
    // ended before searching.
    for (int k = 0; k < n; ++k) {
        // With columns A, B, C and the last look-up ending on B, the next starts at C, so a loader
        // reading A, B, C in that order finds each on its first try.
        const int i = (m_hint + k) % n;
        if (same_name(cols[std::size_t(i)], name)) {
            m_hint = i + 1 < n ? i + 1 : 0;
            return i;
        }
    }
    return -1;
}

int recordset::require_field(QStringView name) const
{
    if (!m_rows)
        throw database_error(source_name,
                             QStringLiteral("Operation is not allowed when the object is closed."),
                             DB_E_CLOSED);
    const int i = field_index(name);
    if (i < 0)
        throw database_error(source_name,
                             QStringLiteral("Item cannot be found in the collection corresponding "
                                            "to the requested name or ordinal: ") +
                                 name.toString(),
                             DB_E_ITEMNOTFOUND);
    return i;
}

void recordset::require_row() const
{
    if (eof())
        throw database_error(source_name,
                             QStringLiteral("Either BOF or EOF is True, or the current record has "
                                            "been deleted. Requested operation requires a current "
                                            "record."),
                             DB_E_EOF);
}

// index must be a valid column: nothing here checks it. A cell is copied into the cache only on
// its first read of a row.
const variant& recordset::collect_at(int index) const
{
    require_row();
    const std::size_t i = std::size_t(index);
    if (!m_decoded[i]) {
        m_current[i] = m_rows->cells[held_index(index)];
        m_decoded[i] = 1;
    }
    return m_current[i];
}

stored_cell recordset::cell_at(int index) const
{
    // A held row has all its cells: no need to ask eof() for each one.
    if (!m_rows || m_row < (long long)m_rows->first_row ||
        held_index(index) >= m_rows->cells.size())
        require_row();
    return m_rows->cells.view(held_index(index));
}

const variant& recordset::collect_ref(QStringView name) const
{
    const int i = require_field(name);
    return collect_at(i);
}

variant recordset::collect(QStringView name) const { return collect_ref(name); }

// The value goes into the held cell and the cache at once, so later reads see it before update; a
// column set twice is listed once.
void recordset::set_collect(QStringView name, const variant& value)
{
    const int i = require_field(name);
    require_row();
    m_rows->cells.set(held_index(i), value);
    m_current[std::size_t(i)] = value;
    m_decoded[std::size_t(i)] = 1;
    if (std::find(m_dirty.begin(), m_dirty.end(), i) == m_dirty.end())
        m_dirty.push_back(i);
}

std::vector<variant> recordset::current_keys() const
{
    require_row();
    const result_table& t = *m_rows;
    if (t.base_table.isEmpty() || t.key_names.empty() || !m_conn)
        throw database_error(source_name,
                             QStringLiteral("Insufficient key column information for updating or "
                                            "refreshing."),
                             E_FAIL_CODE);
    const std::size_t nk = t.key_names.size();
    const std::size_t held_row = std::size_t(m_row - (long long)t.first_row);
    // key_cells holds nk values per held row in key_names order: held row 3 with two key columns
    // takes cells 6 and 7.
    return std::vector<variant>(t.key_cells.begin() + std::ptrdiff_t(held_row * nk),
                                t.key_cells.begin() + std::ptrdiff_t((held_row + 1) * nk));
}

// Sends only the columns set on this row since the last move or update, locating the row by the
// key values it was read with.
void recordset::update()
{
    require_row();
    if (m_dirty.empty())
        return;
    const result_table& t = *m_rows;
    const std::vector<variant> keys = current_keys();
    const std::size_t nk = t.key_names.size();
    const std::size_t held_row = std::size_t(m_row - (long long)t.first_row);
    std::vector<QString> names;
    std::vector<variant> values;
    for (int i : m_dirty) {
        names.push_back(t.columns[std::size_t(i)]);
        values.push_back(collect_at(i));
    }
    m_conn->check_work_tick();
    m_conn->current_session().update_row(t.base_table, t.key_names, keys, names, values);
    // A key column that was itself changed locates the row by its new value from now on.
    for (std::size_t k = 0; k < nk; ++k)
        for (std::size_t j = 0; j < names.size(); ++j)
            if (same_name(t.key_names[k], names[j]))
                m_rows->key_cells[held_row * nk + k] = values[j];
    m_dirty.clear();
}

// true only for a single key column; row_key throws for a key of several columns.
bool recordset::has_row_key() const
{
    return m_rows && m_conn && !m_rows->base_table.isEmpty() && m_rows->key_names.size() == 1;
}

variant recordset::row_key() const
{
    std::vector<variant> keys = current_keys();
    if (keys.size() != 1)
        throw database_error(source_name,
                             QStringLiteral("The rows have no one-column key."),
                             E_FAIL_CODE);
    return keys.front();
}

// The held row and the position are left as they were; only the database row is deleted.
void recordset::delete_current()
{
    m_conn->check_work_tick();
    m_conn->current_session().delete_row(m_rows->base_table, m_rows->key_names, current_keys());
}

recordset command::execute(const QString& sql, const std::vector<variant>& params)
{
    return m_conn->execute(sql, params);
}

} // namespace ado
