#pragma once

#include <QRect>

class QFont;

namespace ui {

// Horizontal and vertical dialog base units of a font in pixels: the average width of the
// Latin letters and the character height. One dialog unit is a quarter of the first and an
// eighth of the second.
struct dialog_base_units {
    int x = 0;
    int y = 0;
};

// Average width as the platform computes it: the width of "A..Za..z", halved twice with
// rounding ((width / 26 + 1) / 2); the height is ascent + descent.
dialog_base_units base_units_of(const QFont& font);

// Dialog units to pixels, rounded to nearest as the platform's MulDiv does.
int dialog_x_to_pixels(int dlu, const dialog_base_units& units);
int dialog_y_to_pixels(int dlu, const dialog_base_units& units);
QRect dialog_rect_to_pixels(int x, int y, int cx, int cy, const dialog_base_units& units);

} // namespace ui
