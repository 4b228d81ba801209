/*
 * Loads the names of one reference table and refills the given sorted combo box with them.
 */
#include "movements/reference_combos.h"

#include "screen_kit/list_selection.h"

#include "data/convert.h"

#include "platform/ui/sorted_combo_box.h"

std::vector<reference_name> fill_reference_combo(ClarquentDoc& doc, reference_table table,
                                                 ui::sorted_combo_box& combo, QWidget* owner,
                                                 bool select_first)
{
    std::vector<reference_name> rows;
    // A failed load is reported but does not stop the refill, which uses the rows that came back.
    ok_or_tell(load_reference_names(doc, table, rows), owner);
    // get_pinyin_text gives each entry its sort key.
    ui::refill(combo, rows, &get_pinyin_text, select_first);
    return rows;
}
