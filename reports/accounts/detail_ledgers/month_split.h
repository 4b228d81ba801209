#pragma once

#include "reports/accounts/detail_ledgers/ledger_records.h"

#include <vector>

// The settlement months of the monthly detail ledger. The settlement day s splits each calendar
// month: days 1 to s belong to that month's settlement month, later days ("late") to the next.

// A settlement day as the ledger uses it: 1 to 31 as given; anything else (a missing, zero,
// negative or too large stored value) is 31, the calendar month.
int normalized_jiesuanri(int day);

struct settlement_position {
    int year = 0;
    int month = 0;
    bool late = false;
};

settlement_position settlement_position_of(const ado::ole_date& day, int jiesuanri);

// True when a settlement month ends between two rows in ledger order.
bool settlement_boundary(const settlement_position& previous, const settlement_position& current);

// The rows of one material as the monthly ledger prints them: each movement marked 入库 or 出库
// with the running balance after it, a 本月合计 and a 累计 row after the last movement of every
// settlement month (and at the end). Totals carry the balance and the date of the movement
// before them; the running totals start at 0 and leave out the opening balance. Amounts are
// summed in whole fen.
std::vector<jgtongji_yuemingxizhang_data> with_settlement_totals(
    const jgtongji_yuemingxizhang_head& head, const std::vector<jgtongji_mingxizhang_data>& rows);
