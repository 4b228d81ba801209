#pragma once

#include "platform/ui/dialog_template.h"

#include <QSize>

namespace ui {

// The room a form has in the main frame's workspace on a screen of the given size: the
// ribbon, the tabs and the status line taken off.
QSize workspace_room(QSize screen);

// The smallest point size a template is shrunk to: its text stays 11 pixels high at 96 dpi.
constexpr int min_readable_points = 8;

// The smallest text size a control is drawn in where it can be helped.
constexpr int min_readable_pixels = 11;

// How far the template's controls reach, in pixels, laid out in the given base units (lists,
// which stretch, separator lines and hidden controls left out).
QSize controls_reach(const dialog_template& t, int units_x, int units_y);

// The point size a form is laid out in: the template's own, or, where its controls would reach
// past `room`, the largest smaller one (down to min_readable_points) with which they stay
// inside it.
int fitting_points(const dialog_template& t, QSize room);

// The same for a dialog, whose client area is the template's whole size.
int dialog_fitting_points(const dialog_template& t, QSize room);

} // namespace ui
