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
    // Whole fen, fen_overflow when to_fen refuses.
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

// The most a dialog takes as a quantity or a unit price, either sign: far beyond what a
// storeroom keeps, and the product of two such figures still fits whole fen.
constexpr double largest_figure = 100000000.0;
inline bool figure_in_range(double value)
{
    return value <= largest_figure && value >= -largest_figure;
}
// What a dialog says of a figure out of range, named by its field's caption:
// "单价必须小于等于100000000。"; empty when the figure is in range.
QString figure_range_refusal(const QString& caption, double value);
// What a form says of a figure below 0 where only 0 and more mean something (a head count, a
// subsidy), named by its field's caption: "人数必须大于等于0。"; empty otherwise.
QString below_zero_refusal(const QString& caption, double value);

// The fen of an amount too large to hold: a stored figure beyond +-9e18 fen, no number, or a
// sum that overflows. Its texts show fen_overflow_mark, and a sum that takes it in is it again,
// so a total never leaves out what it cannot hold.
constexpr std::int64_t fen_overflow = INT64_MIN;
inline std::int64_t fen_sum(std::int64_t a, std::int64_t b)
{
    std::int64_t s = 0;
    if (a == fen_overflow || b == fen_overflow || __builtin_add_overflow(a, b, &s))
        return fen_overflow;
    return s;
}
inline std::int64_t fen_negated(std::int64_t a) { return a == fen_overflow ? a : -a; }
inline std::int64_t fen_difference(std::int64_t a, std::int64_t b)
{
    std::int64_t s = 0;
    if (a == fen_overflow || b == fen_overflow || __builtin_sub_overflow(a, b, &s))
        return fen_overflow;
    return s;
}

// round(quantity x price) to the fen, exact, halves away from zero; fen_overflow when out of
// range.
std::int64_t amount_fen(double quantity, double price);

// a + b and a - b exactly, held as the double that stands for the exact result.
double exact_sum(double a, double b);
double exact_difference(double a, double b);

// Report records that keep whole fen in a double field hold fen / 100, the double that stands
// for that decimal (exact below 2^53 fen), and fen_overflow as NaN, which reads back as it.
namespace fen {
// The stored amount rounded to the fen; fen_overflow when it is no number or out of range.
std::int64_t of(double amount);
inline double to_amount(std::int64_t fen)
{
    return fen == fen_overflow ? __builtin_nan("") : double(fen) / 100.0;
}
// total += fen, kept as a whole number of fen.
inline void add(double& total, std::int64_t fen) { total = to_amount(fen_sum(of(total), fen)); }
// total += fen, carrying fen_overflow.
inline void add(std::int64_t& total, std::int64_t fen) { total = fen_sum(total, fen); }
} // namespace fen

// The mark an amount shows, in a figure's cell or in each digit cell, when it cannot be held
// (fen_overflow) or does not fit the ledger form's columns.
inline const QString fen_overflow_mark = QStringLiteral("#");

// Fen as figures: "12.34", "-0.05", "0.00"; fen_overflow gives the mark.
QString fen_text(std::int64_t fen);
// As fen_text without a ".00" ending.
QString fen_text_trimmed(std::int64_t fen);
// Fen in Chinese financial capitals: 1234 -> 壹拾贰元叁角肆分, 0 -> 零元, 50 -> 零元伍角,
// 305 -> 叁元伍分, negative amounts prefixed by 负; fen_overflow gives the mark.
QString fen_capitals(std::int64_t fen);

// The eight digit cells 十 万 千 百 十 元 角 分 of an amount, leading zeros included, each
// remainder keeping the sign (-1250 gives 0 0 0 0 -1 -2 -5 0). The first cell takes all the
// yuan from the hundred thousands up, unreduced (1,234,567.89 gives 12 3 4 5 6 7 8 9). Only an
// amount whose fen do not fit a signed 32-bit integer (21,474,836.48 or more, or below
// -21,474,836.48) fills every cell with the overflow mark instead.
std::array<QString, 8> fen_digit_cells(std::int64_t fen);
// The digit cells of a stored amount rounded to the fen; no number fills them with the mark.
std::array<QString, 8> amount_digit_cells(double amount);

// A stored amount, price or quantity rounded to the fen, with two decimals; never "-0.00". A
// value beyond about 9e16 falls back to plain two-decimal formatting; no number (as an amount
// that could not be held is kept) shows the overflow mark.
QString format_amount(double amount);
// As format_amount without a ".00" ending: 5 -> "5", 12.3 -> "12.30", 40.005 -> "40.01".
QString format_amount_trimmed(double amount);
// The stored amount rounded to the fen, in capitals (fen_capitals); a NaN, an infinity or an
// amount beyond about 9e16 gives "遇到非数字退出!".
QString format_money_capitals(double amount);
