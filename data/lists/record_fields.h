#pragma once

#include "data/records/record_tables.h"

#include <array>

// Every field of a movement record by kind, so that a result list can keep the record packed
// (texts as indices into its text table): the record's column table, and the days of keeping,
// which a material carries into the movement records without a column of their own. A field
// missing here would come back from the list with its default; the round-trip test sets every
// field.
template <class Record>
struct record_fields {};

template <class R>
struct movement_record_fields {
    static constexpr auto texts = members_of<R, &record_column<R>::text>();
    static constexpr auto dates = members_of<R, &record_column<R>::date>();
    static constexpr auto numbers = members_of<R, &record_column<R>::number>();
    static constexpr auto ints = join_arrays(members_of<R, &record_column<R>::integer>(),
                                              std::array<int R::*, 1>{&R::baozhi_days});
    static constexpr auto keys = members_of<R, &record_column<R>::key>();
};

template <>
struct record_fields<jgshipin_caigou> : movement_record_fields<jgshipin_caigou> {};
template <>
struct record_fields<jgshipin_ruku> : movement_record_fields<jgshipin_ruku> {};
template <>
struct record_fields<jgshipin_chuku> : movement_record_fields<jgshipin_chuku> {};
