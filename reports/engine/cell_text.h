#pragma once

#include "reports/engine/table_records.h"

#include <QFont>
#include <QPaintDevice>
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

// The installed font that draws a report font at a pixel height.
QFont draw_font(const report_font& font, int pixel_height);
// The plain face used after shrinking: normal weight, no italic, underline or strike-out.
QFont shrunk_font(const report_font& font, int pixel_height);

// The width of the widest line of a laid-out text in a font, measured on the device it is
// drawn on (the screen when null), in that device's pixels.
double text_width(const QFont& font, const QString& laid_out, const QPaintDevice* device);

// The font a cell's laid-out text is drawn in: the report font at `height`, made smaller where
// the text, measured on `device` at the size it is drawn, is wider than `width`. A shrink-to-fit
// cell goes as small as it takes, in the plain face; another cell only as far as the stand-in
// faces' wider letters ask (to half its height) and beyond that is cut, as it was made to
// be.
QFont fitted_font(const report_font& font, const QString& laid_out, int height, int width,
                  bool shrink, const QPaintDevice* device);

} // namespace report
