/*
 * Parses and formats numbers in the exchange's text grammar, independent of the locale. Both
 * strict parsers first pass the text through trimmed_ascii and check the grammar by hand before
 * converting. Both refuse a zero value whose text does not start with '0'. leading_double_text is
 * the lenient reader: it takes the longest numeric prefix and returns 0 instead of failing.
 * decimal_magnitude is consulted only after from_chars reports out of range, to choose between too
 * large (refused, or infinity) and too small (zero).
 */
#include "platform/ui/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ui {
namespace {

// Only space and tab count as blanks, so a newline around a number makes the text fail the
// grammar.
bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }

// Strips the blanks the exchange allows and returns the number as Latin-1 digits, or nothing
// when a character outside ASCII is present.
std::optional<std::string> trimmed_ascii(const QString& text)
{
    // An all-blank text trims to an empty range, which both strict parsers then refuse.
    qsizetype begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    std::string out;
    out.reserve(static_cast<size_t>(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        // Any UTF-16 unit at 0x80 or above, even inside the number, refuses the whole text, so
        // full-width digits never parse.
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Rough decimal exponent of a checked number text (no sign): positive when the value is at
// least 1. Used only to tell overflow from underflow.
long long decimal_magnitude(const char* p, const char* end)
{
    // Counts integer digits from the first nonzero one, or subtracts leading fractional zeros,
    // then adds the exponent: "123.4" gives 3, "0.001" gives -2, "5e-400" gives 1 - 400 = -399.
    long long magnitude = 0;
    bool significant = false;
    while (p != end && is_digit(*p)) {
        if (*p != '0')
            significant = true;
        if (significant)
            ++magnitude;
        ++p;
    }
    if (p != end && *p == '.') {
        ++p;
        while (!significant && p != end && *p == '0') {
            --magnitude;
            ++p;
        }
        while (p != end && is_digit(*p))
            ++p;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        long long exponent = 0;
        while (p != end && is_digit(*p)) {
            // Digits past the cap are skipped but not added, so a huge exponent cannot overflow
            // long long; only the sign of the result matters to the callers.
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

} // namespace

std::optional<int> parse_int_text(const QString& text)
{
    const auto s = trimmed_ascii(text);
    if (!s || s->empty())
        return std::nullopt;
    // A lone sign such as "-" leaves i at the end and is refused by the size check below.
    size_t i = 0;
    bool negative = false;
    if ((*s)[0] == '+' || (*s)[0] == '-') {
        negative = (*s)[0] == '-';
        i = 1;
    }
    if (i == s->size())
        return std::nullopt;
    long long value = 0;
    for (; i < s->size(); ++i) {
        if (!is_digit((*s)[i]))
            return std::nullopt;
        // Stopping only past INT_MAX + 1 keeps the value in long long and still lets "-2147483648"
        // through; the range check after negation then refuses "2147483648".
        value = value * 10 + ((*s)[i] - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    // Zero must be written starting with '0': "0" and "00" pass, while "-0" and "+0" are refused.
    if (value == 0 && (*s)[0] != '0')
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> parse_double_text(const QString& text)
{
    const auto s = trimmed_ascii(text);
    if (!s || s->empty())
        return std::nullopt;
    // Check the grammar ourselves: from_chars would take "inf", "nan" and no leading '+'.
    size_t i = 0;
    // The sign is checked here but not passed to from_chars: mantissa_start skips it, and the sign
    // is applied after conversion.
    if ((*s)[i] == '+' || (*s)[i] == '-')
        ++i;
    const size_t mantissa_start = i;
    size_t digits = 0;
    while (i < s->size() && is_digit((*s)[i])) {
        ++i;
        ++digits;
    }
    if (i < s->size() && (*s)[i] == '.') {
        ++i;
        while (i < s->size() && is_digit((*s)[i])) {
            ++i;
            ++digits;
        }
    }
    // At least one digit is needed before or after the point, so "." and ".e5" fail while "5." and
    // ".5" pass.
    if (digits == 0)
        return std::nullopt;
    if (i < s->size() && ((*s)[i] == 'e' || (*s)[i] == 'E')) {
        size_t j = i + 1;
        if (j < s->size() && ((*s)[j] == '+' || (*s)[j] == '-'))
            ++j;
        // An exponent needs a digit after its optional sign, so "1e" and "1e+" are refused.
        if (j == s->size() || !is_digit((*s)[j]))
            return std::nullopt;
        while (j < s->size() && is_digit((*s)[j]))
            ++j;
        i = j;
    }
    if (i != s->size())
        return std::nullopt;

    double value = 0.0;
    const char* first = s->data() + mantissa_start;
    const auto [ptr, ec] = std::from_chars(first, s->data() + s->size(), value);
    // The grammar is already checked, so the conversion must consume all of the remaining text.
    if (ptr != s->data() + s->size())
        return std::nullopt;
    // For example, "0.5e-400" has magnitude 0 - 400, which is not positive, so it becomes 0 and is
    // accepted because it starts with '0'; "1e999" has magnitude 1000 and is refused.
    if (ec == std::errc::result_out_of_range) {
        // Too small reads as zero (then refused unless written with a leading '0'); too large
        // would be infinite and is refused.
        if (decimal_magnitude(first, s->data() + s->size()) > 0)
            return std::nullopt;
        value = 0.0;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    if ((*s)[0] == '-')
        value = -value;
    // This check runs after conversion, so a text that underflowed to 0 without a leading '0' is
    // refused as well.
    if (value == 0.0 && (*s)[0] != '0')
        return std::nullopt;
    return value;
}

double leading_double_text(const QString& text)
{
    std::string s;
    qsizetype i = 0;
    // Unlike the strict parsers, any Unicode white space is skipped here, and copying stops at the
    // first non-ASCII character, which ends the number.
    while (i < text.size() && text[i].isSpace())
        ++i;
    for (; i < text.size() && text[i].unicode() < 0x80; ++i)
        s.push_back(static_cast<char>(text[i].unicode()));
    size_t start = 0;
    bool negative = false;
    // The sign is read here because from_chars does not take '+'; the value is negated at the end.
    if (start < s.size() && (s[start] == '+' || s[start] == '-'))
        negative = s[start++] == '-';
    // from_chars takes no '+' and would read a second sign.
    if (start < s.size() && (s[start] == '+' || s[start] == '-'))
        return 0.0;
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    double value = 0.0;
    // The general format reads fixed or scientific notation but not hex; from_chars also reads
    // "inf" and "nan", and the NaN is turned into 0 below.
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // A text with no number at its start, such as "kg" or a lone "-", reads 0.
    if (ptr == first)
        return 0.0;
    // The magnitude is measured over the consumed characters only: "1e999x" gives infinity and
    // "1e-999" gives 0.
    if (ec == std::errc::result_out_of_range)
        value = decimal_magnitude(first, ptr) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (std::isnan(value))
        return 0.0;
    return negative ? -value : value;
}

QString format_double_text(double value)
{
    // to_chars with a precision behaves as printf in the C locale, whatever the process locale.
    char buffer[64];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // On a conversion error the result is an empty QString.
    if (ec != std::errc())
        return {};
    std::string out(buffer, ptr);
    // The output of to_chars is ASCII, so the Latin-1 conversion keeps it as it is.
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace ui
