/*
 * Form view of the operation log. A date range and a content filter select log rows through the
 * data document; the rows are held in m_rows, and each list item's data is its index there.
 * Querying and deleting need 操作记录, and deleting also needs 可以修改删除数据; without that right the delete
 * button is removed at the first update. Each query and delete ends in refill, which rebuilds the
 * whole list from m_rows.
 */
#include "shell/admin/caozuo_jilu_view.h"

#include "shell/admin/admin_rights.h"
#include "shell/admin/admin_templates.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/settings/app_globals.h"

#include "platform/ui/message_sink.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QPushButton>

#include <algorithm>

namespace {

// Drops the time of day: 15:30 on a given day becomes midnight of that day.
ado::ole_date day_of(const ado::ole_date& d)
{
    return ado::ole_date(d.year(), d.month(), d.day());
}

} // namespace

// m_to is initialised from m_from, so m_from must be declared before m_to; both start at the
// current moment.
caozuo_jilu_view::caozuo_jilu_view(QWidget* parent)
    : ui::form_view(caozuo_jilu_form(), parent),
      m_list(control<ui::CQzvListCtrl>(admin_ids::list)),
      m_from(ado::ole_date::now()),
      m_to(m_from)
{
    // The list is the control that on_size_list_view lays out.
    set_layout_list(m_list);
    if (auto* b = control<QPushButton>(admin_ids::query_button))
        connect(b, &QPushButton::clicked, this, &caozuo_jilu_view::on_query);
    if (auto* b = control<QPushButton>(admin_ids::delete_button))
        connect(b, &QPushButton::clicked, this, &caozuo_jilu_view::on_delete);
}

// update_data(true) is called before m_content, m_from and m_to are read, so these bindings give
// the values that were typed and picked.
void caozuo_jilu_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(admin_ids::name_edit, m_content);
    dx.date(admin_ids::from_date, m_from);
    dx.date(admin_ids::to_date, m_to);
}

void caozuo_jilu_view::on_initial_update()
{
    ui::form_view::on_initial_update();
    m_list->set_extended_style(ui::lvs_ex_gridlines | ui::lvs_ex_headerdragdrop |
                               ui::lvs_ex_fullrowselect | ui::lvs_ex_flatsb);
    m_list->set_single_selection(false);
    // This column order is the order in which refill writes item texts 0 to 5.
    const struct {
        const char16_t* heading;
        int width;
    } columns[] = {{u"流水号", 120}, {u"日期", 100}, {u"方式", 100},
                   {u"内容", 200},   {u"人员", 100}, {u"备注", 200}};
    int c = 0;
    for (const auto& col : columns)
        m_list->insert_column(c++, QString::fromUtf16(col.heading), ui::lvcfmt_center, col.width);
    // Without 可以修改删除数据, the delete button is removed from the form instead of being disabled.
    if (!user_holds(right_change_delete))
        delete control<QPushButton>(admin_ids::delete_button);
    if (!user_holds(right_caozuo_jilu)) {
        // Opened without the right (the ribbon hides the command then): say so, offer nothing.
        ui::show_message(missing_right_text(right_caozuo_jilu), QString(), ui::icon_exclamation,
                         ui::buttons_ok, window());
        for (const int id : {admin_ids::query_button, admin_ids::delete_button})
            if (auto* b = control<QPushButton>(id))
                b->setEnabled(false);
    }
    // Lays out the list once its columns exist.
    on_size_list_view();
}

void caozuo_jilu_view::on_query()
{
    // Rights are checked again on each click, not only when the view is opened.
    if (!check_right(right_caozuo_jilu, window()))
        return;
    update_data(true);
    jgcaozuo_jilu_query filter;
    filter.riqi.column = QStringLiteral("riqi");
    filter.riqi.from = day_of(m_from);
    filter.riqi.to = day_of(m_to);
    filter.riqi.mode = 8;
    filter.riqi.enabled = 1;
    filter.neirong.column = QStringLiteral("neirong");
    filter.neirong.value = m_content;
    filter.neirong.op = 7;
    // An empty content switches the content filter off, so only the date range applies.
    filter.neirong.enabled = m_content.isEmpty() ? 0 : 1;
    // Old rows are dropped before the load; without a data document the list ends up empty.
    m_rows.clear();
    if (data_doc)
        data_doc->load_caozuo_jilu(filter, m_rows);
    refill();
}

void caozuo_jilu_view::on_delete()
{
    if (!check_right(right_caozuo_jilu, window()) || !check_right(right_change_delete, window()))
        return;
    update_data(true);
    const std::vector<int> rows = m_list->selected_items();
    if (rows.empty()) {
        ui::show_message(QStringLiteral("请在列表中至少选中一条记录!"), QString(), ui::icon_none,
                         ui::buttons_ok, window());
        return;
    }
    if (ui::show_message(QStringLiteral("将会永久删除当前选中的记录,确定要删除吗?"),
                         QStringLiteral("警告"), ui::icon_exclamation, ui::buttons_yes_no,
                         window()) != ui::answer_yes)
        return;
    // The selected records are copied out first, because erasing from m_rows shifts the indexes
    // that the other rows' item data point at.
    std::vector<jgcaozuo_jilu> doomed;
    for (const int row : rows) {
        const std::size_t index = std::size_t(m_list->item_data(row));
        // Item data outside m_rows is skipped.
        if (index < m_rows.size())
            doomed.push_back(m_rows[index]);
    }
    for (jgcaozuo_jilu& r : doomed) {
        if (data_doc)
            data_doc->delete_caozuo_jilu(&r);
        // The record is found by id rather than by index, since earlier erases have moved the
        // rest.
        const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                     [&](const jgcaozuo_jilu& x) { return x.id == r.id; });
        if (it != m_rows.end())
            m_rows.erase(it);
    }
    refill();
}

void caozuo_jilu_view::refill()
{
    m_list->set_redraw(false);
    m_list->delete_all_items();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const jgcaozuo_jilu& r = m_rows[i];
        const int item = m_list->insert_item(m_list->item_count(), format_id(r.id));
        m_list->set_item_text(item, 1, r.riqi.format(u"%Y-%m-%d"));
        m_list->set_item_text(item, 2, r.fangshi);
        m_list->set_item_text(item, 3, r.neirong);
        m_list->set_item_text(item, 4, r.caozuo_user);
        m_list->set_item_text(item, 5, r.beizhu);
        m_list->set_item_data(item, quintptr(i));
    }
    // Turns drawing back on, then repaints the viewport so the new rows show.
    m_list->set_redraw(true);
    m_list->viewport()->update();
}
