/*
 * Builds the operation-log screen on list_screen. 查询 turns the content text and the two dates into
 * a filter and replaces m_rows from the document. 删除 deletes the selected entries through the
 * document, drops them from m_rows and redraws the list from m_rows alone. on_initial_update sets
 * up six columns and disables both buttons when the log right is missing.
 */
#include "admin/caozuo_jilu_view.h"

#include "admin/admin_templates.h"
#include "screen_kit/rights.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"

#include <QPushButton>

namespace {

QStringList log_row_texts(const jgcaozuo_jilu& r)
{
    // Cells in column order: id, date as year-month-day, then method, content, operator and
    // remark.
    return {format_id(r.id), r.riqi.format(u"%Y-%m-%d"), r.fangshi, r.neirong, r.caozuo_user, r.beizhu};
}

} // namespace

// Both dates start at now, so a first query without edits covers today only.
caozuo_jilu_view::caozuo_jilu_view(ClarquentDoc& doc, QWidget* parent)
    : list_screen(caozuo_jilu_form(), doc, parent),
      m_from(ado::ole_date::now()),
      m_to(m_from)
{
    on_button(admin_ids::query_button, [this] { on_query(); });
    on_button(admin_ids::delete_button, [this] { on_delete(); });
}

void caozuo_jilu_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(admin_ids::name_edit, m_content);
    dx.date(admin_ids::from_date, m_from);
    dx.date(admin_ids::to_date, m_to);
}

void caozuo_jilu_view::on_initial_update()
{
    ui::form_view::on_initial_update();
    set_up_list({{QStringLiteral("流水号"), 120},
                 {QStringLiteral("日期"), 100},
                 {QStringLiteral("方式"), 100},
                 {QStringLiteral("内容"), 200},
                 {QStringLiteral("人员"), 100},
                 {QStringLiteral("备注"), 200}});
    apply_permission_rule({admin_ids::delete_button});
    if (!user_holds(right_caozuo_jilu)) {
        // Opened without the right (the ribbon hides the command then): say so, offer nothing.
        check_right(right_caozuo_jilu, window());
        for (const int id : {admin_ids::query_button, admin_ids::delete_button})
            if (auto* b = control<QPushButton>(id))
                b->setEnabled(false);
    }
    on_size_list_view();
}

void caozuo_jilu_view::on_query()
{
    if (!check_right(right_caozuo_jilu, window()))
        return;
    // The controls are read into m_content, m_from and m_to here; a failed exchange stops the
    // query.
    if (!update_data(true))
        return;
    jgcaozuo_jilu_query filter;
    // date_only drops the time of day, so the range is compared in whole days.
    filter.riqi = conditions::days(QStringLiteral("riqi"), m_from.date_only(), m_to.date_only());
    filter.neirong = conditions::contains(QStringLiteral("neirong"), m_content);
    load_into_list(
        m_rows.items(), [&](std::vector<jgcaozuo_jilu>& out) { return doc().load_caozuo_jilu(filter, out); },
        [](const std::vector<jgcaozuo_jilu>& list) { return cells_by_texts(list, &log_row_texts); });
}

void caozuo_jilu_view::on_delete()
{
    // on_delete is public, so both rights are checked here as well as through the buttons.
    if (!check_right(right_caozuo_jilu, window()) || !check_right(right_change_delete, window()))
        return;
    if (!update_data(true))
        return;
    // The third callback removes each deleted record from m_rows by id, and the list is redrawn
    // from m_rows only when delete_selected returns true; the database is not read again.
    if (delete_selected<jgcaozuo_jilu>(
            [this](int i) { return m_rows.get_at(i); },
            [this](jgcaozuo_jilu& r) { return doc().delete_caozuo_jilu(&r); },
            [this](const jgcaozuo_jilu& r) { m_rows.remove_by_id(r.id); }))
        fill_list();
}

void caozuo_jilu_view::fill_list()
{
    // The log never selects a row after a refill.
    refill(m_rows.size(), [this](int i) { return log_row_texts(m_rows.items()[std::size_t(i)]); }, {});
}
