#pragma once

#include "data/lists/reference_names.h"

class ClarquentDoc;
class QWidget;
namespace ui {
class sorted_combo_box;
}

// Fills a combo box with every row of a reference table (no filter condition on), the box
// emptied first and sorted by pinyin. A load that fails shows its text under the application's
// title, owned by `owner`, and the box keeps what was loaded. With select_first the first entry
// is selected; otherwise none is. Returns the rows filled in (each entry's item data is its
// row's id).
std::vector<reference_name> fill_reference_combo(ClarquentDoc& doc, reference_table table, ui::sorted_combo_box& combo,
                          QWidget* owner, bool select_first);
