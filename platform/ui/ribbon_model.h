#pragma once

#include <QString>

#include <vector>

namespace ui {

// The ribbon as data: categories (tabs) holding panels holding elements. No widget code, so
// the definition and its pruning work without a display.

enum class ribbon_element_type {
    button,         // runs its command
    menu_button,    // opens a menu of its items; no command of its own
    gallery_button, // a gallery button in button mode off: runs its command like a button
};

struct ribbon_element {
    QString id_name;   // the resource name, e.g. "IDM_SHIPIN_RUKU"
    int command_id = 0; // 0 for a menu button
    QString caption;
    int icon_index = -1; // -1: no image
    ribbon_element_type type = ribbon_element_type::button;
    std::vector<ribbon_element> items; // menu entries of a menu button
};

struct ribbon_panel {
    QString caption; // empty for a panel without a name
    bool center_vertically = false;
    std::vector<ribbon_element> elements;
};

struct ribbon_category {
    QString caption;
    std::vector<ribbon_panel> panels;
};

struct ribbon_definition {
    ribbon_element application_button;     // its items are the application menu
    std::vector<ribbon_category> categories;
};

// Finders for code and tests; nullptr when absent.
const ribbon_category* find_category(const ribbon_definition& r, const QString& caption);
// A panel of a category by its caption, or, for a panel without a name, by the caption of
// one of its elements.
const ribbon_panel* find_panel(const ribbon_category& c, const QString& name);
// Every command id that some element (menu items included) of the categories invokes.
std::vector<int> ribbon_commands(const ribbon_definition& r);

} // namespace ui
