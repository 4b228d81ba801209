#include "data/convert.h"

#include <cmath>
#include <cstdint>

namespace {

// Whole fen of an amount; false for NaN, infinities and amounts whose fen do not fit 64 bits.
bool to_fen(double amount, std::int64_t& fen)
{
    const double x = amount * 100.0;
    if (!(std::fabs(x) < 9.0e18))
        return false;
    fen = std::llround(x);
    return true;
}

std::uint64_t magnitude(std::int64_t v)
{
    return v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
}

QChar capital_digit(unsigned d)
{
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
        if (lo < yi / 10)
            s += u'零';
        s += below_yi_words(lo);
    }
    return s;
}

} // namespace

QString format_amount(double amount)
{
    std::int64_t fen = 0;
    if (!to_fen(amount, fen))
        return QString::number(amount, 'f', 2);
    const std::uint64_t mag = magnitude(fen);
    const unsigned cents = unsigned(mag % 100);
    QString s = fen < 0 ? QStringLiteral("-") : QString();
    s += QString::number(mag / 100);
    s += u'.';
    s += QChar(u'0' + cents / 10);
    s += QChar(u'0' + cents % 10);
    return s;
}

QString format_amount_trimmed(double amount)
{
    QString s = format_amount(amount);
    if (s.endsWith(QLatin1String(".00")))
        s.chop(3);
    return s;
}

QString format_money_capitals(double amount)
{
    std::int64_t fen = 0;
    if (!to_fen(amount, fen))
        return QStringLiteral("遇到非数字退出!");
    const std::uint64_t mag = magnitude(fen);
    const std::uint64_t yuan = mag / 100;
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
