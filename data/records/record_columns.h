#pragma once

#include "platform/ado/ole_date.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A record's columns, declared once: each names its column, the member it fills and how it is
// kept. The reader, the stale comparison, the writes, the text-length checks and the packed
// result lists all walk the same table, so a field that is read is always compared and written
// the same way.

enum class column_kind : std::uint8_t {
    text,        // a text that differs row by row (document numbers, batches)
    shared_text, // a reference text that rows repeat (material, unit, project, user, ...)
    date,
    number,
    integer,
    word, // a 32-bit word of bits (a user type's permissions): all 32 kept
    key,  // a row's id or the id of a row it names: 64 bits, never cut
};

// Which writes a column takes part in: each table's parts are its own bits, and a write names
// the parts it sets.
using column_parts = std::uint32_t;

template <class R>
struct record_column {
    const char16_t* name = nullptr;
    column_kind kind = column_kind::text;
    column_parts part = 0;
    // Whether a change is held to the stored value (a purchase's status and a day's computed
    // figures are not).
    bool compared = true;
    QString R::*text = nullptr;
    ado::ole_date R::*date = nullptr;
    double R::*number = nullptr;
    int R::*integer = nullptr;
    unsigned R::*word = nullptr;
    std::int64_t R::*key = nullptr;
    // The column that holds its copy in the rows that copy it, where that name differs (a
    // supplier's name is a material's gonghuoshang); null where nothing copies it so.
    const char16_t* copied_as = nullptr;

    constexpr bool is_text() const
    {
        return kind == column_kind::text || kind == column_kind::shared_text;
    }
    // This column, copied into other tables under `column`.
    constexpr record_column copied_to(const char16_t* column) const
    {
        record_column c = *this;
        c.copied_as = column;
        return c;
    }
};

// The makers of a table's rows; R is the record the table belongs to, so a member of a base
// record (the material part) names the field of R.
template <class R>
struct columns_of {
    static constexpr record_column<R> text(const char16_t* name, QString R::*m, column_parts part,
                                           bool compared = true)
    {
        return {name, column_kind::text, part, compared, m, nullptr, nullptr, nullptr};
    }
    static constexpr record_column<R> shared_text(const char16_t* name, QString R::*m,
                                                  column_parts part, bool compared = true)
    {
        return {name, column_kind::shared_text, part, compared, m, nullptr, nullptr, nullptr};
    }
    static constexpr record_column<R> date(const char16_t* name, ado::ole_date R::*m,
                                           column_parts part, bool compared = true)
    {
        return {name, column_kind::date, part, compared, nullptr, m, nullptr, nullptr};
    }
    static constexpr record_column<R> number(const char16_t* name, double R::*m, column_parts part,
                                             bool compared = true)
    {
        return {name, column_kind::number, part, compared, nullptr, nullptr, m, nullptr};
    }
    static constexpr record_column<R> integer(const char16_t* name, int R::*m, column_parts part,
                                              bool compared = true)
    {
        return {name, column_kind::integer, part, compared, nullptr, nullptr, nullptr, m};
    }
    static constexpr record_column<R> word(const char16_t* name, unsigned R::*m, column_parts part,
                                           bool compared = true)
    {
        return {name, column_kind::word, part, compared, nullptr, nullptr, nullptr, nullptr, m};
    }
    static constexpr record_column<R> key(const char16_t* name, std::int64_t R::*m,
                                          column_parts part, bool compared = true)
    {
        return {name,    column_kind::key, part,    compared, nullptr,
                nullptr, nullptr,          nullptr, nullptr,  m};
    }
};

// One specialisation per record: `table`, the table's name, and `columns`.
template <class R>
struct record_table;

// Whether a and b hold the very same value in every column of R's table (dates to the bit):
// whether a row read again differs from the one a list shows.
template <class R>
bool same_columns(const R& a, const R& b)
{
    const auto same = [&](const record_column<R>& c) {
        switch (c.kind) {
        case column_kind::text:
        case column_kind::shared_text: return a.*c.text == b.*c.text;
        case column_kind::date: return a.*c.date == b.*c.date;
        case column_kind::number: return a.*c.number == b.*c.number;
        case column_kind::integer: return a.*c.integer == b.*c.integer;
        case column_kind::word: return a.*c.word == b.*c.word;
        case column_kind::key: return a.*c.key == b.*c.key;
        }
        return false;
    };
    for (const record_column<R>& c : record_table<R>::columns)
        if (!same(c))
            return false;
    return true;
}

// What a change typed, moved over the row stored now when another save changed that row after
// the change's dialog opened on `opened`: each column the change left as it opened (a date also
// when the dialog handed it back as its whole day) takes its value as stored, each it gave
// another value keeps it, and what is not a column stays as typed. A save of it writes what was
// typed and keeps what the other save wrote elsewhere.
template <class R>
R typed_over_stored(const R& typed, const R& opened, const R& stored)
{
    R out = typed;
    for (const record_column<R>& c : record_table<R>::columns) {
        switch (c.kind) {
        case column_kind::text:
        case column_kind::shared_text:
            if (typed.*c.text == opened.*c.text)
                out.*c.text = stored.*c.text;
            break;
        case column_kind::date:
            if (typed.*c.date == opened.*c.date || typed.*c.date == (opened.*c.date).date_only())
                out.*c.date = stored.*c.date;
            break;
        case column_kind::number:
            if (typed.*c.number == opened.*c.number)
                out.*c.number = stored.*c.number;
            break;
        case column_kind::integer:
            if (typed.*c.integer == opened.*c.integer)
                out.*c.integer = stored.*c.integer;
            break;
        case column_kind::word:
            if (typed.*c.word == opened.*c.word)
                out.*c.word = stored.*c.word;
            break;
        case column_kind::key:
            if (typed.*c.key == opened.*c.key)
                out.*c.key = stored.*c.key;
            break;
        }
    }
    return out;
}

// Joins arrays: the parts of a table (the material part, the purchase fields, ...) into one.
template <class T, std::size_t... N>
constexpr auto join_arrays(const std::array<T, N>&... parts)
{
    std::array<T, (N + ...)> out{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + at), at += N), ...);
    return out;
}

// The members of one kind (`Field`: &record_column<R>::text, ::date, ::number, ::integer or ::key), in
// the table's order.
template <class R, auto Field>
constexpr auto members_of()
{
    constexpr auto& columns = record_table<R>::columns;
    constexpr std::size_t n = [] {
        std::size_t k = 0;
        for (const auto& c : record_table<R>::columns)
            k += c.*Field ? 1 : 0;
        return k;
    }();
    std::array<std::remove_cvref_t<decltype(columns[0].*Field)>, n> out{};
    std::size_t at = 0;
    for (const auto& c : columns)
        if (c.*Field)
            out[at++] = c.*Field;
    return out;
}

