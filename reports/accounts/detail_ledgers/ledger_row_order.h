#pragma once

#include "reports/accounts/detail_ledgers/ledger_records.h"

#include <vector>

// Ledger order of movement rows: by date as the reports compare moments (data/moment.h:
// less than half a second apart is one moment; negative day numbers on the continuous time
// scale), then ruku_id, leixing (stock-in first) and chuku_id, all ascending.

// True when a comes strictly before b. A date that is not valid is never before or after a
// valid one.
bool ledger_row_before(const jgtongji_mingxizhang_data& a, const jgtongji_mingxizhang_data& b);

// Inserts a copy of row before the first row of rows that does not come before it (so before
// rows equal to it on all four keys); appends when there is none. A row whose date is not valid
// is appended. rows must already be in ledger order, as every row entered this way leaves it.
void insert_tongji_mingxizhang_data(const jgtongji_mingxizhang_data& row,
                                    std::vector<jgtongji_mingxizhang_data>& rows);
void insert_tongji_yuemingxizhang_data(const jgtongji_yuemingxizhang_data& row,
                                       std::vector<jgtongji_yuemingxizhang_data>& rows);

// A copy of rows[index], or a default row when the index is out of range.
jgtongji_mingxizhang_data get_tongji_mingxizhang_data_at(
    int index, const std::vector<jgtongji_mingxizhang_data>& rows);
jgtongji_yuemingxizhang_data get_tongji_yuemingxizhang_data_at(
    int index, const std::vector<jgtongji_yuemingxizhang_data>& rows);

// Puts rows given in insertion order into the order that inserting them one by one would give,
// in O(n log n): later insertions go before equal rows, rows without a valid date go last in
// the order given. Equal to the one-by-one insertion whenever no two valid dates are less than
// half a second apart without being the same moment (dates read from the database are whole
// seconds).
void sort_ledger_rows(std::vector<jgtongji_mingxizhang_data>& rows);
