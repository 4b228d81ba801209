#pragma once

#include <cstdint>
#include <limits>

// A row's key is its id (on the file database the rowid, which every table's id is): 64 bits
// wherever it is held or bound, never cut, so no key stands for another row. no_row_key is the
// key of no row: what a list keeps for a row read without a key (a server table that lacks its
// primary key), and what a choice of no row holds; nothing is found by it.
inline constexpr std::int64_t no_row_key = std::numeric_limits<std::int64_t>::min();
