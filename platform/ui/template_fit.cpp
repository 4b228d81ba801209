#include "platform/ui/template_fit.h"

#include "platform/ui/original_face_metrics.h"

#include <algorithm>

namespace ui {
namespace {

// The largest point size from the template's own down to the readable floor at which `size`
// (in pixels, for the given base units) fits `room`; the floor when none does, and the
// template's own when it is already smaller than that.
template <typename Size>
int largest_fitting(const dialog_template& t, QSize room, Size size)
{
    if (room.isEmpty()) // no screen to fit
        return t.font_points;
    for (int points = t.font_points; points > min_readable_points; --points) {
        const QSize s = size(template_base_units(t.font_face, points));
        if (s.width() <= room.width() && s.height() <= room.height())
            return points;
    }
    return std::min(t.font_points, min_readable_points);
}

} // namespace

QSize workspace_room(QSize screen)
{
    // Measured on the main frame: what the window's frame, the ribbon, the module tabs and the
    // status line take.
    return screen - QSize(10, 200);
}

QSize controls_reach(const dialog_template& t, int units_x, int units_y)
{
    const dialog_base_units units{units_x, units_y};
    int right = 0;
    int bottom = 0;
    for (const control_template& c : t.controls) {
        if (c.kind == control_kind::list_control || c.kind == control_kind::etched_line
            || (c.style & style_hidden))
            continue;
        // A combo box's template height holds its drop-down list; the closed box is a line.
        const int cy = c.kind == control_kind::combo_box ? std::min(c.cy, 14) : c.cy;
        const QRect r = dialog_rect_to_pixels(c.x, c.y, c.cx, cy, units);
        right = std::max(right, r.x() + r.width());
        bottom = std::max(bottom, r.y() + r.height());
    }
    return {right, bottom};
}

int fitting_points(const dialog_template& t, QSize room)
{
    return largest_fitting(t, room, [&t](dialog_base_units u) {
        return controls_reach(t, u.x, u.y);
    });
}

int dialog_fitting_points(const dialog_template& t, QSize room)
{
    return largest_fitting(t, room, [&t](dialog_base_units u) {
        return QSize(dialog_x_to_pixels(t.cx, u), dialog_y_to_pixels(t.cy, u));
    });
}

} // namespace ui
