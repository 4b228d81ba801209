/*
 * Paints the workspace background. A loaded image is scaled to the rectangle; without one, two
 * vertical gradients are drawn from the configured top and bottom colours.
 */
#include "shell/workspace_background.h"

#include "data/dib_image.h"
#include "data/settings/app_globals.h"

#include <QLinearGradient>
#include <QPainter>

QColor lightened_by_60_percent(const QColor& c)
{
    // Example: 100 gives 160, and 200 gives 320, which is capped to 255.
    auto up = [](int v) { return std::min(255, v + int(0.6 * v)); };
    return QColor(up(c.red()), up(c.green()), up(c.blue()));
}

void draw_workspace_background(QPainter& painter, const QRect& area, const dib_image& image)
{
    if (image.loaded()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, image.image());
        painter.restore();
        return;
    }
    const QColor top = workspace_gradient_top;
    const QColor bottom = workspace_gradient_bottom;
    // Row where the upper band ends. Example: top 0 and bottom 299 give a height of 300 and third
    // = 100, so the upper band is rows 0 to 99.
    const int third = area.top() + (area.bottom() + 1 - area.top()) / 3;

    QLinearGradient upper(0, area.top(), 0, third);
    upper.setColorAt(0, lightened_by_60_percent(top));
    upper.setColorAt(1, top);
    painter.fillRect(QRect(QPoint(area.left(), area.top()), QPoint(area.right(), third - 1)), upper);

    QLinearGradient lower(0, third, 0, area.bottom() + 1);
    lower.setColorAt(0, top);
    lower.setColorAt(1, bottom);
    painter.fillRect(QRect(QPoint(area.left(), third), area.bottomRight()), lower);
}
