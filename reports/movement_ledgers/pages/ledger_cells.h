#pragma once

#include "reports/engine/qzv_table.h"

#include "platform/ado/ole_date.h"

#include <QString>

// The cell writes the ledger and form page models share: text, font, format and frame of the
// range that starts at a cell, in one call.

enum class frame { all, none, top_only };

report_font song(int points);
report_font hei(int points);
report_font kai(int points);

// Text, format, shrink-to-fit and frame of the range starting at (row, col); the font too
// when one is given.
void write_cell(qzv_table& t, int row, int col, const QString& text, const report_font* font,
                int format = cell_format::centred, frame borders = frame::all, int shrink = 1);
// Merges columns c0..c1 of a row, then writes the merged cell as write_cell does.
void write_merged(qzv_table& t, int row, int c0, int c1, const QString& text,
                  const report_font& font, int format, frame borders, int shrink = 1);
// Appends a row of the given height and returns its index.
int add_row(qzv_table& t, double height);

// "%Y-%m-%d".
QString day_text(const ado::ole_date& d);
// Year, month and day of a date; -1 each when it has none.
struct day_parts {
    int year = -1, month = -1, day = -1;
};
day_parts parts_of(const ado::ole_date& d);
