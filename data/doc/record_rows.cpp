/*
 * Moves record types to and from table rows through each type's record_table column list.
 * record_reader finds every column's index once, then reads each row into a copy of a blank
 * record; the member and kind of each column are fixed at compile time. Writes either set columns
 * of chosen parts on an open recordset or build bound UPDATE statements. They compare values as
 * the reader reads them, so an unchanged value can be left unwritten. Columns that a record copies
 * from its source record are matched by name.
 */
#include "data/doc/record_rows.h"

#include "data/convert.h"
#include "data/moment.h"
#include "data/records/record_copies.h"

#include "platform/ado/database_error.h"
#include "platform/ado/text_bytes.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

bool same_date(const ado::ole_date& a, const ado::ole_date& b)
{
    // Texts the reader cannot take stay as they are: two of them are as unchanged as they can be
    // told.
    return a.status() == b.status() && (!a.is_valid() || moment::same(a, b));
}

// Older tables without a primary key get int64 min as their key, a value no row is ever found by.
std::int64_t row_key_of(const ado::recordset& rs)
{
    // A table of an older server book without a primary key is still listed; its rows are
    // reached by none: finding a row of that table by any key fails for want of the key.
    if (!rs.has_row_key())
        return std::numeric_limits<std::int64_t>::min();
    // The provider's row key (the id or, on the file database, the rowid) becomes the 64-bit key
    // that open_row takes.
    return variant_to_key(rs.row_key());
}

int column_at(const ado::recordset& rs, QStringView name)
{
    // A missing column throws the same kind of ado::database_error the provider raises for an
    // unknown field, so it is caught wherever other database failures are.
    const int i = rs.field_index(name);
    if (i < 0)
        throw ado::database_error(
            QStringLiteral("ADODB.Recordset"),
            QStringLiteral("Item cannot be found in the collection corresponding to the "
                           "requested name or ordinal: ") +
                name.toString(),
            ado::DB_E_ITEMNOTFOUND);
    return i;
}

namespace {

// A record for a row to be read into. The readers set every field that has a column, so one
// blank record serves every row: constructing the defaults reads the clock for each date.
template <class R>
R blank_record()
{
    // Built once for each record type. Every read copies it, so default construction happens once
    // per type rather than once per row.
    static const R blank{};
    return blank;
}

} // namespace

template <class R>
record_reader<R>::record_reader(const ado::recordset& rs)
{
    // Indexes are resolved once per reader. A record_table column absent from the result throws
    // here, before any row is read.
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_at[i] = column_at(rs, columns[i].name);
}

namespace {

// One cell into its member: unrolled over the table, so a row costs what hand-written reads
// cost.
template <class R, std::size_t I>
void read_cell(const ado::recordset& rs, const std::array<int, record_table<R>::columns.size()>& at,
               R& r, text_pool& texts)
{
    // The column is constexpr, so each if constexpr keeps one branch and the member pointer for
    // this column is fixed at compile time.
    constexpr record_column<R> c = record_table<R>::columns[I];
    const ado::stored_cell cell = rs.cell_at(at[I]);
    if constexpr (c.kind == column_kind::text)
        r.*c.text = cell_to_string(cell);
    else if constexpr (c.kind == column_kind::shared_text)
        r.*c.text = texts.text(cell);
    else if constexpr (c.kind == column_kind::date)
        r.*c.date = cell_to_date(cell);
    else if constexpr (c.kind == column_kind::number)
        r.*c.number = cell_to_double(cell);
    else if constexpr (c.kind == column_kind::word)
        r.*c.word = unsigned(cell_to_int(cell)); // the int column holds its signed bit pattern
    else if constexpr (c.kind == column_kind::key)
        r.*c.key = cell_to_key(cell);
    else
        r.*c.integer = cell_to_int(cell);
}

template <class R, std::size_t I>
bool same_cell(const R& a, const R& b)
{
    constexpr record_column<R> c = record_table<R>::columns[I];
    // A column marked not compared never makes two records differ in same().
    if constexpr (!c.compared)
        return true;
    else if constexpr (c.kind == column_kind::text || c.kind == column_kind::shared_text)
        return a.*c.text == b.*c.text;
    else if constexpr (c.kind == column_kind::date)
        return same_date(a.*c.date, b.*c.date);
    else if constexpr (c.kind == column_kind::number)
        return a.*c.number == b.*c.number;
    else if constexpr (c.kind == column_kind::word)
        return a.*c.word == b.*c.word;
    else if constexpr (c.kind == column_kind::key)
        return a.*c.key == b.*c.key;
    else
        return a.*c.integer == b.*c.integer;
}

ado::variant column_value_of(const auto& c, const auto& r)
{
    // Picks the variant by the column's kind at run time; integer leaves the switch and is handled
    // by the return below, so every path returns a value.
    switch (c.kind) {
    case column_kind::text:
    case column_kind::shared_text: return ado::variant(r.*c.text);
    case column_kind::date: return ado::variant(r.*c.date);
    case column_kind::number: return ado::variant(r.*c.number);
    // VT_UI4 reaches the int column as its signed bit pattern, so bit 31 survives.
    case column_kind::word: return ado::variant(std::uint32_t(r.*c.word));
    case column_kind::key: return key_value(r.*c.key);
    case column_kind::integer: break;
    }
    return int_value(r.*c.integer);
}

} // namespace

template <class R>
R record_reader<R>::read(const ado::recordset& rs) const
{
    // Each cell overwrites its own member, so any field without a column keeps the blank record's
    // value.
    R r = blank_record<R>();
    // A comma fold calls read_cell once for each column, in table order.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (read_cell<R, I>(rs, m_at, r, m_texts), ...);
    }(std::make_index_sequence<columns.size()>());
    return r;
}

template <class R>
bool record_reader<R>::same(const R& a, const R& b)
{
    // The && fold stops at the first differing compared cell. Example: two records with equal
    // names whose dates differ are the same when the date column is not compared.
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (same_cell<R, I>(a, b) && ...);
    }(std::make_index_sequence<columns.size()>());
}

template <class R>
void write_record(ado::recordset& rs, const R& r, column_parts parts)
{
    // Writes every column whose part is in parts, whether changed or not; write_changed writes
    // only those that differ from stored.
    for (const record_column<R>& c : record_table<R>::columns)
        if (c.part & parts)
            rs.set_collect(c.name, column_value_of(c, r));
}

namespace {

// Whether column c holds one value in a and b as the reader reads them.
template <class R>
bool same_value(const record_column<R>& c, const R& a, const R& b)
{
    // Unlike same_cell, ignores the compared flag, so a column left out of same() is still written
    // when its value differs.
    switch (c.kind) {
    case column_kind::text:
    case column_kind::shared_text: return a.*c.text == b.*c.text;
    case column_kind::date: return same_date(a.*c.date, b.*c.date);
    case column_kind::number: return a.*c.number == b.*c.number;
    case column_kind::integer: return a.*c.integer == b.*c.integer;
    case column_kind::word: return a.*c.word == b.*c.word;
    case column_kind::key: return a.*c.key == b.*c.key;
    }
    return false;
}

} // namespace

template <class R>
void write_changed(ado::recordset& rs, const R& r, const R& stored, column_parts parts)
{
    for (const record_column<R>& c : record_table<R>::columns)
        if ((c.part & parts) && !same_value(c, r, stored))
            rs.set_collect(c.name, column_value_of(c, r));
}

// The templates are defined only in this file, so each record type used elsewhere must be listed
// here; a type missing from these lists fails at link time.
template class record_reader<jgshipin_info>;
template class record_reader<jgshipin_caigou>;
template class record_reader<jgshipin_ruku>;
template class record_reader<jgshipin_chuku>;
template class record_reader<jgmeiri_taizhang>;
template void write_record(ado::recordset&, const jgshipin_info&, column_parts);
template void write_record(ado::recordset&, const jgshipin_caigou&, column_parts);
template void write_record(ado::recordset&, const jgshipin_ruku&, column_parts);
template void write_record(ado::recordset&, const jgshipin_chuku&, column_parts);
template void write_record(ado::recordset&, const jgmeiri_taizhang&, column_parts);
template class record_reader<jggonghuoshang_info>;
template class record_reader<jgxiangmu_info>;
template class record_reader<jgchuku_xiangmu>;
template void write_record(ado::recordset&, const jggonghuoshang_info&, column_parts);
template void write_record(ado::recordset&, const jgxiangmu_info&, column_parts);
template void write_record(ado::recordset&, const jgchuku_xiangmu&, column_parts);
template class record_reader<jguser_type>;
template class record_reader<jgUserInfo>;
template class record_reader<jgshipin_type>;
template void write_record(ado::recordset&, const jguser_type&, column_parts);
template void write_changed(ado::recordset&, const jgshipin_info&, const jgshipin_info&,
                            column_parts);
template void write_changed(ado::recordset&, const jgshipin_caigou&, const jgshipin_caigou&,
                            column_parts);
template void write_changed(ado::recordset&, const jgshipin_ruku&, const jgshipin_ruku&,
                            column_parts);
template void write_changed(ado::recordset&, const jgshipin_chuku&, const jgshipin_chuku&,
                            column_parts);
template void write_changed(ado::recordset&, const jgmeiri_taizhang&, const jgmeiri_taizhang&,
                            column_parts);
template void write_changed(ado::recordset&, const jggonghuoshang_info&,
                            const jggonghuoshang_info&, column_parts);
template void write_changed(ado::recordset&, const jgxiangmu_info&, const jgxiangmu_info&,
                            column_parts);
template void write_changed(ado::recordset&, const jgchuku_xiangmu&, const jgchuku_xiangmu&,
                            column_parts);
template void write_changed(ado::recordset&, const jguser_type&, const jguser_type&,
                            column_parts);

template <class R>
std::vector<column_value> changed_copies_of(const R& stored, const R& r, column_parts copied)
{
    std::vector<column_value> changed;
    // Collects the name and new value of each column in copied whose value in r differs from
    // stored; rewrite_copies turns the list into a single UPDATE.
    for (const record_column<R>& c : record_table<R>::columns)
        if ((c.part & copied) && !same_value(c, r, stored))
            changed.push_back({c.name, column_value_of(c, r)});
    return changed;
}

template std::vector<column_value> changed_copies_of(const jgshipin_info&, const jgshipin_info&,
                                                     column_parts);
template std::vector<column_value> changed_copies_of(const jgshipin_caigou&,
                                                     const jgshipin_caigou&, column_parts);

template <class R>
std::vector<column_value> changed_copies_under_their_names(const R& stored, const R& r)
{
    std::vector<column_value> changed;
    // Uses each column's copied_as name instead of its own; columns with no copied_as are skipped.
    for (const record_column<R>& c : record_table<R>::columns)
        if (c.copied_as && !same_value(c, r, stored))
            changed.push_back({c.copied_as, column_value_of(c, r)});
    return changed;
}

template std::vector<column_value> changed_copies_under_their_names(const jggonghuoshang_info&,
                                                                    const jggonghuoshang_info&);

void write_columns(ado::recordset& rs, const std::vector<column_value>& columns)
{
    for (const auto& [column, value] : columns)
        rs.set_collect(column, value);
}

void rewrite_copies(operation& op, QStringView table, QStringView key, const ado::variant& id,
                    const std::vector<column_value>& columns)
{
    // Nothing changed means no statement is run, since an UPDATE with an empty SET would not
    // parse.
    if (columns.empty())
        return;
    // Names come from the column tables, values are bound.
    QString sql = QStringLiteral("UPDATE ") + table.toString() + QStringLiteral(" SET ");
    operation::params values;
    // Example: columns name and price give "UPDATE t SET name=?,price=? WHERE id=?", with the
    // values bound in the same order and id last.
    for (const auto& [column, value] : columns) {
        if (!values.empty())
            sql += u',';
        sql += column.toString() + QStringLiteral("=?");
        values.push_back(value);
    }
    sql += QStringLiteral(" WHERE ") + key.toString() + QStringLiteral("=?");
    values.push_back(id);
    op.execute(sql, values);
}

namespace {

bool stored_null(const ado::stored_cell& cell)
{
    // A NULL or EMPTY variant both count as no stored value.
    return cell.type() == ado::VT_NULL || cell.type() == ado::VT_EMPTY;
}

// Whether a stored text cell holds the bytes the provider writes for `text`. NULL reads as an
// empty text, but is no text: the copy is NULL too.
bool stored_as(const ado::stored_cell& cell, const QString& text)
{
    // A NULL cell matches no text, even the empty text it reads as. A non-text cell matches only
    // an empty text.
    if (stored_null(cell))
        return false;
    if (!cell.is_text())
        return text.isEmpty();
    // A wide cell is compared against the text's own UTF-16 bytes, for example 4 bytes for "ab"; a
    // narrow cell is compared against what text_to_bytes makes of the text.
    if (cell.utf16())
        return cell.bytes() == std::string_view(reinterpret_cast<const char*>(text.utf16()),
                                                std::size_t(text.size()) * sizeof(char16_t));
    const QByteArray bytes = ado::text_to_bytes(text);
    return cell.bytes() == std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

template <class R>
const record_column<R>* column_named(QStringView name)
{
    // A linear search by name; it returns null when the type has no such column, and callers then
    // skip that column.
    for (const record_column<R>& c : record_table<R>::columns)
        if (QStringView(c.name) == name)
            return &c;
    return nullptr;
}

// Whether column c of `to` holds the value that column s of `from` holds, as the reader reads
// them; columns of another kind never do.
template <class To, class From>
bool same_as_source(const record_column<To>& c, const To& to, const record_column<From>& s,
                    const From& from)
{
    // Either text kind matches the other; a text column and a non-text column never match.
    if (c.is_text() || s.is_text())
        return c.is_text() && s.is_text() && to.*c.text == from.*s.text;
    if (c.kind != s.kind)
        return false;
    switch (c.kind) {
    case column_kind::date: return same_date(to.*c.date, from.*s.date);
    case column_kind::number: return to.*c.number == from.*s.number;
    case column_kind::integer: return to.*c.integer == from.*s.integer;
    case column_kind::word: return to.*c.word == from.*s.word;
    case column_kind::key: return to.*c.key == from.*s.key;
    case column_kind::text:
    case column_kind::shared_text: break;
    }
    return false;
}

} // namespace

template <class To, class From>
std::vector<const char16_t*> copies_stored_otherwise(const To& r, column_parts parts,
                                                     const From& source,
                                                     const ado::recordset& source_row,
                                                     stored_form form)
{
    // Lists the columns of parts whose value r took unchanged from the source, but whose source
    // cell is stored otherwise. Under null_and_bytes, a text column counts when its stored bytes
    // differ from what writing r's text would store; any other column counts when it is NULL.
    // copy_as_stored then copies those cells in SQL.
    std::vector<const char16_t*> out;
    for (const record_column<To>& c : record_table<To>::columns) {
        if (!(c.part & parts))
            continue;
        const record_column<From>* s = column_named<From>(c.name);
        if (!s || !same_as_source(c, r, *s, source))
            continue;
        // column_at throws if the source row lacks a column that the record types share.
        const ado::stored_cell cell = source_row.cell_at(column_at(source_row, c.name));
        const bool otherwise = form == stored_form::null_and_bytes && c.is_text()
                                   ? !stored_as(cell, r.*c.text)
                                   : stored_null(cell);
        if (otherwise)
            out.push_back(c.name);
    }
    return out;
}

template std::vector<const char16_t*> copies_stored_otherwise(const jgshipin_caigou&, column_parts,
                                                              const jgshipin_info&,
                                                              const ado::recordset&, stored_form);
template std::vector<const char16_t*> copies_stored_otherwise(const jgshipin_ruku&, column_parts,
                                                              const jgshipin_caigou&,
                                                              const ado::recordset&, stored_form);
template std::vector<const char16_t*> copies_stored_otherwise(const jgshipin_chuku&, column_parts,
                                                              const jgshipin_ruku&,
                                                              const ado::recordset&, stored_form);

template <class To, class From>
bool take_source_copies(To& r, const To* opened, const From& source, column_parts parts,
                        std::initializer_list<std::u16string_view> typed,
                        std::initializer_list<preset_from> presets)
{
    const auto is_typed = [&](const char16_t* name) {
        return std::find(typed.begin(), typed.end(), std::u16string_view(name)) != typed.end();
    };
    const auto alike = [](const record_column<To>& c, const record_column<From>& s) {
        return c.is_text() == s.is_text() && (c.is_text() || c.kind == s.kind);
    };
    // stored starts as the opened record, or as r when none was opened, and takes every source
    // copy. r itself takes only the untyped copies.
    To stored = opened ? *opened : r;
    bool typed_changed = false;
    for (const record_column<To>& c : record_table<To>::columns) {
        if (!(c.part & parts))
            continue;
        const record_column<From>* s = column_named<From>(c.name);
        if (!s || !alike(c, *s))
            continue;
        // Example: with price typed, a source price of 5 and an opened price of 4, stored takes 5
        // and differs from opened. typed_changed is set, r becomes stored and the call returns
        // false.
        record_copy_detail::assign(stored, c, source, *s);
        if (!is_typed(c.name))
            record_copy_detail::assign(r, c, source, *s);
        else if (opened && !same_value(c, stored, *opened))
            typed_changed = true;
    }
    for (const preset_from& p : presets) {
        const record_column<To>* c = column_named<To>(QStringView(p.column));
        const record_column<From>* s = column_named<From>(QStringView(p.source));
        // A preset naming an unknown or unlike column stops a debug build here; a release build
        // skips it.
        Q_ASSERT(c && s && alike(*c, *s));
        if (!c || !s || !alike(*c, *s))
            continue;
        record_copy_detail::assign(stored, *c, source, *s);
        if (opened && !same_value(*c, stored, *opened))
            typed_changed = true;
    }
    // With no opened record, typed_changed stays false, so r keeps its typed values.
    if (typed_changed)
        r = stored;
    return !typed_changed;
}

template bool take_source_copies(jgshipin_caigou&, const jgshipin_caigou*, const jgshipin_info&,
                                 column_parts, std::initializer_list<std::u16string_view>,
                                 std::initializer_list<preset_from>);
template bool take_source_copies(jgshipin_ruku&, const jgshipin_ruku*, const jgshipin_caigou&,
                                 column_parts, std::initializer_list<std::u16string_view>,
                                 std::initializer_list<preset_from>);
template bool take_source_copies(jgshipin_chuku&, const jgshipin_chuku*, const jgshipin_ruku&,
                                 column_parts, std::initializer_list<std::u16string_view>,
                                 std::initializer_list<preset_from>);

void copy_as_stored(operation& op, QStringView table, QStringView key, std::int64_t id,
                       QStringView source_table, QStringView source_key, std::int64_t source_id,
                       const std::vector<const char16_t*>& columns)
{
    if (columns.empty())
        return;
    QString sql = QStringLiteral("UPDATE %1 SET ").arg(table);
    std::vector<ado::variant> params;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            sql += u',';
        // Example: columns name and guige give "UPDATE t SET name=(SELECT name FROM s WHERE
        // sk=?),guige=(SELECT guige FROM s WHERE sk=?) WHERE k=?". source_id is bound once for
        // each column and id is bound last.
        sql += QStringLiteral("%1=(SELECT %1 FROM %2 WHERE %3=?)")
                   .arg(QStringView(columns[i]), source_table, source_key);
        params.push_back(key_value(source_id));
    }
    sql += QStringLiteral(" WHERE %1=?").arg(key);
    params.push_back(key_value(id));
    op.execute(sql, params);
}
