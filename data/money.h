#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Money and quantities as a bookkeeper computes them. A stored double stands for the decimal the
// user typed: the shortest decimal that reads back as the same double. Products and sums of
// such decimals are exact; a figure is shown rounded to the fen, halves away from zero; totals
// are sums of whole fen, so printed columns foot and the capitals agree with the figures.

// An exact decimal: units / 10^scale. A double beyond about 10^36 (or NaN, an infinity, or an
// overflowing product) gives a decimal that is not finite, and so does everything made from it.
class decimal {
public:
    constexpr decimal() = default;
    static decimal of(double stored);

    bool finite() const { return m_scale >= 0; }
    bool is_zero() const { return finite() && m_units == 0; }
    bool negative() const { return finite() && m_units < 0; }

    // The double nearest to the decimal, which reads back as the same decimal when it has at
    // most 15 significant digits (every quantity sum a storeroom reaches).
    double to_double() const;

    // Whole fen, halves away from zero; false when not finite or beyond +-9e18 fen.
    bool to_fen(std::int64_t& fen) const;
    // Whole fen, 0 when to_fen refuses.
    std::int64_t fen() const;

    friend decimal operator+(const decimal& a, const decimal& b);
    friend decimal operator-(const decimal& a, const decimal& b);
    friend decimal operator*(const decimal& a, const decimal& b);
    decimal& operator+=(const decimal& b) { return *this = *this + b; }
    decimal& operator-=(const decimal& b) { return *this = *this - b; }

private:
    __int128 m_units = 0;
    int m_scale = 0; // -1: not finite
};

// round(quantity x price) to the fen, exact, halves away from zero; 0 when out of range.
std::int64_t amount_fen(double quantity, double price);

// a + b and a - b exactly, held as the double that stands for the exact result.
double exact_sum(double a, double b);
double exact_difference(double a, double b);

// Report records that keep whole fen in a double field hold fen / 100, the double that stands
// for that decimal (exact below 2^53 fen).
namespace fen {
// The stored amount rounded to the fen; 0 when it is no number or out of range.
std::int64_t of(double amount);
inline double to_amount(std::int64_t fen) { return double(fen) / 100.0; }
// total += fen, kept as a whole number of fen.
inline void add(double& total, std::int64_t fen) { total = to_amount(of(total) + fen); }
} // namespace fen

// Fen as figures: "12.34", "-0.05", "0.00".
QString fen_text(std::int64_t fen);
// As fen_text without a ".00" ending.
QString fen_text_trimmed(std::int64_t fen);
// Fen in Chinese financial capitals: 1234 -> 壹拾贰元叁角肆分, 0 -> 零元, 50 -> 零元伍角,
// 305 -> 叁元伍分, negative amounts prefixed by 负.
QString fen_capitals(std::int64_t fen);

// The mark each digit cell shows when an amount does not fit the ledger form's columns.
inline const QString fen_overflow_mark = QStringLiteral("#");
// The eight digit cells 十 万 千 百 十 元 角 分 of an amount, leading zeros included, each
// remainder keeping the sign (-1250 gives 0 0 0 0 -1 -2 -5 0). 1,000,000.00 or more (or
// -1,000,000.00 or less) fills every cell with the overflow mark instead.
std::array<QString, 8> fen_digit_cells(std::int64_t fen);
// The digit cells of a stored amount rounded to the fen; no number fills them with the mark.
std::array<QString, 8> amount_digit_cells(double amount);

// A stored amount, price or quantity rounded to the fen, with two decimals; never "-0.00". A
// value beyond about 9e16 (or no number) falls back to plain two-decimal formatting.
QString format_amount(double amount);
// As format_amount without a ".00" ending: 5 -> "5", 12.3 -> "12.30", 40.005 -> "40.01".
QString format_amount_trimmed(double amount);
// The stored amount rounded to the fen, in capitals (fen_capitals); a NaN, an infinity or an
// amount beyond about 9e16 gives "遇到非数字退出!".
QString format_money_capitals(double amount);
