#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace ui {

// The available area (task bars and docks left out) of the screen that `w`'s window is on, else
// of the primary screen; an empty rectangle without any screen. Dialogs and forms are laid out
// for it, so tests can set another with scoped_screen_area.
QRect available_screen_area(const QWidget* w);

// The geometry of a top-level window (its inside, as QWidget::geometry gives it) with `frame`
// around it, made to fit `area`: no larger than the area less the frame, and moved only as far
// as it must to lie inside it. An empty area changes nothing.
QRect window_fitting_area(const QRect& geometry, const QMargins& frame, const QRect& area);

// An empty optional goes back to the real screens.
void set_screen_area(std::optional<QRect> area);

// Sets the area for the lifetime of the guard and restores the previous one after.
class scoped_screen_area {
public:
    explicit scoped_screen_area(QRect area);
    ~scoped_screen_area();
    scoped_screen_area(const scoped_screen_area&) = delete;
    scoped_screen_area& operator=(const scoped_screen_area&) = delete;

private:
    std::optional<QRect> m_previous;
};

} // namespace ui
