#include "movements/movement_list_fill.h"

#include "movements/column_sort.h"

std::vector<int> selected_row_ids(const ui::CQzvListCtrl& list)
{
    std::vector<int> ids;
    for (const int row : list.selected_items())
        ids.push_back(int(leading_integer(list.item_text(row, 0))));
    return ids;
}
