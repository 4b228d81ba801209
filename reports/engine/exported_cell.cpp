#include "reports/engine/exported_cell.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace {

exported_cell as_number(const QString& text, const double* exact)
{
    static const QRegularExpression figure(QStringLiteral("^-?[0-9]+(\\.([0-9]+))?$"));
    const QRegularExpressionMatch m = figure.match(text);
    if (!m.hasMatch())
        return {text, {}};
    bool ok = false;
    const double value = text.toDouble(&ok); // QString reads '.' whatever the locale
    const int decimals = int(m.capturedLength(2));
    // Only a value that shows its own text again: no digit is lost to the double.
    if (!ok || QString::number(value, 'f', decimals) != text)
        return {text, {}};
    const QString format =
        decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
    // The exact figure only when the text is it rounded: half a unit of the last decimal away.
    if (exact && std::abs(*exact - value) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9))
        return {*exact, format};
    return {value, format};
}

exported_cell as_date(const QString& text)
{
    static const QRegularExpression day(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!day.match(text).hasMatch())
        return {text, {}};
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // The spreadsheet counts a 29 February 1900 that never was: day numbers agree from March.
    if (!date.isValid() || date < QDate(1900, 3, 1))
        return {text, {}};
    return {double(QDate(1899, 12, 30).daysTo(date)), QStringLiteral("yyyy-mm-dd")};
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
