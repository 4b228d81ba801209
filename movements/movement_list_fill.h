#pragma once

#include "movements/movement_columns.h"

#include "screen_kit/list_selection.h"

#include "data/doc/result_text.h"
#include "data/watched_loads.h"

#include "platform/ui/progress_dialog.h"
#include "platform/ui/qzv_list_ctrl.h"

// Set-up and refill of a movement list from its column table. Shared by the list screens and
// the selection dialogs.

// The headings and widths of a column table, as the report lists take them.
template <typename Record>
std::vector<list_column> list_columns(const column_table<Record>& columns)
{
    std::vector<list_column> out;
    out.reserve(columns.size());
    for (const column_def<Record>& c : columns)
        out.push_back({QString::fromUtf16(c.heading), c.width});
    return out;
}

// Rebuilds the rows of a selection dialog from the records in their order (a result list's
// order), each carrying its position as item data; no row is selected, a lone one neither: the
// user picks what goes into or out of stock.
template <typename Record, typename Records>
void fill_movement_list(ui::CQzvListCtrl& list, const column_table<Record>& columns,
                        const Records& records)
{
    put_rows(list, int(records.size()),
             [&](int i) { return row_texts(columns, records[std::size_t(i)]); });
    list.set_redraw(true);
    list.viewport()->update();
}

// The ids in column 0 of the selected rows, from the top down.
std::vector<std::int64_t> selected_row_ids(const ui::CQzvListCtrl& list);

// 查询's load into a fresh result list, under the "正在查询" progress dialog (shown once it has
// run half a second; 取消 stops the load between batches). A finished load replaces `rows`; a
// stopped one empties it, since it no longer answers to the filter, and says nothing (the heap
// of a long list is let go aside, see let_go_of_stopped); a failure
// is shown once the dialog is gone and `rows` keeps the last query's records, so a failed load
// never passes for an empty or partial result. False after a failure: the list stays as it is.
template <typename List, typename Load>
bool reload(ClarquentDoc& doc, List& rows, Load load, QWidget* owner)
{
    List fresh;
    QString result;
    bool stopped = false;
    {
        progress_dialog progress(owner, QStringLiteral("正在查询"));
        const watched_loads watched(doc, progress);
        result = load(fresh);
        stopped = progress.cancelled();
    }
    if (stopped) {
        // The list is emptied before its screen closes, so the screen's close would not see
        // how long it was: what the stopped load read and the last query's records are handed
        // back here.
        const int gone = int(rows.size()) + int(fresh.size());
        let_go_of_stopped(gone, rows, fresh);
        return true;
    }
    if (!ok_or_tell(result, owner))
        return false;
    rows = std::move(fresh);
    return true;
}
