#pragma once

#include "data/doc/operation.h"
#include "data/doc/result_text.h"
#include "data/doc/text_checks.h"
#include "data/doc/text_pool.h"
#include "data/listed_names.h"
#include "data/records/record_tables.h"

#include "platform/ado/recordset.h"

#include <QStringView>

#include <array>
#include <initializer_list>
#include <string_view>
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

// The key of the current row of a "SELECT * FROM <table>" (ado::recordset::row_key), at its
// full 64 bits: what a list keeps with each row of the tables whose rows have no other unique
// handle (projects, the name tables, user types, users), and what a change or delete finds the
// row by again (operation::open_row). For rows without a key (a server table that lacks its
// primary key) the smallest key, which open_row cannot find in a table without one.
std::int64_t row_key_of(const ado::recordset& rs);

// A row as the lists read it, with its key in `id` where the record keeps one (and a user type
// with its name as stored, which its users hold).
template <class R>
R read_keyed_row(const record_reader<R>& reader, const ado::recordset& rs)
{
    R r = reader.read(rs);
    if constexpr (requires { r.id; })
        r.id = row_key_of(rs);
    if constexpr (requires { r.stored_name; })
        r.stored_name = rs.collect_ref(u"name").text_payload();
    return r;
}

// What a change or delete found when it opened the row it is for.
template <class R>
struct listed_row {
    // result_ok: the row reads as listed, and `row` stands on it, updatable and deletable.
    // `gone` (the text the caller named) when no row has the key any more; nothing is written.
    // text_changed_meanwhile (a delete's: text_delete_changed) when the row was written since
    // it was listed; nothing is written, and `stored` holds it as it reads now, for the screen
    // to show.
    QString result;
    ado::recordset row;
    R stored{};

    // The refusal to return, or an empty text when the row reads as listed; a row changed
    // since is handed back in `record`, for the screen to show as stored.
    QString refusal(R& record) const
    {
        if (result == text_changed_meanwhile || result == text_delete_changed)
            record = stored;
        return result == result_ok ? QString() : result;
    }
};

// The one way every change and every delete reaches its row: by the key the list read it with,
// inside the operation's transaction, and only as listed. `key_column` names the table's id
// column; empty, the row's key (operation::open_row: the file database's rowid, SQL Server's
// primary key). The stored row is read through the loader's own reader and compared with
// `listed` by the column table's `same`. A delete names text_delete_gone as its gone text, and
// a row changed since says so in a delete's words.
template <class R>
listed_row<R> open_listed_row(operation& op, QStringView table, QStringView key_column,
                              std::int64_t key, const R& listed, const QString& gone)
{
    listed_row<R> out;
    out.row = key_column.isEmpty()
                  ? op.open_row(table, key)
                  : op.open(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, key_column),
                            {ado::variant(key)});
    if (out.row.eof()) {
        out.result = gone;
        return out;
    }
    out.stored = read_keyed_row(record_reader<R>(out.row), out.row);
    out.result = record_reader<R>::same(out.stored, listed) ? result_ok
                 : gone == text_delete_gone                   ? text_delete_changed
                                                              : text_changed_meanwhile;
    return out;
}

// Sets on the current row the columns of the named parts (an add, whose row holds nothing yet).
template <class R>
void write_record(ado::recordset& rs, const R& r, column_parts parts);

// Sets on the current row, the row read as `stored`, the columns of the named parts to which a
// change gives a new value: those whose value in r differs from stored's as the reader reads
// them (texts exactly, dates as one moment, numbers exactly). Every
// other column keeps its stored bytes, blanks at its ends and bytes that are not whole UTF-8
// (which read as other text) included.
template <class R>
void write_changed(ado::recordset& rs, const R& r, const R& stored, column_parts parts);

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

// The copied columns whose value a change alters, against the changed record's row as read
// before it is rewritten (`stored`): of r's columns that its table declares in `copied` (a
// change's copy part, movement_part::material_copy or purchase_copy), those whose value differs
// as write_changed tells it, each on its own. The rows that copy the record get only these: every
// other copy keeps its stored bytes (blanks, bytes that are not whole UTF-8, NULL), and a copy
// that a row holds on its own terms (a stock-out's unit written by a change of its own, or by
// another tool) changes only when the record's value does.
template <class R>
std::vector<column_value> changed_copies_of(const R& stored, const R& r, column_parts copied);

// r's values of the columns its table copies into other tables under another name (copied_to),
// under that name, of those whose value differs from r's row as read before the change
// (`stored`), each on its own: a supplier change of its other certificate alone writes that one
// copy, and every other copy keeps its stored bytes.
template <class R>
std::vector<column_value> changed_copies_under_their_names(const R& stored, const R& r);

// What of the stored form of the row it comes from a new row's copies keep: NULL alone, or NULL
// and each text's bytes.
enum class stored_form { null, null_and_bytes };

// A new row copies the row it comes from (a purchase its material, a lot its purchase, a
// stock-out its lot): each column of `parts` to which r gives the value that the source row reads
// as (`source`, read from the current row of `source_row`) is a copy, and is written as the
// source row stores it: NULL where it holds NULL (which reads as an empty text, 0 or no date),
// and with null_and_bytes each text byte for byte (blanks at its ends, and bytes that are not
// whole UTF-8, which read as other text). The names of those copies whose stored form r's value
// would not give again.
template <class To, class From>
std::vector<const char16_t*> copies_stored_otherwise(const To& r, column_parts parts,
                                                     const From& source,
                                                     const ado::recordset& source_row,
                                                     stored_form form = stored_form::null_and_bytes);

// A new row's copies of the stored row it is made from (a purchase's of its material, a lot's of
// its purchase, a stock-out's of its lot), as `source` reads inside the add's transaction: each
// column of r's table in `parts` that the source's table has, by name. A copy the add's dialog
// shows read-only takes the source's value, whatever r holds: the row stores what the source
// stores at the save, never the dialog's older picture of it. A copy the user may type there, or
// that the dialog presets from the source for the user to change (one of `typed`: a
// stock-out's unit price, preset from its lot's planned one), keeps r's value. An add held to
// its dialog's picture (`opened`: r as the dialog showed the copies before anything was typed)
// is refused when the source's value of such a copy is no longer the one `opened` holds: nothing
// is to be written, false, and r takes `opened` with every copy as the source stores it now, for
// the dialog to show what was typed over it (typed_over_stored) and to hold its next save to.
// Without `opened` (null) r's value of such a copy is what the add stores. A column of the new
// row's own that the dialog presets from a source column of another name (one of `presets`: a
// lot's stock from its purchase's quantity, its planned unit price from the purchase's price) is
// held so too: the source's value now against `opened`'s of the preset.
struct preset_from {
    std::u16string_view column; // r's
    std::u16string_view source; // the source's
};
template <class To, class From>
bool take_source_copies(To& r, const To* opened, const From& source, column_parts parts,
                        std::initializer_list<std::u16string_view> typed,
                        std::initializer_list<preset_from> presets = {});

// Writes each of `columns` into the row of `table` whose `key` is `id` as the row of
// `source_table` whose `source_key` is `source_id` stores it; after the row's own write.
void copy_as_stored(operation& op, QStringView table, QStringView key, std::int64_t id,
                    QStringView source_table, QStringView source_key, std::int64_t source_id,
                    const std::vector<const char16_t*>& columns);

// Sets the columns on the current row.
void write_columns(ado::recordset& rs, const std::vector<column_value>& columns);

// Writes `columns` into every row of `table` whose `key` column holds `id`, in one statement: a
// long-used book holds hundreds of thousands of copies of one row, which row by row took
// minutes. Nothing when `columns` is empty.
void rewrite_copies(operation& op, QStringView table, QStringView key, const ado::variant& id,
                    const std::vector<column_value>& columns);

// Values as the tables take them.
inline ado::variant int_value(int v) { return ado::variant(std::int32_t(v)); }
// A key binds at its full width.
inline ado::variant key_value(std::int64_t v) { return ado::variant(v); }
// A whole-day comparison binds the calendar day alone.
inline ado::variant day_value(const ado::ole_date& d) { return ado::variant(d.date_only()); }
