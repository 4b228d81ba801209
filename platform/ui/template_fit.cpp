#include "platform/ui/template_fit.h"

#include "platform/ui/original_face_metrics.h"

#include <algorithm>

namespace ui {

QSize workspace_room(QSize screen)
{
    // Measured on the main frame: what the window's frame, the ribbon, the module tabs and the
    // status line take.
    return screen - QSize(10, 200);
}

QSize form_room()
{
    return workspace_room({1280, 800});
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
    for (int points = t.font_points; points > 9; --points) {
        const dialog_base_units units = template_base_units(t.font_face, points);
        const QSize reach = controls_reach(t, units.x, units.y);
        if (reach.width() <= room.width() && reach.height() <= room.height())
            return points;
    }
    return std::min(t.font_points, 9);
}

} // namespace ui
