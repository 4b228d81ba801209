#pragma once

#include "reports/accounts/model/account_movements.h"

#include <QString>

#include <cstdint>

// A material's stock at the start of the record period: the lots taken in from the balance day
// to the day before the first day, less what was issued from them in those days. A stock-out
// counts only against a lot of the window that carries its material name. Each movement's
// amount is rounded to the fen before it is added; a stock-out's comes from the lot rule.
struct opening_balance {
    double num = 0.0;
    std::int64_t jinjia_fen = 0;  // at the purchase prices
    std::int64_t shoujia_fen = 0; // at the stock-out prices
    QString guige;                // the first 规格 among the movements counted, lots first
};

opening_balance opening_balance_of(const material_movements& material,
                                   const grouped_movements& grouped,
                                   const stock_out_amounts& amounts, const account_query& query);
