#pragma once

#include "data/records/record_tables.h"

#include <cstddef>
#include <string_view>
#include <utility>

// Copies between the records of two tables, walked over their column tables. A copied column
// that the other table lacks, or holds as another kind, does not compile, so a column added to a
// copy is copied wherever that copy is made.

namespace record_copy_detail {

template <class R>
constexpr std::size_t column_named(const char16_t* name)
{
    const auto& columns = record_table<R>::columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::u16string_view(columns[i].name) == std::u16string_view(name))
            return i;
    return columns.size();
}

// One column's value: the kinds are alike (checked where the columns are paired).
template <class To, class From>
void assign(To& to, const record_column<To>& c, const From& from, const record_column<From>& s)
{
    switch (c.kind) {
    case column_kind::text:
    case column_kind::shared_text: to.*c.text = from.*s.text; return;
    case column_kind::date: to.*c.date = from.*s.date; return;
    case column_kind::number: to.*c.number = from.*s.number; return;
    case column_kind::integer: to.*c.integer = from.*s.integer; return;
    case column_kind::word: to.*c.word = from.*s.word; return;
    case column_kind::key: to.*c.key = from.*s.key; return;
    }
}

template <column_parts Parts, class To, class From, std::size_t I>
void copy_column(To& to, const From& from)
{
    constexpr record_column<To> c = record_table<To>::columns[I];
    if constexpr ((c.part & Parts) != 0) {
        constexpr std::size_t at = column_named<From>(c.name);
        static_assert(at < record_table<From>::columns.size(),
                      "a copied column that the source's table does not have");
        constexpr record_column<From> s = record_table<From>::columns[at];
        static_assert(c.is_text() == s.is_text() && (c.is_text() || c.kind == s.kind),
                      "a copied column of another kind in the source's table");
        assign(to, c, from, s);
    }
}

// The column of To's table that holds the copy of column I of From's table (copied_to); To's
// column count when that column names none.
template <class To, class From, std::size_t I>
constexpr std::size_t copy_column_of()
{
    constexpr record_column<From> s = record_table<From>::columns[I];
    if constexpr (s.copied_as == nullptr) {
        return record_table<To>::columns.size();
    } else {
        constexpr std::size_t at = column_named<To>(s.copied_as);
        static_assert(at < record_table<To>::columns.size(),
                      "a column copied to a column that the target's table does not have");
        constexpr record_column<To> c = record_table<To>::columns[at];
        static_assert(c.is_text() == s.is_text() && (c.is_text() || c.kind == s.kind),
                      "a column copied to a column of another kind");
        return at;
    }
}

template <class To, class From, std::size_t I>
void copy_column_to_its_copy(To& to, const From& from)
{
    constexpr std::size_t at = copy_column_of<To, From, I>();
    if constexpr (at < record_table<To>::columns.size())
        assign(to, record_table<To>::columns[at], from, record_table<From>::columns[I]);
}

template <class To, class From, std::size_t I>
void copy_column_from_its_copy(From& from, const To& to)
{
    constexpr std::size_t at = copy_column_of<To, From, I>();
    if constexpr (at < record_table<To>::columns.size())
        assign(from, record_table<From>::columns[I], to, record_table<To>::columns[at]);
}

} // namespace record_copy_detail

// Each column of the target's table in `Parts` takes the value of the column of the same name in
// the source's table.
template <column_parts Parts, class To, class From>
void copy_columns(To& to, const From& from)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (record_copy_detail::copy_column<Parts, To, From, I>(to, from), ...);
    }(std::make_index_sequence<record_table<To>::columns.size()>());
}

// Each column of the source's table that names its copies' column (copied_to) into that column
// of the target.
template <class To, class From>
void copy_to_their_copies(To& to, const From& from)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (record_copy_detail::copy_column_to_its_copy<To, From, I>(to, from), ...);
    }(std::make_index_sequence<record_table<From>::columns.size()>());
}

// The other way: each column of the source's table that names its copies' column (copied_to)
// from that column of a row holding the copies, so the source row is what the copies say.
template <class From, class To>
void copy_from_their_copies(From& from, const To& to)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (record_copy_detail::copy_column_from_its_copy<To, From, I>(from, to), ...);
    }(std::make_index_sequence<record_table<From>::columns.size()>());
}
