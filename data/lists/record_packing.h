#pragma once

#include "data/lists/record_fields.h"
#include "data/lists/text_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// How a result list keeps its records. A record type with a field table is packed: texts as
// indices into the list's text table, dates as a day number and a status byte, numbers as they
// are. Any other record type is kept whole.
template <class Record>
struct record_packing {
    using packed = Record;

    static void pack(const Record& r, packed& into, text_table&) { into = r; }
    static Record unpack(const packed& p, const text_table&) { return p; }
    template <auto Field>
    static auto field(const packed& p)
    {
        return p.*Field;
    }
};

template <class Record>
    requires requires { record_fields<Record>::texts; }
struct record_packing<Record> {
    using fields = record_fields<Record>;

    struct packed {
        std::array<double, fields::numbers.size()> numbers;
        std::array<double, fields::dates.size()> days;
        std::array<std::int64_t, fields::keys.size()> keys;
        std::array<std::int32_t, fields::ints.size()> ints;
        std::array<std::uint32_t, fields::texts.size()> texts;
        std::array<std::uint8_t, fields::dates.size()> statuses;
    };

    static void pack(const Record& r, packed& into, text_table& table)
    {
        for (std::size_t i = 0; i < fields::numbers.size(); ++i)
            into.numbers[i] = r.*fields::numbers[i];
        for (std::size_t i = 0; i < fields::dates.size(); ++i) {
            const ado::ole_date& d = r.*fields::dates[i];
            into.days[i] = d.day_number();
            into.statuses[i] = std::uint8_t(d.status());
        }
        for (std::size_t i = 0; i < fields::keys.size(); ++i)
            into.keys[i] = r.*fields::keys[i];
        for (std::size_t i = 0; i < fields::ints.size(); ++i)
            into.ints[i] = r.*fields::ints[i];
        for (std::size_t i = 0; i < fields::texts.size(); ++i)
            into.texts[i] = table.index_of(r.*fields::texts[i]);
    }

    static Record unpack(const packed& p, const text_table& table)
    {
        // Every field is overwritten, so a copy of one default record saves constructing the
        // defaults (the current time among them) for each record.
        static const Record blank{};
        Record r = blank;
        for (std::size_t i = 0; i < fields::numbers.size(); ++i)
            r.*fields::numbers[i] = p.numbers[i];
        for (std::size_t i = 0; i < fields::dates.size(); ++i)
            r.*fields::dates[i] = date_at(p, i);
        for (std::size_t i = 0; i < fields::keys.size(); ++i)
            r.*fields::keys[i] = p.keys[i];
        for (std::size_t i = 0; i < fields::ints.size(); ++i)
            r.*fields::ints[i] = p.ints[i];
        for (std::size_t i = 0; i < fields::texts.size(); ++i)
            r.*fields::texts[i] = table.at(p.texts[i]);
        return r;
    }

    // One key, int or date field, read without unpacking the rest.
    template <auto Field>
    static auto field(const packed& p)
    {
        if constexpr (std::is_same_v<decltype(Field), ado::ole_date Record::*>)
            return date_at(p, index_in(fields::dates, Field));
        else if constexpr (std::is_same_v<decltype(Field), std::int64_t Record::*>)
            return p.keys[index_in(fields::keys, Field)];
        else
            return p.ints[index_in(fields::ints, Field)];
    }

private:
    static ado::ole_date date_at(const packed& p, std::size_t i)
    {
        return ado::ole_date(p.days[i], ado::ole_date::date_status(p.statuses[i]));
    }

    template <class Table, class Member>
    static consteval std::size_t index_in(const Table& table, Member m)
    {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] == m)
                return i;
        throw "the field is not in the record's field table";
    }
};
