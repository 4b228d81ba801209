/*
 * Converts amounts to whole fen and splits them into the form's eight digit cells. Digits go
 * through ledger_fen, so NaN and huge values show the overflow mark.
 */
#include "reports/accounts/detail_ledgers/ledger_digits.h"

#include <cmath>

bool ledger_fen(double amount, std::int64_t& fen)
{
    const double x = amount * 100.0;
    // The test is a negated less-than so that NaN fails it too; 9.0e18 keeps llround inside the
    // int64 range.
    if (!(std::fabs(x) < 9.0e18))
        return false;
    fen = std::llround(x);
    return true;
}

std::int64_t ledger_fen_or_zero(double amount)
{
    std::int64_t fen = 0;
    return ledger_fen(amount, fen) ? fen : 0;
}

std::array<QString, 8> ledger_amount_digits(double amount)
{
    constexpr std::int64_t largest = 99999999; // 999,999.99 in fen
    std::array<QString, 8> cells;
    std::int64_t fen = 0;
    if (!ledger_fen(amount, fen) || fen > largest || fen < -largest) {
        cells.fill(ledger_overflow_mark);
        return cells;
    }
    // C++ division truncates toward zero, so every part keeps the amount's sign.
    const std::int64_t yuan = fen / 100;
    const std::int64_t parts[8] = {yuan / 100000,       yuan % 100000 / 10000, yuan % 10000 / 1000,
                                   yuan % 1000 / 100,   yuan % 100 / 10,       yuan % 10,
                                   fen % 100 / 10,      fen % 10};
    for (int i = 0; i < 8; ++i)
        cells[std::size_t(i)] = QString::number(parts[i]);
    return cells;
}
