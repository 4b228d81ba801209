#pragma once

#include <cstdint>
#include <optional>

// A row's key is its id (on the file database the rowid, which every table's id is): 64 bits
// wherever it is held or bound, never cut, so no key stands for another row. Every 64-bit value
// is a key a stored row may hold, the smallest and the largest included, so a choice of no row
// (a name typed rather than picked, nothing chosen yet) is a picked_key without a value,
// no_row_key, never a number.
using picked_key = std::optional<std::int64_t>;
inline constexpr std::nullopt_t no_row_key = std::nullopt;
