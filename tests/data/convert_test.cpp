/*
 * Checks the value conversions and text formatting that data/convert.h provides. Table-driven
 * tests cover variant to int, double, string and date, ID and amount formatting, money capitals,
 * and status and permission names. Each case carries a `why` or amount that is streamed into its
 * failure message. A random sweep compares format_money_capitals with reference_integer_words, an
 * independent digit scan, but only on the numbers where that scan is sound. The pinyin test swaps
 * the global hanzi_table for the length of the test and puts the saved copy back.
 */
#include "data/convert.h"
#include "data/hanzi_table.h"
#include "data/money.h"

#include "platform/ado/database_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using ado::variant;

namespace {

// The int, date and money-capital tables use NaN and infinity to check that non-finite reals give
// 0, an invalid date or the error text.
const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double inf_value = std::numeric_limits<double>::infinity();

// Builds a text variant from a UTF-16 literal, so cases can hold Chinese and full-width characters
// directly.
variant text(const char16_t* s) { return variant(QString::fromUtf16(s)); }

struct int_case {
    const char* why;
    variant value;
    int expected;
};

struct double_case {
    const char* why;
    variant value;
    double expected;
};

struct string_case {
    const char* why;
    variant value;
    QString expected;
};

struct money_case {
    double amount;
    const char16_t* expected;
};

// The digit scan of the capitals rule for a whole amount 0 < n < 2^31, kept here as an
// independent reference: position units 拾佰仟, a 0 reads 零 only before a non-zero digit, the
// group units 元 万 亿 after positions 0, 4 and 8.
QString reference_integer_words(int n)
{
    // Indexed by the digit's value, so digits[0] is 零.
    static const char16_t digits[] = u"零壹贰叁肆伍陆柒捌玖";
    // Indexed by the position within a group of four, pos % 4. Slot 0 is never appended, because c
    // == 0 takes no position unit.
    static const char16_t units[] = u" 拾佰仟";
    const QString s = QString::number(n);
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // pos counts places from the right. For 10001, the leading 1 has pos 4, which gives 壹 and
        // then 万. The zeros at pos 3 and 2 stay silent because the next digit is also 0. The zero
        // at pos 1 reads 零 because a 1 follows. The final 1 gives 壹元, so the result is 壹万零壹元.
        const int pos = int(s.size()) - 1 - i;
        const int d = s[i].unicode() - u'0';
        const int c = pos % 4;
        if (d != 0) {
            out += QChar(digits[d]);
            if (c)
                out += QChar(units[c]);
        } else if (c != 0 && i + 1 < s.size() && s[i + 1] != u'0') {
            out += u'零';
        }
        // The group unit is appended even when the digit here is 0, so a number of nine or more
        // digits always gets 万 at pos 4. That is why the sweep below skips an all-zero 万 group.
        if (c == 0)
            out += pos == 0 ? u'元' : pos == 4 ? u'万' : u'亿';
    }
    return out;
}

} // namespace

// Every real case agrees with truncating x + 0.5 toward zero: -2.7 gives -2.2 and then -2.
// Currency and decimal round half to even instead, and integer tags are reinterpreted by width and
// signedness.
TEST(Convert, VariantToInt)
{
    // of_currency takes the amount scaled by 10000, so 25000 is 2.5 and -25001 is -2.5001.
    const int_case cases[] = {
        {"halves round up", variant(2.5), 3},
        {"below a half truncates", variant(2.49), 2},
        {"negative halves round toward zero", variant(-2.5), -2},
        {"negative reals truncate toward zero", variant(-2.7), -2},
        {"small negative gives 0", variant(-0.6), 0},
        {"float tag", variant::of_real(ado::VT_R4, 2.5), 3},
        {"reals above the int range saturate", variant(1e12), std::numeric_limits<int>::max()},
        {"reals below the int range saturate", variant(-1e12), std::numeric_limits<int>::min()},
        {"NaN gives 0", variant(nan_value), 0},
        {"true is -1", variant(true), -1},
        {"null", variant::null(), 0},
        {"empty", variant(), 0},
        {"text stops at the first non-digit", text(u" 42abc"), 42},
        {"text with a sign", text(u"-17"), -17},
        {"full-width blank is white space", text(u"\u3000 7"), 7},
        {"no digits", text(u"abc"), 0},
        {"long text saturates", text(u"99999999999"), std::numeric_limits<int>::max()},
        {"long negative text saturates", text(u"-99999999999"), std::numeric_limits<int>::min()},
        {"wide text tag", variant::of_text(ado::VT_LPWSTR, QStringLiteral("12")), 12},
        {"unsigned 16-bit is read signed", variant::of_int(ado::VT_UI2, 65535), -1},
        {"signed byte is read unsigned", variant::of_int(ado::VT_I1, -1), 255},
        {"unsigned 32-bit keeps its bits", variant(std::uint32_t(0xFFFFFFFFu)), -1},
        {"64-bit integers give 0", variant(std::int64_t(5)), 0},
        {"dates give 0", variant(ado::ole_date(2024, 1, 1)), 0},
        {"currency halves to even (down)", variant::of_currency(25000), 2},
        {"currency halves to even (up)", variant::of_currency(35000), 4},
        {"negative currency", variant::of_currency(-25001), -3},
        {"decimal halves to even", variant::of_real(ado::VT_DECIMAL, 2.5), 2},
        {"decimal rounds to nearest", variant::of_real(ado::VT_DECIMAL, -3.6), -4},
    };
    for (const int_case& c : cases)
        EXPECT_EQ(variant_to_int(c.value), c.expected) << c.why;
}

// Reals beyond the int range saturate, but currency and decimal amounts beyond it throw. 2^50 in
// currency units is about 1.1e11.
TEST(Convert, CurrencyOrDecimalBeyondTheIntRangeRaisesADatabaseError)
{
    EXPECT_THROW(variant_to_int(variant::of_currency(std::int64_t(1) << 50)), ado::database_error);
    EXPECT_THROW(variant_to_int(variant::of_real(ado::VT_DECIMAL, 3e9)), ado::database_error);
}

// Text reads as its longest numeric prefix. An exponent with no digits is dropped, and a comma
// ends the number.
TEST(Convert, VariantToDouble)
{
    const double_case cases[] = {
        {"text prefix with exponent", text(u"1.5e3xyz"), 1500.0},
        {"blank and sign", text(u" -2.25"), -2.25},
        {"point first", text(u".5"), 0.5},
        {"point last", text(u"5."), 5.0},
        {"incomplete exponent is left out", text(u"1e+"), 1.0},
        {"comma is not a decimal point", text(u"1,5"), 1.0},
        {"nothing readable", text(u"abc"), 0.0},
        {"overflow", text(u"-1e999"), -inf_value},
        {"underflow", text(u"1e-999"), 0.0},
        {"tiny without exponent",
         variant(QStringLiteral("0.") + QString(400, u'0') + u'1'), 0.0},
        {"true is -1", variant(true), -1.0},
        {"unsigned 32-bit keeps its bits", variant(std::uint32_t(0xFFFFFFFFu)), -1.0},
        {"currency", variant::of_currency(12345), 1.2345},
        {"64-bit integers give 0", variant(std::int64_t(5)), 0.0},
        {"null", variant::null(), 0.0},
    };
    for (const double_case& c : cases)
        EXPECT_EQ(variant_to_double(c.value), c.expected) << c.why;
}

// Each tag has its own format: doubles get eight decimals, floats four, currency between two and
// four. A 64-bit value keeps only its low word.
TEST(Convert, VariantToString)
{
    const string_case cases[] = {
        {"null", variant::null(), QString()},
        {"trimmed text", text(u"  ab \t"), QStringLiteral("ab")},
        {"double, eight decimals", variant(1.5), QStringLiteral("1.50000000")},
        {"float, four decimals", variant::of_real(ado::VT_R4, 0.25), QStringLiteral("0.2500")},
        {"decimal as double", variant::of_real(ado::VT_DECIMAL, 2), QStringLiteral("2.00000000")},
        {"true", variant(true), QStringLiteral("TRUE")},
        {"false", variant(false), QStringLiteral("FALSE")},
        {"short", variant::of_int(ado::VT_I2, -3), QStringLiteral("-3")},
        {"unsigned short", variant::of_int(ado::VT_UI2, 65535), QStringLiteral("65535")},
        {"64-bit: low word", variant(std::int64_t(0x100000005)), QStringLiteral("5")},
        {"byte", variant::of_int(ado::VT_I1, -1), QStringLiteral("255")},
        {"void as hex", variant::of_int(ado::VT_VOID, 255), QStringLiteral("ff")},
        {"date", variant(ado::ole_date(45000.5)), QStringLiteral("2023-03-15    12:00:00")},
        {"currency, two decimals", variant::of_currency(123400), QStringLiteral("12.34")},
        {"currency, four decimals", variant::of_currency(123456), QStringLiteral("12.3456")},
        {"currency, whole", variant::of_currency(50000), QStringLiteral("5.00")},
        {"negative currency", variant::of_currency(-5), QStringLiteral("-0.0005")},
        {"bytes", variant::of_blob(QByteArray("x")), QStringLiteral("[BLOB]")},
        {"other tags", variant::of_int(ado::VT_ERROR, 1), QString()},
    };
    for (const string_case& c : cases)
        EXPECT_EQ(variant_to_string(c.value), c.expected) << c.why;
}

TEST(Convert, VariantToDate)
{
    // Packs an MS-DOS date into the high 16 bits and a time into the low 16. The year counts from
    // 1980 at bit 9, the month sits at bit 5 and the day at bit 0. The hour is at bit 11, the
    // minute at bit 5, and seconds are stored halved. For example, dos(2024,3,1,8,30,10) packs
    // date 44<<9|3<<5|1 = 22625.
    const auto dos = [](int y, int mo, int d, int h, int mi, int s) {
        const std::uint32_t date = std::uint32_t((y - 1980) << 9 | mo << 5 | d);
        const std::uint32_t time = std::uint32_t(h << 11 | mi << 5 | s / 2);
        return variant(std::int32_t(date << 16 | time));
    };
    const struct {
        const char* why;
        variant value;
        ado::ole_date expected;
    } cases[] = {
        {"NULL is invalid, not null", variant::null(), ado::ole_date::invalid_date()},
        {"empty", variant(), ado::ole_date::invalid_date()},
        {"short", variant::of_int(ado::VT_I2, 5), ado::ole_date::invalid_date()},
        {"date", variant(ado::ole_date(45000.5)), ado::ole_date(2023, 3, 15, 12)},
        {"fractions of a second drop", variant(45000.5 + 0.3 / 86400), ado::ole_date(2023, 3, 15, 12)},
        {"day number out of range", variant(1e300), ado::ole_date::invalid_date()},
        {"NaN", variant(nan_value), ado::ole_date::invalid_date()},
        {"text", text(u"2024-03-01 08:30:00"), ado::ole_date(2024, 3, 1, 8, 30)},
        {"unparsable text", text(u"gestern"), ado::ole_date::invalid_date()},
        {"MS-DOS date and time", dos(2024, 3, 1, 8, 30, 10), ado::ole_date(2024, 3, 1, 8, 30, 10)},
        {"MS-DOS 30 February", dos(2024, 2, 30, 0, 0, 0), ado::ole_date::invalid_date()},
        {"MS-DOS zero", variant(std::int32_t(0)), ado::ole_date::invalid_date()},
        {"MS-DOS year 2100", dos(2100, 1, 1, 0, 0, 0), ado::ole_date::invalid_date()},
        {"unsigned 32-bit is the zero date", variant(std::uint32_t(77)), ado::ole_date()},
    };
    for (const auto& c : cases) {
        const ado::ole_date d = variant_to_date(c.value);
        // Status is always compared, but the formatted text only when a valid date is expected.
        EXPECT_EQ(d.status(), c.expected.status()) << c.why;
        if (c.expected.is_valid()) {
            EXPECT_EQ(d.format(u"%Y-%m-%d %H:%M:%S"), c.expected.format(u"%Y-%m-%d %H:%M:%S"))
                << c.why;
        }
    }
}

TEST(Convert, FormatIdAndAmounts)
{
    // Pads with zeros to ten characters, and a minus sign takes one of them. INT_MIN needs eleven
    // characters and is printed whole.
    EXPECT_EQ(format_id(123), QStringLiteral("0000000123"));
    EXPECT_EQ(format_id(-123), QStringLiteral("-000000123"));
    EXPECT_EQ(format_id(std::numeric_limits<int>::min()), QStringLiteral("-2147483648"));

    const struct {
        double amount;
        const char* plain;
        const char* trimmed;
    } cases[] = {
        {0, "0.00", "0"},
        {-0.001, "0.00", "0"},
        {1234.5, "1234.50", "1234.50"},
        {3.0, "3.00", "3"},
        {3.1, "3.10", "3.10"},
        {-2, "-2.00", "-2"},
        {0.125, "0.13", "0.13"},
        {0.995, "1.00", "1"}, // 0.995 * 100 is 99.5: whole fen round it up, as in the capitals
        {1e20, "100000000000000000000.00", "100000000000000000000"},
    };
    // format_amount rounds to two decimals and gives -0.001 as 0.00, without a sign. The trimmed
    // form drops .00 only from whole amounts, so 3.10 keeps both decimals.
    for (const auto& c : cases) {
        EXPECT_EQ(format_amount(c.amount), QLatin1String(c.plain)) << c.amount;
        EXPECT_EQ(format_amount_trimmed(c.amount), QLatin1String(c.trimmed)) << c.amount;
    }
}

// Amounts round to whole fen before conversion, so 5.9985 reads 陆元. The case list shows that 1e16
// still converts, while 1e17, NaN and infinity give the error text.
TEST(Convert, MoneyCapitals)
{
    const money_case cases[] = {
        {0, u"零元"},
        {0.5, u"零元伍角"},
        {10, u"壹拾元"},
        {101, u"壹佰零壹元"},
        {1001, u"壹仟零壹元"},
        {10001, u"壹万零壹元"},
        {100000, u"壹拾万元"},
        {10010000, u"壹仟零壹万元"},
        {12.34, u"壹拾贰元叁角肆分"},
        {3.05, u"叁元伍分"},
        {3.01, u"叁元壹分"},
        {100.01, u"壹佰元壹分"},
        {5.9985, u"陆元"},
        {0.995, u"壹元"},
        {99999999.995, u"壹亿元"},
        {-1.5, u"负壹元伍角"},
        {-0.5, u"负零元伍角"},
        {-0.001, u"零元"},
        {100000000, u"壹亿元"},
        {1000000000, u"壹拾亿元"},
        {100001000, u"壹亿零壹仟元"},
        {105000000, u"壹亿零伍佰万元"},
        {123456789.12, u"壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {3000000000.0, u"叁拾亿元"},
        {1e12, u"壹万亿元"},
        {1e16, u"壹亿亿元"},
        {nan_value, u"遇到非数字退出!"},
        {inf_value, u"遇到非数字退出!"},
        {1e17, u"遇到非数字退出!"},
    };
    for (const money_case& c : cases)
        EXPECT_EQ(format_money_capitals(c.amount), QString::fromUtf16(c.expected)) << c.amount;
}

TEST(Convert, MoneyCapitalsAgreeWithTheDigitScanWhereItIsSound)
{
    // The scan is sound below 10^8 and wherever the 万 group is not all zero.
    std::mt19937 rng(7);
    // The fixed seed 7 makes every run draw the same 20000 numbers.
    std::uniform_int_distribution<int> any(1, std::numeric_limits<int>::max());
    std::uniform_int_distribution<int> small(1, 99999);
    for (int i = 0; i < 20000; ++i) {
        // Odd draws span the whole positive int range. Even ones stay below 10^5, so short numbers
        // with inner zeros are covered often.
        const int n = i % 2 ? any(rng) : small(rng);
        // Above 10^8, an all-zero 万 group makes the reference write 万 with no digits before it.
        // For 100000000 it gives 壹亿万元 rather than 壹亿元, so such numbers are skipped.
        if (n >= 100000000 && n / 10000 % 10000 == 0)
            continue;
        ASSERT_EQ(format_money_capitals(n), reference_integer_words(n)) << n;
    }
}

TEST(Convert, StatusAndPermissionNames)
{
    EXPECT_EQ(get_caigou_status_name(0), QStringLiteral("未入库"));
    EXPECT_EQ(get_caigou_status_name(1), QStringLiteral("已经入库"));
    EXPECT_EQ(get_caigou_status_name(2), QStringLiteral("无效"));
    EXPECT_EQ(get_caigou_status_name(3), QString());
    EXPECT_EQ(get_caigou_status_name(-1), QString());

    EXPECT_EQ(get_permission_name(0x1), QStringLiteral("用户管理"));
    EXPECT_EQ(get_permission_name(0x800), QStringLiteral("统计采购单"));
    EXPECT_EQ(get_permission_name(0x1000), QStringLiteral("可以统计数据"));
    EXPECT_EQ(get_permission_name(0x80000000u), QStringLiteral("可以修改删除数据"));
    // Only single bits have names: 14 of the 32 bits do. Combinations like 0x3, and 0, give an
    // empty name.
    int named = 0;
    for (int b = 0; b < 32; ++b)
        named += !get_permission_name(1u << b).isEmpty();
    EXPECT_EQ(named, 14);
    EXPECT_EQ(get_permission_name(0x3), QString());
    EXPECT_EQ(get_permission_name(0), QString());
}

TEST(Convert, PinyinTextUsesTheHanziTable)
{
    // The EXPECT below does not return on failure, so the saved table is always restored for later
    // tests.
    const std::vector<HANZITOYINJIE> saved = hanzi_table;
    hanzi_table = {{u'大', QStringLiteral("da")}, {u'米', QStringLiteral("mi")}};
    // Characters missing from the table, here x and 1, pass through unchanged.
    EXPECT_EQ(get_pinyin_text(QStringLiteral("大米x1")), QStringLiteral("damix1"));
    hanzi_table = saved;
}
