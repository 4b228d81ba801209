#pragma once

#include "reports/engine/table_records.h"

#include <QFont>
#include <QString>

namespace report {

// Qt text flags for a DrawText format word: horizontal alignment from its centre and right
// bits; single-line formats are vertically placed by their centre / bottom bits, others start
// at the top. Never shows mnemonics, so '&' is drawn as '&'.
int qt_text_flags(int format);

// The text as laid out for a format: a multi-line format breaks at CR LF only (a lone CR or
// LF is a blank), a single-line one keeps everything on one line.
QString laid_out_text(const QString& text, int format);

// The heading rule of the movement ledgers, the triplicate forms and the stocktaking pages: a
// column heading with a line break is drawn on two lines (multi-line format) at its font size,
// never shrunk; any other is centred on one line and shrunk to fit. (The stock list names its
// one two-line column itself.)
bool two_line_heading(const QString& text);

// The pixel height of a cell's font at a scale: |height| x scale, truncated, lowered to the
// text rectangle's height under shrink-to-fit; never below 1.
int scaled_font_height(const report_font& font, double scale, int text_height, bool shrink);

// The height that fits `length` characters whose average advance is `average` at height h
// into `width`, or h itself when they already fit (the shrink-to-fit estimate); never below 1.
int shrunk_font_height(int h, int length, int average, int width);

// The installed font that draws a report font at a pixel height.
QFont draw_font(const report_font& font, int pixel_height);
// The plain face used after shrinking: normal weight, no italic, underline or strike-out.
QFont shrunk_font(const report_font& font, int pixel_height);

} // namespace report
