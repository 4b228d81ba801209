#pragma once

#include <QRgb>
#include <QString>

namespace ui {

// The looks of the main window, chosen by the look commands 205..219: each maps to a Qt style
// and a palette. No widget code; apply_look (look_apply.h) puts a look into effect.
struct look_entry {
    int id = 0;               // the look command id this entry answers
    QString style;            // Qt style name
    QRgb window = 0;          // window and button background
    QRgb highlight = 0;       // selection
    bool dark = false;        // light text on dark backgrounds
    bool smart_docking = false;
};

constexpr int default_look = 219;

// The entry for a command id. Ids without a look of their own (211..214, or any stored value
// outside the range) take the Office 2007 look with its current colour style, given as the
// id (215..218) of the last Office 2007 look chosen.
look_entry look_for_command(int id, int current_office_2007_style = 215);

} // namespace ui
