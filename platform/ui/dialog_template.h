#pragma once

#include <QString>

#include <vector>

namespace ui {

// The kinds of control a template can hold.
enum class control_kind {
    static_text,
    edit,
    push_button,
    check_box,
    radio_button,
    group_box,
    combo_box,
    date_time_picker,
    list_control,
    etched_line,
};

// Style flags of a template control; only those meaningful to its kind are read.
enum control_style : unsigned {
    style_none = 0,
    style_default_button = 1u << 0, // push button: the default button (Enter presses it)
    style_password = 1u << 1,       // edit: shows bullets
    style_read_only = 1u << 2,      // edit
    style_multiline = 1u << 3,      // edit
    style_drop_list = 1u << 4,      // combo box: not editable (else a drop-down with an edit)
    style_sorted = 1u << 5,         // combo box: entries kept sorted
    style_show_time = 1u << 6,      // date-time picker: date and time (else the date only)
    style_disabled = 1u << 7,
    style_hidden = 1u << 8,
    style_group = 1u << 9,          // starts a group (radio buttons up to the next group)
    style_center = 1u << 10,        // static text: centred
    style_right = 1u << 11,         // static text: right-aligned
    style_single_selection = 1u << 12, // list control: one row at a time
};

// One control: position and size in dialog units. id -1 marks a control that code never
// looks up (labels, lines).
struct control_template {
    int id = -1;
    control_kind kind = control_kind::static_text;
    QString caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned style = style_none;
};

// A dialog or form template: client size in dialog units and the font the units derive from.
struct dialog_template {
    int id = 0;
    QString caption;
    int cx = 0, cy = 0;
    QString font_face = QStringLiteral("MS Shell Dlg");
    int font_points = 8;
    std::vector<control_template> controls;
};

} // namespace ui
