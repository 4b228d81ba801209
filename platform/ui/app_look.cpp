/*
 * Maps each look command id to a Qt style name, window and highlight colours and two flags through
 * a fixed table searched in order. look_for_command copies the matching row into a look_entry, and
 * an id with no row borrows the row of the current colour style.
 */
#include "platform/ui/app_look.h"

#include <array>

namespace ui {
namespace {

struct look_row {
    int id;
    const char* style;
    QRgb window;
    QRgb highlight;
    bool dark;
    bool smart_docking;
};

// Ids 211..214 have no row. Each id appears once, so the first match row_for finds is the only
// one.
constexpr std::array look_table{
    look_row{205, "Fusion", qRgb(239, 239, 239), qRgb(48, 140, 198), false, false}, // default
    look_row{206, "Windows", qRgb(246, 246, 246), qRgb(182, 189, 210), false, false}, // Office XP
    look_row{207, "Windows", qRgb(236, 233, 216), qRgb(49, 106, 197), false, false}, // Windows XP
    look_row{208, "Fusion", qRgb(227, 239, 255), qRgb(255, 213, 140), false, true},  // Office 2003
    look_row{209, "Fusion", qRgb(236, 233, 216), qRgb(193, 210, 238), false, true},  // VS 2005
    look_row{210, "Fusion", qRgb(233, 236, 250), qRgb(51, 153, 255), false, true},   // VS 2008
    look_row{215, "Fusion", qRgb(191, 219, 255), qRgb(255, 226, 148), false, true},  // 2007 blue
    look_row{216, "Fusion", qRgb(83, 83, 83), qRgb(255, 189, 105), true, true},      // 2007 black
    look_row{217, "Fusion", qRgb(208, 212, 221), qRgb(255, 226, 148), false, true},  // 2007 silver
    look_row{218, "Fusion", qRgb(202, 220, 226), qRgb(255, 226, 148), false, true},  // 2007 aqua
    look_row{219, "Fusion", qRgb(240, 240, 240), qRgb(51, 153, 255), false, true},   // Windows 7
};

const look_row* row_for(int id)
{
    for (const look_row& row : look_table) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

look_entry look_for_command(int id, int current_office_2007_style)
{
    const look_row* row = row_for(id);
    if (!row) {
        // For example, id 212 with current style 216 takes the dark row 216, while e.id stays 212.
        // A current style of 219 lies outside 215..218 and falls back to 215, so row is never null
        // after this.
        const bool office = current_office_2007_style >= 215 && current_office_2007_style <= 218;
        row = row_for(office ? current_office_2007_style : 215);
    }
    look_entry e;
    e.id = id;
    e.style = QString::fromLatin1(row->style);
    e.window = row->window;
    e.highlight = row->highlight;
    e.dark = row->dark;
    e.smart_docking = row->smart_docking;
    return e;
}

} // namespace ui
