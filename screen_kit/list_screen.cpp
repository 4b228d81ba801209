/*
 * Implements the parts list screens share. The constructor binds the list control and makes it the
 * layout list; the destructor empties it and gives its heap back. Every refill overload ends in
 * select_after_refill, which turns redraw on. The other members turn selections, delete
 * confirmations and data-layer result texts into messages over the screen's window.
 */
#include "screen_kit/list_screen.h"

#include "screen_kit/rights.h"

#include "platform/ui/message_sink.h"

#include <QPushButton>

list_screen::list_screen(const ui::dialog_template& t, ClarquentDoc& doc, QWidget* parent)
    : ui::form_view(t, parent), m_doc(doc), m_list(control<ui::CQzvListCtrl>(list_screen_ids::list))
{
    set_layout_list(m_list);
}

list_screen::~list_screen()
{
    // The records behind a source-filled list are gone by now; the rows must not ask them, and
    // the screens that listen to the list are gone too.
    const int rows = m_list->item_count();
    m_list->blockSignals(true);
    m_list->delete_all_items();
    // The row count is read before delete_all_items empties the list, since give_back_heap_of
    // needs it.
    give_back_heap_of(rows);
}

void list_screen::set_up_list(const std::vector<list_column>& columns)
{
    set_up_report_list(*m_list, columns);
}

void list_screen::apply_permission_rule(const std::vector<int>& button_ids)
{
    // A user with the right keeps every button; deleting a null control is a no-op under the
    // language.
    if (user_holds(right_change_delete))
        return;
    for (const int id : button_ids)
        delete control<QPushButton>(id);
}

void list_screen::on_button(int id, std::function<void()> handler)
{
    // With this as the context object, Qt drops the connection when the screen is destroyed.
    if (auto* button = control<QPushButton>(id))
        connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void list_screen::on_row_double_click(std::function<void()> handler)
{
    connect(m_list, &ui::CQzvListCtrl::item_double_clicked, this,
            [handler = std::move(handler)](int item) {
                // A double click on empty space reports a negative item and is ignored.
                if (item >= 0)
                    handler();
            });
}

void list_screen::refill(int count, const std::function<QStringList(int)>& row_texts,
                         const QString& select_name)
{
    int to_select = -1;
    put_rows(*m_list, count, [&](int i) {
        const QStringList texts = row_texts(i);
        // to_select is overwritten on each match, so the last one wins: first texts "A", "B", "A"
        // with select_name "A" select row 2.
        if (!select_name.isEmpty() && texts.value(0) == select_name)
            to_select = i;
        return texts;
    });
    select_after_refill(to_select);
}

void list_screen::refill(int count, const std::function<QStringList(int)>& row_texts,
                         int select_index)
{
    put_rows(*m_list, count, row_texts);
    // An out-of-range index selects nothing: count 5 with select_index 5 becomes -1.
    select_after_refill(select_index >= 0 && select_index < count ? select_index : -1);
}

void list_screen::refill_from(int count, std::function<QString(int, int)> cell, int select_index)
{
    put_source_rows(*m_list, count, std::move(cell));
    select_after_refill(select_index >= 0 && select_index < count ? select_index : -1);
}

void list_screen::select_after_refill(int to_select)
{
    if (to_select >= 0) {
        m_list->set_item_state(to_select, ui::lvis_selected | ui::lvis_focused,
                               ui::lvis_selected | ui::lvis_focused);
        m_list->ensure_visible(to_select);
    }
    // Redraw is turned on and the viewport repainted whether or not a row was selected.
    m_list->set_redraw(true);
    m_list->viewport()->update();
}

int list_screen::single_selected_row() const
{
    return ::single_selected_row(
        *m_list, QStringLiteral("请在列表中选中一条记录"),
        QStringLiteral("因为不能同时更改两条以上的记录,所以修改信息只能选中一条记录!"), window());
}

std::vector<int> list_screen::selected_rows_to_delete() const
{
    std::vector<int> rows = m_list->selected_items();
    if (rows.empty())
        tell(QStringLiteral("请在列表中至少选中一条记录!"));
    return rows;
}

bool list_screen::delete_confirmed(const QStringList& dependents) const
{
    constexpr int shown_lines = 10;
    QStringList lines = dependents.mid(0, shown_lines);
    // Twelve dependents show ten lines, then "……", then the question.
    if (dependents.size() > shown_lines)
        lines << QStringLiteral("……");
    lines << QStringLiteral("将会永久删除当前选中的记录,确定要删除吗?");
    return ui::show_message(lines.join(u'\n'), QStringLiteral("警告"), ui::icon_exclamation,
                            ui::buttons_yes_no, window()) == ui::answer_yes;
}

bool list_screen::written(const QString& result) const
{
    return ok_or_tell(result, window());
}

bool list_screen::record_to_show(const QString& result, const QStringList& read,
                                 const QStringList& stored) const
{
    // Any other result is shown and answered as written would; a change made meanwhile is told
    // here yet returns true, so the list takes the stored row.
    if (result != text_changed_meanwhile)
        return ok_or_tell(result, window());
    tell(changed_meanwhile_text(list_headings(*m_list), read, stored,
                                text_typed_kept));
    return true;
}

void list_screen::tell_load_failed_after_rows(const QString& result) const
{
    ok_or_tell(result + QStringLiteral("\n上次查询的记录已不在列表中,请重新查询。"), window());
}

void list_screen::tell_modified() const
{
    tell(QStringLiteral("恭喜!修改成功!"));
}

void list_screen::tell(const QString& text) const
{
    ::tell(text, window());
}
