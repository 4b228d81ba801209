#pragma once

#include "movements/movement_columns.h"

#include "platform/ui/qzv_list_ctrl.h"

#include <deque>

// Set-up and refill of a movement list from its column table. Shared by the list screens and
// the selection dialogs.

// Report list with grid lines, header drag-and-drop, full-row selection and flat scroll bars,
// several rows selectable; the table's columns with centred headings.
template <typename Record>
void set_up_movement_list(ui::CQzvListCtrl& list, const column_table<Record>& columns)
{
    list.set_extended_style(ui::lvs_ex_gridlines | ui::lvs_ex_headerdragdrop |
                            ui::lvs_ex_fullrowselect | ui::lvs_ex_flatsb);
    list.set_single_selection(false);
    if (list.column_count() > 0)
        return;
    int i = 0;
    for (const column_def<Record>& c : columns)
        list.insert_column(i++, QString::fromUtf16(c.heading), ui::lvcfmt_center, c.width);
}

// Rebuilds the rows from the records in their order, each carrying its position as item data;
// the row whose id equals select_id (0: none) is selected, focused and scrolled into view.
template <typename Record, typename Id>
void fill_movement_list(ui::CQzvListCtrl& list, const column_table<Record>& columns,
                        const std::deque<Record>& records, Id id_of, int select_id)
{
    list.set_redraw(false);
    list.delete_all_items();
    int to_select = -1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const int item = list.insert_item(list.item_count(), columns.front().cell(r));
        for (std::size_t c = 1; c < columns.size(); ++c)
            list.set_item_text(item, int(c), columns[c].cell(r));
        list.set_item_data(item, quintptr(i));
        if (select_id != 0 && id_of(r) == select_id)
            to_select = item;
    }
    if (to_select >= 0) {
        list.set_item_state(to_select, ui::lvis_selected | ui::lvis_focused,
                            ui::lvis_selected | ui::lvis_focused);
        list.ensure_visible(to_select);
    }
    list.set_redraw(true);
    list.viewport()->update();
}

// The ids in column 0 of the selected rows, from the top down.
std::vector<int> selected_row_ids(const ui::CQzvListCtrl& list);
