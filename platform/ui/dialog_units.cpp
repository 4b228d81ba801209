#include "platform/ui/dialog_units.h"

#include <QFont>
#include <QFontMetrics>

namespace ui {
namespace {

// MulDiv: a * b / c rounded half away from zero.
int mul_div(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

dialog_base_units base_units_of(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width / 26 + 1) / 2, metrics.ascent() + metrics.descent()};
}

int dialog_x_to_pixels(int dlu, const dialog_base_units& units) { return mul_div(dlu, units.x, 4); }

int dialog_y_to_pixels(int dlu, const dialog_base_units& units) { return mul_div(dlu, units.y, 8); }

QRect dialog_rect_to_pixels(int x, int y, int cx, int cy, const dialog_base_units& units)
{
    // Position and size convert separately, as the platform's dialog manager does.
    return QRect(dialog_x_to_pixels(x, units), dialog_y_to_pixels(y, units),
                 dialog_x_to_pixels(cx, units), dialog_y_to_pixels(cy, units));
}

} // namespace ui
