#pragma once

#include "reports/engine/table_records.h"

#include <QString>

#include <variant>

// The value a spreadsheet cell gets for a range's text, and the number format that shows it as
// the page does. A number keeps the decimals its text shows ("1118.50": "0.00", "5": "0"); a
// date is the day count from 1899-12-30 shown as "yyyy-mm-dd". A text that does not read
// exactly as its kind (an empty cell, a sentence, a date before March 1900, more digits than a
// double holds) stays text with the general format.
struct exported_cell {
    std::variant<QString, double> value;
    QString number_format;
};

// exact: the figure a number's text shows rounded (qzv_table::set_exact_number); the cell then
// holds it under the text's format, when the text is that figure rounded to its decimals.
exported_cell exported_cell_value(const QString& text, cell_kind kind, const double* exact = nullptr);

// Whether a number's text shows `exact` rounded, and not exactly: then the figure is worth
// keeping behind it.
bool shows_rounded(const QString& text, double exact);
