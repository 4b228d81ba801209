#include "platform/ui/screen_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

void set_screen_area(std::optional<QRect> area) { chosen_area() = area; }

scoped_screen_area::scoped_screen_area(QRect area) : m_previous(chosen_area())
{
    set_screen_area(area);
}

scoped_screen_area::~scoped_screen_area() { set_screen_area(m_previous); }

} // namespace ui
