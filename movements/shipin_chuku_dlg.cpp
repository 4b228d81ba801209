/*
 * Runs the stock-out picker on top of movement_pick_dlg. on_query loads the lots that match the
 * filter and have stock into m_ruku_list, and lists them. run_series turns the picked lots into
 * stock-outs one at a time in a single shipin_chuku_add_dlg. Each stock-out is saved at its
 * confirm through add_over_copies, against a copy of its lot as listed. m_last_chuku carries the
 * stock-out project and date from one stock-out to the next.
 */
#include "movements/shipin_chuku_dlg.h"

#include "movements/add_over_copies.h"
#include "movements/movement_list_fill.h"
#include "movements/movement_templates.h"
#include "movements/record_checks.h"
#include "movements/shipin_chuku_add_dlg.h"

#include "data/clarquent_doc.h"
#include "data/records/copy_ruku_to_chuku.h"

#include "platform/ui/message_sink.h"

namespace {

constexpr int stock_edit = 1008;

filter_row_ids pick_ids()
{
    filter_row_ids ids;
    ids.supplier = 1019;
    ids.stock_in = {1021, 1015, 1016};
    ids.expiry = {1023, 1013, 0};
    ids.purchase = {1022, 1012, 1014};
    ids.stock = stock_edit;
    return ids;
}

} // namespace

shipin_chuku_dlg::shipin_chuku_dlg(ClarquentDoc& doc, QWidget* parent)
    : movement_pick_dlg(doc, shipin_chuku_dlg_form(), pick_ids(), parent)
{
}

void shipin_chuku_dlg::on_init_dialog()
{
    // The stock bound starts at 0, so the first query, run as soon as the dialog opens, lists only
    // lots with stock above zero.
    m_filter.stock = QStringLiteral("0");
    open_with(list_columns(stock_in_pick_columns()));
    on_query();
}

sort_kind shipin_chuku_dlg::column_kind(int column) const
{
    return stock_in_pick_columns().at(std::size_t(column)).kind;
}

void shipin_chuku_dlg::on_query()
{
    if (!update_data(true))
        return;
    const jgshipin_ruku_query q = lots_with_stock_query(m_filter);
    const auto load = [&](shipin_ruku_list& out) { return m_doc.load_shipin_ruku(q, out); };
    // The list is refilled only when reload reports success.
    if (reload(m_doc, m_ruku_list, load, this))
        fill_list();
}

void shipin_chuku_dlg::fill_list()
{
    fill_movement_list(*list(), stock_in_pick_columns(), m_ruku_list.by_id());
}

void shipin_chuku_dlg::run_series()
{
    std::vector<jgshipin_chuku> issues;
    for (const std::int64_t id : picked_ids()) {
        // A picked id that is no longer in m_ruku_list is skipped.
        const int at = m_ruku_list.find_by_id(id);
        if (at < 0)
            continue;
        jgshipin_chuku issue;
        copy_ruku_to_chuku(issue, m_ruku_list.get_at(at));
        issues.push_back(issue);
    }
    // With no lot resolved and nothing selected, the series does not start.
    if (issues.empty() && list()->selected_count() == 0)
        return;
    shipin_chuku_add_dlg dlg(m_doc, this);
    for (jgshipin_chuku& issue : issues) {
        // Each stock-out starts by taking the lot's whole stock, with the project and date of the
        // last one confirmed.
        issue.chuku_num = issue.kucun_num;
        issue.ck_xiangmu = m_last_chuku.ck_xiangmu;
        issue.chuku_riqi = m_last_chuku.chuku_riqi;
        dlg.set_mode(mode_add);
        dlg.set_record(issue);
        // Saved at the confirm: a refused add keeps the dialog open with what was typed. The
        // stock-out copies its lot as the list read it, and is held to that.
        jgshipin_chuku accepted;
        jgshipin_chuku opened = issue;
        dlg.set_save([&] {
            accepted = dlg.accepted();
            // Set at every confirm, before the save, so even a refused stock-out presets the next
            // one.
            m_last_chuku = accepted;
            const QString result = add_over_copies(
                dlg, accepted, opened, stock_out_change_columns(),
                [&](jgshipin_chuku& r, const jgshipin_chuku& o) { return m_doc.add_shipin_chuku(&r, o); });
            // After a refusal for want of stock, the field shows the stock that was measured, and
            // that stock also bounds the next confirm.
            if (result == text_stock_short)
                dlg.show_stock(accepted.kucun_num);
            // A source-changed refusal returns false without a message; any other result goes
            // through ok_or_tell. Either refusal keeps the dialog open.
            return result != text_source_changed && ok_or_tell(result, &dlg);
        });
        if (dlg.do_modal() != ui::id_ok)
            return;
        // The record passed to remove_by_id carries only the issued lot's ruku_id.
        jgshipin_ruku issued_from;
        issued_from.ruku_id = accepted.ruku_id;
        m_ruku_list.remove_by_id(issued_from);
    }
    // Reached only when every stock-out of the series was confirmed; an earlier return leaves the
    // list as it was.
    fill_list();
}
