#pragma once

#include "data/doc/text_checks.h"
#include "data/doc/text_pool.h"
#include "data/listed_names.h"
#include "data/records/record_tables.h"

#include "platform/ado/recordset.h"

#include <QStringView>

#include <array>
#include <vector>

// Column access shared by the operations of the tables that have a column table.

// Whether a stored row is still the one a dialog or list read, column table by column table:
// the values each table reads, compared as what they mean (texts exactly as read, dates as
// moments, numbers as numbers). A change is saved only over an unchanged row.
bool same_date(const ado::ole_date& a, const ado::ole_date& b);

// The position of a column in a result; throws ado::database_error when it has none. Loaders
// look their columns up once per result instead of once per row.
int column_at(const ado::recordset& rs, QStringView name);

// Whole rows of a table, through its record's column table (record_tables.h): construct on a
// result that has a row (an empty result may name no columns), then read each row. A reader
// lives for one load and shares the equal reference texts of the rows it reads.
template <class R>
class record_reader {
public:
    explicit record_reader(const ado::recordset& rs);
    R read(const ado::recordset& rs) const;
    // The compared columns, alike in a and b, as what they mean: a change is saved only over
    // an unchanged row.
    static bool same(const R& a, const R& b);

private:
    static constexpr auto& columns = record_table<R>::columns;
    std::array<int, columns.size()> m_at{};
    mutable text_pool m_texts;
};

using material_reader = record_reader<jgshipin_info>;
using purchase_reader = record_reader<jgshipin_caigou>;
using lot_reader = record_reader<jgshipin_ruku>;
using stock_out_reader = record_reader<jgshipin_chuku>;
using day_reader = record_reader<jgmeiri_taizhang>;
using supplier_reader = record_reader<jggonghuoshang_info>;
using project_reader = record_reader<jgxiangmu_info>;
using stock_out_project_reader = record_reader<jgchuku_xiangmu>;
using name_reader = record_reader<jgshipin_type>;
using user_type_reader = record_reader<jguser_type>;
using user_reader = record_reader<jgUserInfo>;

// The key of the current row of a "SELECT * FROM <table>" (ado::recordset::row_key): what a
// list keeps with each row of the tables whose rows have no other unique handle (projects,
// the name tables, user types, users), and what a change or delete finds the row by again
// (operation::open_row). -1 (no row) for a key beyond an int, or rows without a key.
int row_key_of(const ado::recordset& rs);

// A row as the lists read it, with its key in `id` (and a user type with its name as stored,
// which its users hold).
template <class R>
R read_keyed_row(const record_reader<R>& reader, const ado::recordset& rs)
{
    R r = reader.read(rs);
    r.id = row_key_of(rs);
    if constexpr (requires { r.stored_name; })
        r.stored_name = rs.collect_ref(u"name").text_payload();
    return r;
}

// Sets on the current row the columns of the named parts.
template <class R>
void write_record(ado::recordset& rs, const R& r, column_parts parts);

// Gives each text of r the form the reader reads it in (trimmed at both ends), so that what a
// save writes, what it hands back and what the next read sees are one.
template <class R>
void keep_as_read(R& r)
{
    for (const record_column<R>& c : record_table<R>::columns)
        if (c.is_text())
            r.*c.text = listed_name(std::move(r.*c.text));
}

// The first step of every add and change: the record's texts take the form the reader reads them
// in, then they are checked against their columns (text_refusal: whole characters, lengths); the
// refusal, or an empty text.
template <class R>
QString saved_form_refusal(R& r)
{
    keep_as_read(r);
    return text_refusal(r);
}

// The same first step of a change of the row opened as `opened` (read as the reader reads it):
// only the texts the change gives a new value are checked.
template <class R>
QString saved_form_refusal(R& r, const R& opened)
{
    keep_as_read(r);
    return text_refusal(r, opened);
}

// A column and the value a change gives it.
struct column_value {
    QStringView column;
    ado::variant value;
};

// The copied columns whose value a change alters, found against the stored row of the changed
// record read before it is rewritten. The rows that copy the record get only these: a copy that
// a row holds on its own terms (a stock-out's unit written by a change of its own, or by
// another tool) changes only when the record's value does. Values compare as what they mean:
// texts exactly, dates as one moment (moment.h, any stored form), numbers as numbers.
class changed_copies {
public:
    explicit changed_copies(const ado::recordset& stored) : m_stored(stored) {}

    // A column copied on its own.
    changed_copies& column(QStringView name, ado::variant value);
    // Columns that name one thing together (a supplier's id and texts): all of them when any
    // one differs, so a row never pairs one supplier's name with another's papers.
    changed_copies& group(const std::vector<column_value>& columns);

    std::vector<column_value> take() { return std::move(m_changed); }

private:
    bool differs(const column_value& c) const;

    const ado::recordset& m_stored;
    std::vector<column_value> m_changed;
};

// The changed copies of r's columns that its table declares in `copied` (a change's copy part,
// movement_part::material_copy or purchase_copy), against its stored row; those also in
// `together` are one group.
template <class R>
std::vector<column_value> changed_copies_of(const ado::recordset& stored, const R& r,
                                            column_parts copied, column_parts together);

// r's values of the columns its table copies into other tables under another name (copied_to),
// under that name.
template <class R>
std::vector<column_value> copies_under_their_names(const R& r);

// Sets the columns on the current row.
void write_columns(ado::recordset& rs, const std::vector<column_value>& columns);

// Values as the tables take them.
inline ado::variant int_value(int v) { return ado::variant(std::int32_t(v)); }
// A whole-day comparison binds the calendar day alone.
inline ado::variant day_value(const ado::ole_date& d) { return ado::variant(d.date_only()); }
