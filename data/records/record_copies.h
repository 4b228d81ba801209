#pragma once

#include "data/records/record_tables.h"

#include <cstddef>
#include <string_view>
#include <utility>

// Copies between the records of two tables, walked over their column tables: each column of the
// target's table in `Parts` takes the value of the column of the same name in the source's
// table. A column of those parts that the source's table lacks, or holds as another kind, does
// not compile, so a column added to a part is copied wherever that part is.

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
        if constexpr (c.is_text())
            to.*c.text = from.*s.text;
        else if constexpr (c.kind == column_kind::date)
            to.*c.date = from.*s.date;
        else if constexpr (c.kind == column_kind::number)
            to.*c.number = from.*s.number;
        else
            to.*c.integer = from.*s.integer;
    }
}

} // namespace record_copy_detail

template <column_parts Parts, class To, class From>
void copy_columns(To& to, const From& from)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (record_copy_detail::copy_column<Parts, To, From, I>(to, from), ...);
    }(std::make_index_sequence<record_table<To>::columns.size()>());
}
