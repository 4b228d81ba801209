#include "reports/engine/exported_cell.h"

#include "platform/sheet/date_serial.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>

namespace {

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

constexpr double powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A figure's text ("-12.50": digits, a point and digits after it) read without a pattern, as
// every number cell of a page is: its value and its decimals.
bool read_figure(const QString& text, double& value, int& decimals)
{
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == u'-';
    qsizetype i = negative ? 1 : 0;
    const qsizetype whole = i;
    std::int64_t digits = 0;
    int digit_count = 0;
    const auto take_digits = [&] {
        for (; i < n && is_digit(text[i]); ++i, ++digit_count)
            digits = digit_count < 18 ? digits * 10 + (text[i].unicode() - u'0') : digits;
    };
    take_digits();
    if (i == whole)
        return false;
    decimals = 0;
    if (i < n && text[i] == u'.') {
        const qsizetype fraction = ++i;
        take_digits();
        decimals = int(i - fraction);
        if (decimals == 0)
            return false;
    }
    if (i != n)
        return false;
    // Up to 15 digits are an integer the double holds exactly, as it holds the powers of ten up
    // to 10^15: their quotient is the correctly rounded value, which is what toDouble reads.
    if (digit_count <= 15) {
        const double read = double(digits) / powers_of_ten[decimals];
        value = negative ? -read : read;
        return true;
    }
    bool ok = false;
    value = text.toDouble(&ok); // QString reads '.' whatever the locale
    return ok;
}

// The text is `exact` rounded: half a unit of the last decimal away at most.
bool rounds_to(double exact, double shown, int decimals)
{
    return std::abs(exact - shown) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
}

exported_cell as_number(const QString& text, const double* exact)
{
    double value = 0;
    int decimals = 0;
    // Only a value that shows its own text again: no digit is lost to the double.
    if (!read_figure(text, value, decimals) || QString::number(value, 'f', decimals) != text)
        return {text, {}};
    const QString format =
        decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
    if (exact && rounds_to(*exact, value, decimals))
        return {*exact, format};
    return {value, format};
}

exported_cell as_date(const QString& text)
{
    static const QRegularExpression day(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!day.match(text).hasMatch())
        return {text, {}};
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {text, {}};
    const double serial = double(QDate(1899, 12, 30).daysTo(date));
    if (!sheet::has_date_serial(serial))
        return {text, {}};
    return {serial, QStringLiteral("yyyy-mm-dd")};
}

} // namespace

exported_cell exported_cell_value(const QString& text, cell_kind kind, const double* exact)
{
    switch (kind) {
    case cell_kind::number:
        return as_number(text, exact);
    case cell_kind::date:
        return as_date(text);
    case cell_kind::text:
        break;
    }
    return {text, {}};
}

bool shows_rounded(const QString& text, double exact)
{
    double shown = 0;
    int decimals = 0;
    return read_figure(text, shown, decimals) && shown != exact && rounds_to(exact, shown, decimals);
}
