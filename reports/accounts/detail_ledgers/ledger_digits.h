#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Money on the ledger forms: every amount is whole fen, so the unit-price cell, the digit cells
// and the balances always agree.

// The amount in whole fen, halves away from zero; false for NaN, infinities and amounts beyond
// what 64 bits hold.
bool ledger_fen(double amount, std::int64_t& fen);

// Whole fen of an amount that is known to be finite and small (a product of a quantity and a
// price read from the database); 0 for anything ledger_fen refuses.
std::int64_t ledger_fen_or_zero(double amount);

// The mark each digit cell shows when an amount does not fit the form's eight columns.
inline const QString ledger_overflow_mark = QStringLiteral("#");

// The eight digit cells 十 万 千 百 十 元 角 分 of an amount, from its whole fen: leading zeros
// included, each remainder keeping the sign (-12.5 gives 0 0 0 0 -1 -2 -5 0). An amount of
// 1,000,000.00 or more (or -1,000,000.00 or less, or not a number) fills every cell with the
// overflow mark instead of any digit.
std::array<QString, 8> ledger_amount_digits(double amount);
