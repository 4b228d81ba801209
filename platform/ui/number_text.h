#pragma once

#include <QString>

#include <optional>

namespace ui {

// The number grammar of the data exchange: blanks and tabs around the number are allowed;
// a text whose value is 0 must start with the digit '0' (so "", "-0", "+0" and ".5e-400" are
// refused, as the class library refuses them).

// An optional sign and decimal digits. A value outside the int range is refused rather than
// clamped.
std::optional<int> parse_int_text(const QString& text);

// An optional sign, digits with an optional decimal point, an optional exponent; always with
// '.' whatever the locale. Infinite, NaN and hexadecimal texts are refused.
std::optional<double> parse_double_text(const QString& text);

// The longest start of a text (after any white space) that reads as a number with '.' as the
// decimal point, whatever the locale: "12.5kg" reads 12.5, "-3" -3, "1e999" infinity; a text
// starting with no number, and "nan", read 0.
double leading_double_text(const QString& text);

// "%.15g" in the C locale: 0.1 shows as "0.1", 1e20 as "1e+20".
QString format_double_text(double value);

} // namespace ui
