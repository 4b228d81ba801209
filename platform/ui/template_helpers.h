#pragma once

#include "platform/ui/dialog_template.h"

#include <utility>
#include <vector>

// Helpers for writing dialog templates as tables, one control a line. Header-only, so the
// resource tables use them without linking the widget layer.
namespace ui {

// Short names of the control kinds for template tables (`using namespace ui::kinds;`).
namespace kinds {
inline constexpr control_kind label = control_kind::static_text;
inline constexpr control_kind edit = control_kind::edit;
inline constexpr control_kind button = control_kind::push_button;
inline constexpr control_kind group = control_kind::group_box;
inline constexpr control_kind combo = control_kind::combo_box;
inline constexpr control_kind picker = control_kind::date_time_picker;
inline constexpr control_kind list = control_kind::list_control;
inline constexpr control_kind line = control_kind::etched_line;
} // namespace kinds

// A template with every field given: the font is part of it, since the dialog units derive
// from it.
inline dialog_template make_template(int id, const QString& caption, int cx, int cy,
                                     const QString& font_face, int font_points,
                                     std::vector<control_template> controls)
{
    dialog_template t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.font_face = font_face;
    t.font_points = font_points;
    t.controls = std::move(controls);
    return t;
}

// A caption from a UTF-16 literal.
inline QString text16(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace ui
