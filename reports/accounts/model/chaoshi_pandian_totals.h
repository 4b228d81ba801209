#pragma once

#include "reports/accounts/model/chaoshi_pandian_records.h"

#include <cstdint>

// The stocktaking's running values, kept in whole fen: a material's remaining stock and the
// report's grand totals, moved on row by row as the pages are built.

// What one row adds, in fen: purchase cost of a stock-in; sales, cost and profit of a stock-out.
struct chaoshi_pandian_row_amounts {
    std::int64_t cost = 0;
    std::int64_t sales = 0;
    std::int64_t profit = 0;
};

// Moves the material's remaining stock (yu_num, yu_jinjia, yu_shoujia) and the grand totals of
// p on by one row; returns the row's amounts.
chaoshi_pandian_row_amounts apply_chaoshi_pandian_row(jgchaoshi_pandian_params& p,
                                                      const jgchaoshi_pandian_data& row);

// The grand totals a page set carries from one material's document to the next.
struct chaoshi_pandian_grand_totals {
    double zong_jinjia = 0.0;
    double zong_shoujia = 0.0;
    double zong_lirun = 0.0;
    double zong_yu_jinjia = 0.0;
    double zong_yu_shoujia = 0.0;
};

// Hands the totals to a material's parameters; its opening values join the remaining-stock
// totals.
void hand_grand_totals(const chaoshi_pandian_grand_totals& totals, jgchaoshi_pandian_params& p);
// Takes them back after the material's pages.
void take_grand_totals(chaoshi_pandian_grand_totals& totals, const jgchaoshi_pandian_params& p);
