/*
 * Turns stored doubles into exact decimals, computes with them, rounds to whole fen and writes fen
 * as figures, ledger digit cells and Chinese capitals. decimal::of reads a double through
 * few_decimals when it needs at most eight places and a small mantissa, and otherwise parses its
 * shortest to_chars text. The operators align scales and keep every result exact in 128 bits,
 * capping the places at max_scale by rounding. to_fen rounds once with divide_rounded, and every
 * text writer works from those whole fen. A scale of -1 marks a decimal that is not finite and
 * passes through every operator; fen_overflow plays that part for fen.
 */
#include "data/money.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

using int128 = __int128;

// Most places a decimal keeps: of and operator* round anything finer away at this scale, so 1e-300
// becomes 0 at scale 36.
constexpr int max_scale = 36;
// to_fen refuses 9e18 fen or more either way, which stays inside int64 and above fen_overflow
// (INT64_MIN), so a held amount never reads as the overflow value.
constexpr std::int64_t fen_limit = 9000000000000000000LL;

// 10^n by repeated multiplication in 128 bits; callers keep n at 38 or less, the largest power of
// ten an int128 holds.
int128 power_of_ten(int n)
{
    int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// 10^0 .. 10^18, each exact as an int64 and as a double.
constexpr std::int64_t small_powers[] = {1LL,
                                         10LL,
                                         100LL,
                                         1000LL,
                                         10000LL,
                                         100000LL,
                                         1000000LL,
                                         10000000LL,
                                         100000000LL,
                                         1000000000LL,
                                         10000000000LL,
                                         100000000000LL,
                                         1000000000000LL,
                                         10000000000000LL,
                                         100000000000000LL,
                                         1000000000000000LL,
                                         10000000000000000LL,
                                         100000000000000000LL,
                                         1000000000000000000LL};
// 19 entries, so an index below this picks 10^0 to 10^18.
constexpr int small_power_count = int(std::size(small_powers));

// units / 10^drop, halves away from zero.
int128 divide_rounded(int128 units, int drop)
{
    if (drop <= 0)
        return units;
    // 10^39 does not fit 128 bits, and every int128 is below half of it, so the rounded quotient
    // is 0.
    if (drop > 38)
        return 0;
    // Taken only when 10^drop and units both fit int64 and units is above INT64_MIN.
    if (drop < small_power_count && units > INT64_MIN && units <= INT64_MAX) {
        // The usual figures fit 64 bits, where division is a single instruction.
        const std::int64_t u = std::int64_t(units);
        const std::int64_t d = small_powers[drop];
        const std::int64_t q = u / d;
        const std::int64_t r = u % d;
        // Halves away from zero without doubling r: |r| >= d - |r| means 2|r| >= d. With u = -1250
        // and drop 2, q = -12 and r = -50 (division truncates, so r keeps u's sign); 50 >= 50
        // holds and the result is -13.
        if ((r < 0 ? -r : r) >= d - (r < 0 ? -r : r))
            return u < 0 ? q - 1 : q + 1;
        return q;
    }
    const int128 d = power_of_ten(drop);
    const int128 q = units / d;
    const int128 r = units % d;
    // The same halfway test as the 64-bit path, here in 128 bits.
    const int128 twice = r < 0 ? -r * 2 : r * 2;
    if (twice >= d)
        return units < 0 ? q - 1 : q + 1;
    return q;
}

// Multiplies units by 10 `by` times; false on the first overflow, leaving out partly scaled, so a
// caller must not use it then.
bool scaled_up(int128 units, int by, int128& out)
{
    out = units;
    for (int i = 0; i < by; ++i)
        if (__builtin_mul_overflow(out, int128(10), &out))
            return false;
    return true;
}

std::uint64_t magnitude(std::int64_t v)
{
    // Negates in unsigned arithmetic, so INT64_MIN gives 2^63 instead of overflowing.
    return v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
}

QChar capital_digit(unsigned d)
{
    // Indexed by a single digit, 0 to 9.
    static const char16_t digits[] = u"零壹贰叁肆伍陆柒捌玖";
    return QChar(digits[d]);
}

// One group of four digits, 0 < g < 10000, without leading zeros; a run of inner zeros reads
// as one 零, trailing zeros read as nothing.
QString group_words(unsigned g)
{
    static const char16_t* const units[] = {u"仟", u"佰", u"拾", u""};
    const unsigned d[4] = {g / 1000, g / 100 % 10, g / 10 % 10, g % 10};
    QString s;
    bool zero_pending = false;
    bool started = false;
    for (int i = 0; i < 4; ++i) {
        if (d[i] == 0) {
            // A zero counts only once a digit has been written, so leading zeros make no 零: 1005
            // gives 壹仟零伍, and 1050 gives 壹仟零伍拾 with the trailing zero unwritten.
            zero_pending = started;
            continue;
        }
        if (zero_pending)
            s += u'零';
        zero_pending = false;
        started = true;
        s += capital_digit(d[i]);
        s += QString::fromUtf16(units[i]);
    }
    return s;
}

// 0 < n < 10^8.
QString below_yi_words(std::uint64_t n)
{
    const unsigned hi = unsigned(n / 10000);
    const unsigned lo = unsigned(n % 10000);
    QString s;
    if (hi)
        s = group_words(hi) + u'万';
    if (lo) {
        // A lo below 1000 starts with zeros group_words leaves out, so the gap is marked here:
        // 10005 gives 壹万零伍, 10100 gives 壹万零壹佰.
        if (hi && lo < 1000)
            s += u'零';
        s += group_words(lo);
    }
    return s;
}

// n > 0. Above 10^8 the part in 亿 is written the same way, so 10^16 reads 壹亿亿; an all-zero
// 万 group writes no 万, and a gap before the lower digits reads as one 零.
QString integer_words(std::uint64_t n)
{
    constexpr std::uint64_t yi = 100000000;
    if (n < yi)
        return below_yi_words(n);
    QString s = integer_words(n / yi) + u'亿';
    const std::uint64_t lo = n % yi;
    if (lo) {
        // A lo below 10^7 leaves its top digit empty: 100000005 gives 壹亿零伍.
        if (lo < yi / 10)
            s += u'零';
        s += below_yi_words(lo);
    }
    return s;
}

} // namespace

// A stored value that is m / 10^s for a whole m and a small s, with |m| below 2^50, is read
// without its text: there no other decimal of s places lies within a quarter of a unit of 10^-s
// of it, so the shortest decimal that reads back as it is m / 10^s at the least such s, the
// decimal its text would give. Saves the text round trip for every usual figure.
bool few_decimals(double stored, std::int64_t& units, int& scale)
{
    constexpr double limit = 0x1p50;
    constexpr int most = 8;
    // Tries 0 to 8 places in turn, so the first match has the fewest: 12.34 fails at 0 and 1
    // places (12, then 123) and matches at 2, giving 1234 at scale 2.
    for (int s = 0; s <= most; ++s) {
        const double p = double(small_powers[s]);
        const double x = stored * p;
        // Also false for NaN and infinities, whose comparison fails, leaving them to decimal::of.
        if (!(std::fabs(x) < limit))
            return false;
        const double m = std::nearbyint(x);
        // The product x may carry a rounding error; the test is that m reads back as stored, not
        // that x is whole.
        if (m / p == stored) {
            units = std::int64_t(m);
            scale = s;
            return true;
        }
    }
    return false;
}

decimal decimal::of(double stored)
{
    decimal d;
    std::int64_t few = 0;
    int few_scale = 0;
    if (few_decimals(stored, few, few_scale)) {
        d.m_units = few;
        d.m_scale = few_scale;
        return d;
    }
    // Reached only when few_decimals found nothing, which includes NaN, infinities and values it
    // found too large.
    if (!std::isfinite(stored) || std::fabs(stored) >= 1e36) {
        d.m_scale = -1;
        return d;
    }
    char buf[40];
    // Without a format, to_chars writes the shortest text that reads back as stored, fixed or with
    // an exponent such as 1.5e-07 or 1e+20.
    const auto written = std::to_chars(buf, buf + sizeof buf, stored);
    const char* p = buf;
    const char* const end = written.ptr;
    bool minus = false;
    if (p < end && *p == '-') {
        minus = true;
        ++p;
    }
    int128 units = 0;
    int decimals = 0;
    bool after_point = false;
    // Gathers every digit into units, counting those after the point.
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            after_point = true;
            continue;
        }
        units = units * 10 + (*p - '0');
        if (after_point)
            ++decimals;
    }
    int exponent = 0;
    if (p < end && *p == 'e')
        exponent = std::atoi(std::string(p + 1, end).c_str());
    // 1.5e-07 gives units 15, one decimal and exponent -7, so scale 8; 1e+20 gives scale -20,
    // turned below into units times 10^20 at scale 0.
    int scale = decimals - exponent;
    if (scale < 0) {
        units *= power_of_ten(-scale); // below 10^36 by the range check
        scale = 0;
    } else if (scale > max_scale) {
        units = divide_rounded(units, scale - max_scale);
        scale = max_scale;
    }
    d.m_units = minus ? -units : units;
    d.m_scale = scale;
    return d;
}

double decimal::to_double() const
{
    if (!finite())
        return std::nan("");
    constexpr int128 exact_limit = int128(1) << 53;
    // Both operands are exact as doubles, so the division rounds once to the nearest double.
    if (m_units > -exact_limit && m_units < exact_limit && m_scale < small_power_count)
        return double(m_units) / double(small_powers[m_scale]); // both exact: one rounding
    // Otherwise writes units as digits followed by e-scale, such as -123e-20, and lets from_chars
    // round that text to the nearest double.
    char buf[64];
    char* p = buf + sizeof buf;
    int128 u = m_units < 0 ? -m_units : m_units;
    *--p = '\0';
    const std::string exponent = "e-" + std::to_string(m_scale);
    do {
        *--p = char('0' + int(u % 10));
        u /= 10;
    } while (u != 0);
    if (m_units < 0)
        *--p = '-';
    const std::string text = std::string(p) + exponent;
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

bool decimal::to_fen(std::int64_t& fen) const
{
    if (!finite())
        return false;
    int128 f = 0;
    // At two places or more the extra places are rounded off: 40005 at scale 3 drops one place and
    // gives 4001 fen. Below two places units are scaled up: 5 at scale 0 gives 500.
    if (m_scale >= 2) {
        f = divide_rounded(m_units, m_scale - 2);
    } else if (!scaled_up(m_units, 2 - m_scale, f)) {
        return false;
    }
    if (f >= fen_limit || f <= -fen_limit)
        return false;
    fen = std::int64_t(f);
    return true;
}

std::int64_t decimal::fen() const
{
    std::int64_t f = 0;
    return to_fen(f) ? f : fen_overflow;
}

QString figure_range_refusal(const QString& caption, double value)
{
    if (figure_in_range(value))
        return {};
    const QString bound = QString::number(std::int64_t(largest_figure));
    // The bound is written from largest_figure as 100000000; a positive value gets the upper-bound
    // text, any other the lower.
    return caption + (value > 0 ? QStringLiteral("必须小于等于") : QStringLiteral("必须大于等于-")) +
           bound + u'。';
}

QString below_zero_refusal(const QString& caption, double value)
{
    return value < 0 ? caption + QStringLiteral("必须大于等于0。") : QString();
}

std::int64_t fen::of(double amount)
{
    // A whole number of fen, as every total holds, reads without the general decimal: the
    // same argument as few_decimals at two places.
    constexpr double limit = 0x1p50;
    // For 0.07, whatever rounding the product picks up, 7 / 100 reads back as 0.07 and gives 7
    // fen; for 40.005 neither 4000 nor 4001 reads back, so the decimal path rounds 40005 / 10^3 to
    // 4001.
    const double x = amount * 100.0;
    if (std::fabs(x) < limit) {
        const double m = std::nearbyint(x);
        if (m / 100.0 == amount)
            return std::int64_t(m);
    }
    return decimal::of(amount).fen();
}

decimal operator+(const decimal& a, const decimal& b)
{
    decimal r;
    if (!a.finite() || !b.finite()) {
        r.m_scale = -1;
        return r;
    }
    // Both sides are brought to the larger scale first: 1.5 (15 at scale 1) plus 0.25 (25 at scale
    // 2) is 150 + 25 = 175 at scale 2.
    const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
    int128 x = 0;
    int128 y = 0;
    // Any overflow in scaling or adding gives a decimal that is not finite, not a wrapped value.
    if (!scaled_up(a.m_units, scale - a.m_scale, x) || !scaled_up(b.m_units, scale - b.m_scale, y) ||
        __builtin_add_overflow(x, y, &r.m_units)) {
        r.m_scale = -1;
        return r;
    }
    r.m_scale = scale;
    return r;
}

decimal operator-(const decimal& a, const decimal& b)
{
    decimal negated = b;
    // Only the units change, so a b that is not finite stays so and operator+ refuses it.
    negated.m_units = -b.m_units;
    return a + negated;
}

decimal operator*(const decimal& a, const decimal& b)
{
    decimal r;
    if (!a.finite() || !b.finite() || __builtin_mul_overflow(a.m_units, b.m_units, &r.m_units)) {
        r.m_scale = -1;
        return r;
    }
    // Places add: 0.5 times 0.25 is 5 × 25 = 125 at scale 3.
    r.m_scale = a.m_scale + b.m_scale;
    // Past max_scale the extra places are rounded off once, halves away from zero.
    if (r.m_scale > max_scale) {
        r.m_units = divide_rounded(r.m_units, r.m_scale - max_scale);
        r.m_scale = max_scale;
    }
    return r;
}

std::int64_t amount_fen(double quantity, double price)
{
    // The exact product is rounded once: 3 × 0.335 is 1005 at scale 3, 1.005, which gives 101 fen.
    return (decimal::of(quantity) * decimal::of(price)).fen();
}

// 0.1 + 0.2 is 1 + 2 at scale 1, that is 3 at scale 1, which to_double returns as the double
// written 0.3.
double exact_sum(double a, double b) { return (decimal::of(a) + decimal::of(b)).to_double(); }

double exact_difference(double a, double b)
{
    return (decimal::of(a) - decimal::of(b)).to_double();
}

namespace {

// The figures of fen_text written backwards from `end`, without the ".00" when trimmed; returns
// where they start. Reports write a few of these a row, so no text is made on the way.
char16_t* write_fen(std::int64_t fen, bool trimmed, char16_t* end)
{
    // For -5 fen, cents 5 writes 05 and the point, the yuan part writes 0, then the sign: -0.05.
    // The yuan take at most 17 digits, so with point, cents and sign at most 21 units are written
    // into the caller's buffer.
    std::uint64_t mag = magnitude(fen);
    const unsigned cents = unsigned(mag % 100);
    char16_t* p = end;
    if (!trimmed || cents != 0) {
        *--p = char16_t(u'0' + cents % 10);
        *--p = char16_t(u'0' + cents / 10);
        *--p = u'.';
    }
    mag /= 100;
    // A do-while, so a yuan part of 0 still writes one 0.
    do {
        *--p = char16_t(u'0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (fen < 0)
        *--p = u'-';
    return p;
}

QString fen_figures(std::int64_t fen, bool trimmed)
{
    char16_t buf[32];
    char16_t* const end = buf + std::size(buf);
    const char16_t* start = write_fen(fen, trimmed, end);
    return QString(reinterpret_cast<const QChar*>(start), qsizetype(end - start));
}

} // namespace

QString fen_text(std::int64_t fen)
{
    return fen == fen_overflow ? fen_overflow_mark : fen_figures(fen, false);
}

QString fen_text_trimmed(std::int64_t fen)
{
    return fen == fen_overflow ? fen_overflow_mark : fen_figures(fen, true);
}

QString fen_capitals(std::int64_t fen)
{
    if (fen == fen_overflow)
        return fen_overflow_mark;
    const std::uint64_t mag = magnitude(fen);
    const std::uint64_t yuan = mag / 100;
    // 1005 fen gives yuan 10, jiao 0 and fen digit 5, written 壹拾元伍分: a zero jiao or fen digit
    // writes nothing.
    const unsigned jiao = unsigned(mag % 100 / 10);
    const unsigned fen_digit = unsigned(mag % 10);
    QString s = fen < 0 ? QStringLiteral("负") : QString();
    s += yuan ? integer_words(yuan) : QStringLiteral("零");
    s += u'元';
    if (jiao) {
        s += capital_digit(jiao);
        s += u'角';
    }
    if (fen_digit) {
        s += capital_digit(fen_digit);
        s += u'分';
    }
    return s;
}

std::array<QString, 8> fen_digit_cells(std::int64_t fen)
{
    std::array<QString, 8> cells;
    if (fen > INT32_MAX || fen < INT32_MIN) {
        cells.fill(fen_overflow_mark);
        return cells;
    }
    const std::int64_t yuan = fen / 100;
    const std::int64_t parts[8] = {yuan / 100000,     yuan % 100000 / 10000, yuan % 10000 / 1000,
                                   yuan % 1000 / 100, yuan % 100 / 10,       yuan % 10,
                                   fen % 100 / 10,    fen % 10};
    for (int i = 0; i < 8; ++i)
        cells[std::size_t(i)] = QString::number(parts[i]);
    return cells;
}

std::array<QString, 8> amount_digit_cells(double amount)
{
    std::int64_t fen = 0;
    // Beyond what to_fen holds the cells are the mark; within it, fen_digit_cells still marks
    // amounts whose fen exceed 32 bits.
    if (decimal::of(amount).to_fen(fen))
        return fen_digit_cells(fen);
    std::array<QString, 8> cells;
    cells.fill(fen_overflow_mark);
    return cells;
}

QString format_amount(double amount)
{
    std::int64_t fen = 0;
    // Tested before to_fen so NaN and infinities show the mark rather than QString::number's text.
    if (!std::isfinite(amount))
        return fen_overflow_mark;
    // A finite amount too large for whole fen falls back to Qt's own two-decimal text.
    if (!decimal::of(amount).to_fen(fen))
        return QString::number(amount, 'f', 2);
    // Rounding to fen first keeps -0.001 from showing -0.00: it rounds to 0 fen and prints 0.00.
    return fen_text(fen);
}

QString format_amount_trimmed(double amount)
{
    std::int64_t fen = 0;
    // Here the fen are tried first; only an amount they refuse is then tested for being no number.
    if (decimal::of(amount).to_fen(fen))
        return fen_text_trimmed(fen);
    if (!std::isfinite(amount))
        return fen_overflow_mark;
    QString s = QString::number(amount, 'f', 2);
    if (s.endsWith(QLatin1String(".00")))
        s.chop(3);
    return s;
}

QString format_money_capitals(double amount)
{
    std::int64_t fen = 0;
    // Any amount to_fen refuses, too large or no number, gets this one text.
    if (!decimal::of(amount).to_fen(fen))
        return QStringLiteral("遇到非数字退出!");
    return fen_capitals(fen);
}
