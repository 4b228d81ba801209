/*
 * Reads the selected rows' ids by taking the leading integer of each row's column-0 text, top row
 * first.
 */
#include "movements/movement_list_fill.h"

#include "movements/column_sort.h"

std::vector<std::int64_t> selected_row_ids(const ui::CQzvListCtrl& list)
{
    std::vector<std::int64_t> ids;
    for (const int row : list.selected_items())
        ids.push_back(std::int64_t(leading_integer(list.item_text(row, 0))));
    return ids;
}
