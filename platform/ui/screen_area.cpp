/*
 * Gives the available screen area, from an override that tests set when one is held, else from the
 * widget's or the primary screen, and clamps a window's geometry into an area.
 */
#include "platform/ui/screen_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

std::optional<QRect>& chosen_area()
{
    static std::optional<QRect> area;
    return area;
}

} // namespace

QRect available_screen_area(const QWidget* w)
{
    if (chosen_area())
        return *chosen_area();
    QScreen* screen = w ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// With area 0,0 1000x800 and frame 8,32,8,8 the room is 984x760 at 8,32; a 300x900 window at
// 900,100 becomes 300x760 at 692,32.
QRect window_fitting_area(const QRect& geometry, const QMargins& frame, const QRect& area)
{
    const QRect room = area.marginsRemoved(frame);
    if (area.isEmpty() || room.isEmpty())
        return geometry;
    const int width = std::min(geometry.width(), room.width());
    const int height = std::min(geometry.height(), room.height());
    const int x = std::clamp(geometry.x(), room.left(), room.left() + room.width() - width);
    const int y = std::clamp(geometry.y(), room.top(), room.top() + room.height() - height);
    return QRect(x, y, width, height);
}

void set_screen_area(std::optional<QRect> area) { chosen_area() = area; }

// The previous value is taken before the new one is set, so nested guards restore in reverse
// order.
scoped_screen_area::scoped_screen_area(QRect area) : m_previous(chosen_area())
{
    set_screen_area(area);
}

scoped_screen_area::~scoped_screen_area() { set_screen_area(m_previous); }

} // namespace ui
