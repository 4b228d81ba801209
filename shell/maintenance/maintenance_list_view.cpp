/*
 * Gives the reference-data list screens their shared behaviour around the template's list control.
 * A screen sets up its columns, connects buttons with on_button and strips guarded ones with
 * apply_permission_rule. Its handlers then rebuild rows with refill and pick rows through
 * single_selected_row or confirmed_rows_to_delete, both of which report a bad selection through
 * tell.
 */
#include "shell/maintenance/maintenance_list_view.h"

#include "shell/maintenance/change_right.h"
#include "shell/maintenance/maintenance_templates.h"

#include "platform/ui/message_sink.h"

#include <QPushButton>

maintenance_list_view::maintenance_list_view(const ui::dialog_template& t, QWidget* parent)
    : ui::form_view(t, parent), m_list(control<ui::CQzvListCtrl>(maintenance_ids::list))
{
    set_layout_list(m_list);
}

void maintenance_list_view::set_up_list(const std::vector<column>& columns)
{
    m_list->set_extended_style(ui::lvs_ex_gridlines | ui::lvs_ex_headerdragdrop |
                               ui::lvs_ex_fullrowselect | ui::lvs_ex_flatsb);
    m_list->set_single_selection(false);
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_list->insert_column(int(i), columns[i].heading, ui::lvcfmt_center, columns[i].width);
}

void maintenance_list_view::apply_permission_rule(const std::vector<int>& button_ids)
{
    if (user_may_change())
        return;
    // Deleting a QPushButton also drops its clicked connections, so a handler connected earlier by
    // on_button never runs for a removed button.
    for (const int id : button_ids)
        delete control<QPushButton>(id);
}

void maintenance_list_view::on_button(int id, std::function<void()> handler)
{
    if (auto* button = control<QPushButton>(id))
        connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void maintenance_list_view::refill(int count, const std::function<QStringList(int)>& row_texts,
                                   const QString& select_name)
{
    // Drawing is off while the rows are rebuilt and back on with an explicit viewport update at
    // the end, so the list repaints once.
    m_list->set_redraw(false);
    m_list->delete_all_items();
    int to_select = -1;
    for (int i = 0; i < count; ++i) {
        const QStringList texts = row_texts(i);
        const int item = m_list->insert_item(m_list->item_count(), texts.value(0));
        for (int c = 1; c < texts.size(); ++c)
            m_list->set_item_text(item, c, texts[c]);
        // The item data keeps the caller's index i, so a row can be mapped back to its source
        // entry.
        m_list->set_item_data(item, quintptr(i));
        // There is no break, so a later match overwrites an earlier one: with two rows named A at
        // 2 and 5, row 5 is selected.
        if (!select_name.isEmpty() && texts.value(0) == select_name)
            to_select = item;
    }
    if (to_select >= 0) {
        m_list->set_item_state(to_select, ui::lvis_selected | ui::lvis_focused,
                               ui::lvis_selected | ui::lvis_focused);
        m_list->ensure_visible(to_select);
    }
    m_list->set_redraw(true);
    m_list->viewport()->update();
}

int maintenance_list_view::single_selected_row() const
{
    const std::vector<int> rows = m_list->selected_items();
    if (rows.empty()) {
        tell(QStringLiteral("请在列表中选中一条记录"));
        return -1;
    }
    if (rows.size() > 1) {
        tell(QStringLiteral("因为不能同时更改两条以上的记录,所以修改信息只能选中一条记录!"));
        return -1;
    }
    return rows.front();
}

std::vector<int> maintenance_list_view::confirmed_rows_to_delete() const
{
    std::vector<int> rows = m_list->selected_items();
    if (rows.empty()) {
        tell(QStringLiteral("请在列表中至少选中一条记录!"));
        return {};
    }
    // Any answer but yes gives an empty result, the same as an empty selection, so callers need
    // only test for empty.
    if (ui::show_message(QStringLiteral("将会永久删除当前选中的记录,确定要删除吗?"),
                         QStringLiteral("警告"), ui::icon_exclamation, ui::buttons_yes_no,
                         window()) != ui::answer_yes)
        return {};
    return rows;
}

void maintenance_list_view::tell(const QString& text) const
{
    ui::show_message(text, QString(), ui::icon_none, ui::buttons_ok, window());
}
