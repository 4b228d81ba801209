#pragma once

#include <QString>

#include <array>
#include <vector>

class ClarquentDoc;
class QWidget;

// The modules of the main frame: each a view in a child frame titled with the module's title,
// opened by one or two command ids. This table (module_table.cpp) is the one place where views
// are plugged in: each row names its factory where it is written, and a screen library exports
// its factories (e.g. `QWidget* make_wuzhi_leibie_view(ClarquentDoc&, QWidget*)`). A module
// without a factory opens with an empty placeholder view until its screen exists.

// Makes the view of a module on the document the frame works on, with the given parent (null:
// the child frame takes the view over). A ui::form_view gets its initial_update() once it is
// shown in its frame.
using view_factory = QWidget* (*)(ClarquentDoc& doc, QWidget* parent);

struct module_entry {
    std::array<int, 2> command_ids; // the second is 0 when there is none
    QString title;                  // the child frame's title, also how an open module is found
    QString view_class;             // the class of the screen that shows the module
    view_factory make_view;         // empty: not available yet
};

// Every module, in ribbon order (the two modules without a ribbon element last).
const std::vector<module_entry>& module_table();

// The module a command opens, or nullptr.
const module_entry* find_module(int command_id);

// Commands that run a modal dialog on the document instead of opening a module.
using dialog_command = void (*)(ClarquentDoc& doc, QWidget* owner);

struct dialog_command_entry {
    int command_id;
    QString caption;     // the ribbon text
    QString dialog_class;
    dialog_command run;  // empty: not available yet (the command does nothing)
};

const std::vector<dialog_command_entry>& dialog_command_table();

// The dialog command of an id, or nullptr.
const dialog_command_entry* find_dialog_command(int command_id);
