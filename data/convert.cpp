/*
 * Converts ADO variant column values and stored result cells into ints, 64-bit keys, doubles,
 * texts and dates, and formats ids, purchase states and permission bits as texts. Each public
 * variant_to_* reader switches on the variant's tag and passes the payload to a helper in the
 * anonymous namespace, which does bit-width truncation, saturating or half-to-even rounding,
 * locale-free text scanning, currency formatting or MS-DOS date decoding. The cell_to_* readers
 * scan a text cell directly and otherwise defer to the matching variant reader. No call keeps
 * state, and this file's own code throws only the overflow raised for a currency or decimal that
 * does not fit an int.
 */
#include "data/convert.h"

#include "data/listed_names.h"

#include "platform/ado/database_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using ado::variant;

namespace {

// Error code attached to the database_error that overflow() throws.
constexpr std::int32_t DISP_E_OVERFLOW_CODE = std::int32_t(0x8002000Au);
// Kept as doubles so reals compare against the int bounds without a cast first; both bounds are
// exact in a double.
constexpr double int_min = std::numeric_limits<int>::min();
constexpr double int_max = std::numeric_limits<int>::max();

// The uint32 step drops the high half and the int32 step reads the rest as signed, so a payload of
// 0xFFFFFFFF gives -1.
std::int32_t low_word(std::int64_t payload)
{
    return std::int32_t(std::uint32_t(std::uint64_t(payload)));
}

// Signed low 16 bits: a payload of 65535 gives -1.
std::int16_t low_half(std::int64_t payload)
{
    return std::int16_t(std::uint16_t(std::uint64_t(payload)));
}

// Unsigned low 8 bits, 0 to 255, so an 8-bit value never reads as negative.
int low_byte(std::int64_t payload)
{
    return int(std::uint8_t(std::uint64_t(payload)));
}

bool is_text_tag(ado::vartype t)
{
    return t == ado::VT_BSTR || t == ado::VT_LPSTR || t == ado::VT_LPWSTR;
}

// Reals beyond the int range saturate instead of overflowing the conversion.
int saturate(double x)
{
    // NaN compares false with both bounds, so it has to be caught before them.
    if (std::isnan(x))
        return 0;
    // The bounds are tested before the cast because converting a double outside the int range is
    // undefined; int(x) is reached only strictly inside it.
    if (x <= int_min)
        return std::numeric_limits<int>::min();
    if (x >= int_max)
        return std::numeric_limits<int>::max();
    return int(x);
}

[[noreturn]] void overflow()
{
    throw ado::database_error(QString(), QStringLiteral("Overflow"), DISP_E_OVERFLOW_CODE);
}

// The platform's change of a decimal to VT_I4: nearest, halves to even, overflow raised.
int decimal_to_int(double x)
{
    // Unlike saturate, a NaN decimal is an overflow error, not 0.
    if (std::isnan(x))
        overflow();
    double r = std::round(x); // halves away from zero
    // Undoes round's away-from-zero choice when an exact half lands on an odd value: 2.5 rounds to
    // 3, which is odd, minus 1 gives 2; -2.5 rounds to -3, plus 1 gives -2.
    if (std::fabs(x - std::trunc(x)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        r -= std::copysign(1.0, x);
    // The check uses the rounded value, so 2147483647.4 passes while 2147483647.5, rounding to the
    // even 2147483648, overflows.
    if (r < int_min || r > int_max)
        overflow();
    return int(r);
}

// The payload counts ten-thousandths; the quotient truncates toward zero and the remainder keeps
// the input's sign.
int currency_to_int(std::int64_t ten_thousandths)
{
    std::int64_t q = ten_thousandths / 10000;
    const std::int64_t r = ten_thousandths % 10000;
    const std::int64_t half = r < 0 ? -r : r;
    // Ties go to the even quotient: 25000 stays 2, 35000 becomes 4, and -35000 becomes -4 because
    // q % 2 is -1 there.
    if (half > 5000 || (half == 5000 && q % 2 != 0))
        q += r < 0 ? -1 : 1;
    if (q < std::numeric_limits<int>::min() || q > std::numeric_limits<int>::max())
        overflow();
    return int(q);
}

qsizetype skip_space(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

bool ascii_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// Only ASCII digits count and reading stops at the first other character, so "12abc" gives 12 and
// "abc" gives 0.
int text_to_int(const QString& s)
{
    qsizetype i = skip_space(s);
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    std::int64_t v = 0;
    // One past INT_MAX, so "-2147483648" reaches exactly the limit and maps to INT_MIN, while any
    // larger magnitude saturates.
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    for (; i < s.size() && ascii_digit(s[i]); ++i)
        if (v < limit) // stop growing once saturated; the digits are still consumed
            v = v * 10 + (s[i].unicode() - u'0');
    if (negative)
        return v >= limit ? std::numeric_limits<int>::min() : int(-v);
    return v >= limit ? std::numeric_limits<int>::max() : int(v);
}

double text_to_double(const QString& s)
{
    // Take the longest prefix of the C grammar, then convert it with from_chars, which never
    // looks at the locale.
    qsizetype i = skip_space(s);
    // The sign is kept aside and applied last, so a magnitude out of range becomes an infinity of
    // the right sign.
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    std::string num;
    int magnitude = 0;       // decimal position of the first significant digit, for range errors
    bool significant = false;
    bool digits = false;
    for (; i < s.size() && ascii_digit(s[i]); ++i, digits = true) {
        num += char(s[i].unicode());
        significant = significant || s[i] != u'0';
        // Counts integer digits from the first nonzero one, capped so a long run of digits cannot
        // overflow the counter.
        if (significant && magnitude < 100000)
            ++magnitude;
    }
    if (i < s.size() && s[i] == u'.') {
        num += '.';
        for (++i; i < s.size() && ascii_digit(s[i]); ++i, digits = true) {
            num += char(s[i].unicode());
            // Zeros after the point that come before any significant digit move the magnitude
            // down: in "0.001" two zeros give -2.
            if (!significant && s[i] == u'0' && magnitude > -100000)
                --magnitude;
            significant = significant || s[i] != u'0';
        }
    }
    // No digit on either side of the point, as in "", "-" or ".", reads as 0.0.
    if (!digits)
        return 0.0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        bool exp_negative = false;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exp_negative = s[j++] == u'-';
        // The exponent is taken only when a digit follows the e and its sign, so "1e" and "1e+"
        // read as 1.
        if (j < s.size() && ascii_digit(s[j])) {
            num += exp_negative ? "e-" : "e";
            int exp = 0;
            for (; j < s.size() && ascii_digit(s[j]); ++j) {
                num += char(s[j].unicode());
                // Capped at 100000 so the int cannot overflow, while every digit is still copied
                // into num.
                exp = std::min(exp * 10 + (s[j].unicode() - u'0'), 100000);
            }
            magnitude += exp_negative ? -exp : exp;
        }
    }
    double v = 0.0;
    // On a range error from_chars leaves v untouched, so magnitude decides: "1e400" has magnitude
    // 401 and becomes infinity, "0.001e-400" has -402 and becomes 0.
    if (std::from_chars(num.data(), num.data() + num.size(), v).ec ==
        std::errc::result_out_of_range)
        v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
}

QString currency_text(std::int64_t ten_thousandths)
{
    const bool negative = ten_thousandths < 0;
    // Negated in unsigned arithmetic so the most negative int64 still gets its magnitude.
    const std::uint64_t mag = negative ? std::uint64_t(0) - std::uint64_t(ten_thousandths)
                                       : std::uint64_t(ten_thousandths);
    // Trailing zeros are cut but two decimals always stay: 12345000 gives "1234.50", 12340 gives
    // "1.234" and 12345 gives "1.2345".
    QString frac = QString::number(mag % 10000).rightJustified(4, u'0');
    if (frac.endsWith(QLatin1String("00")))
        frac.chop(2);
    else if (frac.endsWith(u'0'))
        frac.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(mag / 10000) + u'.' +
           frac;
}

// MS-DOS date (high 16 bits) and time (low 16 bits). Fields out of range make the date
// invalid rather than rolling over into the next month or day.
ado::ole_date dos_date_time(std::uint32_t word)
{
    const unsigned date = word >> 16;
    const unsigned time = word & 0xFFFFu;
    // Seven bits of year counted from 1980, four of month and five of day; five bits of hour, six
    // of minute and five of seconds in two-second units, so the seconds are always even.
    const int year = int(date >> 9) + 1980;
    const int month = int((date >> 5) & 0xFu);
    const int day = int(date & 0x1Fu);
    const int hour = int(time >> 11);
    const int minute = int((time >> 5) & 0x3Fu);
    const int second = int(time & 0x1Fu) * 2;
    // The 7-bit year field reaches 2107; years past 2099 are refused here, before set_date_time
    // sees them.
    if (year > 2099)
        return ado::ole_date::invalid_date();
    ado::ole_date d;
    d.set_date_time(year, month, day, hour, minute, second); // invalid when out of range
    return d;
}

// Rebuilding from the calendar parts drops fractions of a second and turns every date that is
// not valid (a database NULL too) into an invalid one.
ado::ole_date whole_seconds(const ado::ole_date& d)
{
    ado::ole_date::parts p;
    if (!d.get_parts(p))
        return ado::ole_date::invalid_date();
    return ado::ole_date(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

} // namespace

// VT_UINT, VT_I8, VT_UI8, VT_DATE and every tag without a case fall to default and give 0.
int variant_to_int(const variant& value)
{
    switch (value.type()) {
    case ado::VT_I2:
    case ado::VT_BOOL:
    case ado::VT_UI2:
        return low_half(value.int_payload());
    case ado::VT_I1:
    case ado::VT_UI1:
        return low_byte(value.int_payload());
    case ado::VT_I4:
    case ado::VT_UI4:
    case ado::VT_INT:
        return low_word(value.int_payload());
    case ado::VT_R4:
    case ado::VT_R8:
        // Adding 0.5 and truncating gives 2 for 1.6 and -1 for -1.5.
        return saturate(std::trunc(value.real_payload() + 0.5));
    case ado::VT_CY:
        // The ten-thousandths payload is rounded to whole units and may throw.
        return currency_to_int(value.int_payload());
    case ado::VT_DECIMAL:
        return decimal_to_int(value.real_payload());
    case ado::VT_BSTR:
    case ado::VT_LPSTR:
    case ado::VT_LPWSTR:
        return text_to_int(value.text_payload());
    default:
        return 0;
    }
}

// Uses the same tag grouping as variant_to_int, but nothing is rounded or saturated and nothing
// throws.
double variant_to_double(const variant& value)
{
    switch (value.type()) {
    case ado::VT_I2:
    case ado::VT_BOOL:
    case ado::VT_UI2:
        return low_half(value.int_payload());
    case ado::VT_I1:
    case ado::VT_UI1:
        return low_byte(value.int_payload());
    case ado::VT_I4:
    case ado::VT_UI4:
    case ado::VT_INT:
        return low_word(value.int_payload());
    case ado::VT_R4:
    case ado::VT_R8:
    case ado::VT_DECIMAL:
        return value.real_payload();
    case ado::VT_CY:
        // Divided in double, so 12345 gives 1.2345.
        return double(value.int_payload()) / 10000.0;
    case ado::VT_BSTR:
    case ado::VT_LPSTR:
    case ado::VT_LPWSTR:
        return text_to_double(value.text_payload());
    default:
        return 0.0;
    }
}

// Builds the raw text for the tag, then passes every result, an empty one too, through
// listed_name.
QString variant_to_string(const variant& value)
{
    const auto t = value.type();
    QString s;
    switch (t) {
    case ado::VT_I2:
        s = QString::number(low_half(value.int_payload()));
        break;
    case ado::VT_I4:
    case ado::VT_UI4:
    case ado::VT_INT:
    case ado::VT_UINT:
    case ado::VT_I8:
    case ado::VT_UI8:
        s = QString::number(low_word(value.int_payload()));
        break;
    case ado::VT_I1:
    case ado::VT_UI1:
        s = QString::number(low_byte(value.int_payload()));
        break;
    case ado::VT_UI2:
        // Unlike variant_to_int, this reads a 16-bit unsigned value as unsigned, so 65535 stays
        // 65535.
        s = QString::number(std::uint16_t(std::uint64_t(value.int_payload())));
        break;
    case ado::VT_R4:
        // Fixed notation with '.', so 1.5 prints as "1.5000" here and as "1.50000000" for VT_R8.
        s = QString::number(value.real_payload(), 'f', 4);
        break;
    case ado::VT_R8:
    case ado::VT_DECIMAL:
        s = QString::number(value.real_payload(), 'f', 8);
        break;
    case ado::VT_CY:
        s = currency_text(value.int_payload());
        break;
    case ado::VT_DATE:
        s = value.date_payload().format(u"%Y-%m-%d    %H:%M:%S");
        break;
    case ado::VT_BOOL:
        s = value.int_payload() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        break;
    case ado::VT_VOID:
        // The low 32 bits in lowercase hex, with no prefix.
        s = QString::number(std::uint32_t(std::uint64_t(value.int_payload())), 16);
        break;
    case ado::VT_BLOB:
    case ado::VT_BLOB_OBJECT:
        s = QStringLiteral("[BLOB]");
        break;
    default:
        // Text tags are tested here rather than as cases; a byte array (VT_ARRAY combined with
        // VT_UI1) shows as a blob, and anything else leaves s empty.
        if (is_text_tag(t))
            s = value.text_payload();
        else if (t == (ado::VT_ARRAY | ado::VT_UI1))
            s = QStringLiteral("[BLOB]");
        break;
    }
    return listed_name(std::move(s));
}

// Every branch ends in whole_seconds, which drops fractions and turns the null date into an
// invalid one.
ado::ole_date variant_to_date(const variant& value)
{
    ado::ole_date d;
    switch (value.type()) {
    case ado::VT_DATE:
        d = value.date_payload();
        break;
    case ado::VT_R8:
    case ado::VT_R4:
        d = ado::ole_date(value.real_payload());
        break;
    case ado::VT_BSTR:
    case ado::VT_LPSTR:
    case ado::VT_LPWSTR:
        d = ado::ole_date::parse(value.text_payload());
        break;
    case ado::VT_I4:
    case ado::VT_INT:
    case ado::VT_UINT:
    case ado::VT_I8:
    case ado::VT_UI8:
        // Only the low 32 bits of the payload are decoded as an MS-DOS date and time.
        d = dos_date_time(std::uint32_t(std::uint64_t(value.int_payload())));
        break;
    // VT_UI4 keeps the default-constructed date and is not decoded.
    case ado::VT_UI4:
        break;
    default:
        // Tags without a case start as the null date, which whole_seconds then makes invalid.
        d = ado::ole_date::null_date();
        break;
    }
    return whole_seconds(d);
}

// A text cell is scanned directly by text_to_int, giving the same result as a VT_BSTR variant
// without building one.
int cell_to_int(const ado::stored_cell& cell)
{
    return cell.is_text() ? text_to_int(cell.text()) : variant_to_int(cell.value());
}

std::int64_t variant_to_key(const variant& value)
{
    switch (value.type()) {
    case ado::VT_I1: case ado::VT_I2: case ado::VT_I4: case ado::VT_INT: case ado::VT_I8:
    case ado::VT_UI1: case ado::VT_UI2: case ado::VT_UI4: case ado::VT_UINT: case ado::VT_UI8:
        return value.int_payload();
    case ado::VT_R4:
    case ado::VT_R8: {
        // 2^63 is the first double beyond the range.
        const double d = value.real_payload();
        // Only whole values in [-2^63, 2^63) convert. A fractional or too large real, and
        // currency, decimal and text values, fall through to variant_to_int with its int range and
        // rounding.
        if (d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return std::int64_t(d);
        break;
    }
    default: break;
    }
    return variant_to_int(value);
}

std::int64_t cell_to_key(const ado::stored_cell& cell)
{
    // A text key goes through text_to_int, so it is held to the int range.
    return cell.is_text() ? text_to_int(cell.text()) : variant_to_key(cell.value());
}

double cell_to_double(const ado::stored_cell& cell)
{
    return cell.is_text() ? text_to_double(cell.text()) : variant_to_double(cell.value());
}

QString cell_to_string(const ado::stored_cell& cell)
{
    return cell.is_text() ? listed_name(cell.text()) : variant_to_string(cell.value());
}

ado::ole_date cell_to_date(const ado::stored_cell& cell)
{
    if (!cell.is_text())
        return variant_to_date(cell.value());
    // The date grammar is ASCII, so UTF-8 bytes parse as their decoded text would.
    const std::string_view bytes = cell.bytes();
    // A UTF-16 cell is parsed as text; any other cell's raw bytes go to the byte overload of
    // parse, which skips decoding.
    return whole_seconds(cell.utf16() ? ado::ole_date::parse(cell.text())
                                      : ado::ole_date::parse(bytes.data(), int(bytes.size())));
}

QString format_id(std::int64_t id)
{
    // The sign takes one of the ten places, so -42 gives "-000000042" and 42 gives "0000000042";
    // the unsigned negation keeps the most negative id exact.
    if (id < 0)
        return u'-' + QString::number(std::uint64_t(0) - std::uint64_t(id)).rightJustified(9, u'0');
    return QString::number(id).rightJustified(10, u'0');
}

QString get_caigou_status_name(int status)
{
    switch (status) {
    case 0: return QStringLiteral("未入库");
    case 1: return QStringLiteral("已经入库");
    case 2: return QStringLiteral("无效");
    default: return {};
    }
}

QString get_permission_name(unsigned bit)
{
    struct entry {
        unsigned bit;
        const char16_t* name;
    };
    static const entry table[] = {
        {0x1u, u"用户管理"},        {0x2u, u"物资基本信息"},     {0x4u, u"采购物资"},
        {0x8u, u"物资入库"},        {0x10u, u"物资出库"},        {0x20u, u"项目信息"},
        {0x40u, u"物资类别"},       {0x80u, u"计量单位管理"},    {0x100u, u"操作记录"},
        {0x200u, u"每日台账统计"},  {0x400u, u"明细账统计"},     {0x800u, u"统计采购单"},
        {0x1000u, u"可以统计数据"}, {0x80000000u, u"可以修改删除数据"},
    };
    // A linear scan for an exact match over the fourteen entries of the static table.
    for (const entry& e : table)
        if (e.bit == bit)
            return QString::fromUtf16(e.name);
    return {};
}
