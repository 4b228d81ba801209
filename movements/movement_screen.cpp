/*
 * Wires the movement list screen's buttons, row double click and heading clicks to the subclass's
 * handlers, and defers heading sorts while a load runs. open_with sets up the filter row, the
 * columns, the permission rule and the layout. id_to_change reads the id of the single selected
 * row for a change.
 */
#include "movements/movement_screen.h"

#include "movements/movement_templates.h"

#include "screen_kit/rights.h"

#include "data/convert.h"

using namespace movement_ids;

movement_screen::movement_screen(const ui::dialog_template& t, ClarquentDoc& doc,
                                 const filter_row_ids& ids, QWidget* parent)
    : list_screen(t, doc, parent), m_filters(form(), ids)
{
    on_button(query_button, [this] { on_query(); });
    on_button(add_button, [this] { on_add(); });
    on_button(modify_button, [this] { on_modify(); });
    on_button(delete_button, [this] { on_delete(); });
    on_button(export_button, [this] { on_export(); });
    on_row_double_click([this] { on_modify(); });
    connect(list(), &ui::CQzvListCtrl::column_clicked, this, [this](int column) { sort_by(column); });
}

// A click during a load is only queued; query replays the queue once load_into_list returns.
void movement_screen::sort_by(int column)
{
    // The rows still coming would go below a sorted list: the sort waits for the last of them.
    if (loading())
        m_clicked_while_loading.push_back(column);
    else
        m_sort.sort(*list(), column, column_kind(column));
}

void movement_screen::sort_clicked_meanwhile()
{
    std::vector<int> clicked;
    // Swapping empties the member first, so the next load starts with no queued clicks.
    clicked.swap(m_clicked_while_loading);
    // Each click is replayed in the order it came, so a heading clicked twice is sorted twice.
    for (const int column : clicked)
        m_sort.sort(*list(), column, column_kind(column));
}

void movement_screen::do_data_exchange(ui::data_exchange& dx)
{
    m_filters.exchange(dx, m_filter);
}

void movement_screen::open_with(const std::vector<list_column>& columns)
{
    update_data(false);
    set_up_list(columns);
    m_filters.set_up(doc(), window());
    // 修改 and 删除 fall under the permission rule, since both change stored rows.
    apply_permission_rule({modify_button, delete_button});
    on_size_list_view();
}

std::optional<std::int64_t> movement_screen::id_to_change() const
{
    // Without the change-and-delete right nothing is returned and no message is shown.
    if (!user_holds(right_change_delete))
        return std::nullopt;
    const int row = single_selected_row();
    // A negative row means not exactly one row is selected.
    if (row < 0)
        return std::nullopt;
    // The id is the integer at the start of column 0's text.
    return std::int64_t(leading_integer(list()->item_text(row, 0)));
}
