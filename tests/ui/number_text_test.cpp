/*
 * Pins down the number-text helpers with tables whose reasons are streamed into failure messages.
 * The strict integer and decimal parsers return an empty optional on any refusal. The lenient
 * reader takes the leading number of a text, and the formatter gives fifteen significant digits.
 */
#include "platform/ui/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// One parse expectation: an empty expected value means the text must be refused.
struct int_case {
    const char* text;
    std::optional<int> expected;
    const char* why;
};

TEST(NumberText, IntegersFollowTheExchangeGrammar)
{
    // The grammar allows blanks around the number, one sign and ASCII digits only. A zero must be
    // written starting with the digit 0, so -0 is refused. Values past int range are refused, not
    // clamped: 2147483648 is INT_MAX + 1.
    const int_case cases[] = {
        {"42", 42, "plain"},
        {"  -17\t", -17, "blanks and tabs around a signed number"},
        {"+8", 8, "a plus sign"},
        {"0", 0, "zero written with a leading 0"},
        {"007", 7, "leading zeros"},
        {"", std::nullopt, "empty is not a number"},
        {"   ", std::nullopt, "blanks only"},
        {"-0", std::nullopt, "zero must start with the digit 0"},
        {"12a", std::nullopt, "trailing garbage"},
        {"1 2", std::nullopt, "inner blank"},
        {"1.5", std::nullopt, "a decimal point"},
        {"2147483647", 2147483647, "largest int"},
        {"-2147483648", -2147483647 - 1, "smallest int"},
        {"2147483648", std::nullopt, "out of range is refused, not clamped"},
        {"99999999999", std::nullopt, "far out of range"},
        {"１２", std::nullopt, "full-width digits"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::parse_int_text(QString::fromUtf8(c.text)), c.expected) << c.why;
}

struct double_case {
    const char* text;
    std::optional<double> expected;
    const char* why;
};

TEST(NumberText, NumbersAreReadWithAPointWhateverTheLocale)
{
    // The strict decimal grammar takes a point, never a comma, and an optional exponent with
    // digits. It refuses inf, nan and hex. A result that overflows is refused, and so is one that
    // reads as zero from a text not starting with 0: 1e-999 is refused while 0e-999 gives 0.0.
    const double_case cases[] = {
        {"3.25", 3.25, "decimal point under a decimal-comma process locale"},
        {" -0.5 ", -0.5, "sign and blanks"},
        {"+2", 2.0, "plus sign"},
        {"1e3", 1000.0, "exponent"},
        {"2.5E-1", 0.25, "upper-case exponent with sign"},
        {"5.", 5.0, "trailing point"},
        {".5", 0.5, "leading point"},
        {"0", 0.0, "zero with a leading 0"},
        {"0.000", 0.0, "zero with decimals"},
        {"", std::nullopt, "empty"},
        {"-0", std::nullopt, "zero must start with the digit 0"},
        {".0", std::nullopt, "zero must start with the digit 0"},
        {"3,25", std::nullopt, "a decimal comma"},
        {"1e", std::nullopt, "exponent without digits"},
        {"inf", std::nullopt, "infinity"},
        {"nan", std::nullopt, "not a number"},
        {"0x10", std::nullopt, "hexadecimal"},
        {"1e999", std::nullopt, "overflow would be infinite"},
        {"1e-999", std::nullopt, "underflow reads as zero, and zero needs a leading 0"},
        {"0e-999", 0.0, "underflow written with a leading 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::parse_double_text(QString::fromUtf8(c.text)), c.expected) << c.why;
}

TEST(NumberText, TheLeadingNumberOfATextIsReadWithAPoint)
{
    // This reader never refuses anything. It stops at the first character that cannot continue the
    // number and gives 0 when there is none, including for nan. Overflow becomes an infinity with
    // the text's sign.
    const struct {
        const char* text;
        double expected;
        const char* why;
    } cases[] = {
        {"9.50", 9.5, "a decimal point under a decimal-comma process locale"},
        {"  12.5kg", 12.5, "blanks before, a unit after"},
        {"+3", 3.0, "plus sign"},
        {"-0.25", -0.25, "minus sign"},
        {"1e3x", 1000.0, "exponent"},
        {"3,25", 3.0, "a comma ends the number"},
        {"kg", 0.0, "no number"},
        {"", 0.0, "empty"},
        {"+-1", 0.0, "two signs"},
        {"nan", 0.0, "not a number reads 0"},
        {"1e999", std::numeric_limits<double>::infinity(), "overflow"},
        {"-1e999", -std::numeric_limits<double>::infinity(), "negative overflow"},
        {"1e-999", 0.0, "underflow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::leading_double_text(QString::fromUtf8(c.text)), c.expected) << c.why;
}

TEST(NumberText, DoublesShowFifteenSignificantDigits)
{
    // The expected texts match printf %.15g. 0.1 + 0.2 rounds to 0.3 at fifteen digits. A decimal
    // exponent of 15 or more, or below -4, switches to e-notation: 1234567890123456 becomes
    // 1.23456789012346e+15, and 0.00001 becomes 1e-05.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.5, "2.5"},
        {100.0, "100"},
        {-12.75, "-12.75"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346e+15"},
        {1e20, "1e+20"},
        {0.00001, "1e-05"},
        {0.0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::format_double_text(c.value), QString::fromLatin1(c.text)) << c.text;
}

} // namespace
