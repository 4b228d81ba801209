#pragma once

#include <cmath>
#include <cstdint>

// Money in the account reports is added up in whole fen: each amount is rounded to the fen
// first, so a printed total is always the sum of the printed figures.
namespace fen {

// llround(amount * 100), halves away from zero; a value that is no number gives 0.
inline std::int64_t of(double amount)
{
    const double x = amount * 100.0;
    return std::isfinite(x) && std::fabs(x) < 9.0e18 ? std::llround(x) : 0;
}

inline double to_amount(std::int64_t fen) { return double(fen) / 100.0; }

// The amount rounded to the fen.
inline double rounded(double amount) { return to_amount(of(amount)); }

// total += fen, kept as a whole number of fen.
inline void add(double& total, std::int64_t fen) { total = to_amount(of(total) + fen); }

} // namespace fen
