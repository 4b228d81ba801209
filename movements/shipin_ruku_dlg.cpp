/*
 * Lets the user pick purchases that are not yet in stock and takes the chosen ones into stock one
 * lot at a time. The constructor hands the base pick dialog its form and filter row ids.
 * on_init_dialog opens the list with the purchase columns, fixes the status filter at 0 and runs
 * the first query. on_query reloads m_caigou_list from the document and refills the list.
 * run_series copies each picked purchase into a stock-in lot, shows the add dialog for it, and
 * drops the purchase from m_caigou_list once its lot is saved. m_last_lot carries the date of one
 * lot over to the next.
 */
#include "movements/shipin_ruku_dlg.h"

#include "movements/add_over_copies.h"
#include "movements/movement_list_fill.h"
#include "movements/movement_templates.h"
#include "movements/record_checks.h"
#include "movements/shipin_ruku_add_dlg.h"

#include "data/clarquent_doc.h"
#include "data/records/copy_caigou_to_ruku.h"

#include "platform/ui/message_sink.h"

namespace {

// Filter row for the pick list. Unlike the stock-in screen's row, it has a status id and no
// stock_in or stock ids, and it names three reference tables to fill.
filter_row_ids pick_ids()
{
    filter_row_ids ids;
    ids.supplier = 1019;
    ids.status = 1008;
    ids.purchase = {1022, 1012, 1014};
    ids.expiry = {1023, 1013, 0};
    ids.fills = {reference_table::projects, reference_table::categories, reference_table::suppliers};
    return ids;
}

} // namespace

shipin_ruku_dlg::shipin_ruku_dlg(ClarquentDoc& doc, QWidget* parent)
    : movement_pick_dlg(doc, shipin_ruku_dlg_form(), pick_ids(), parent)
{
}

void shipin_ruku_dlg::on_init_dialog()
{
    open_with(list_columns(purchase_pick_columns()));
    m_filters.fix_status(0);
    on_query();
}

sort_kind shipin_ruku_dlg::column_kind(int column) const
{
    return purchase_pick_columns().at(std::size_t(column)).kind;
}

void shipin_ruku_dlg::on_query()
{
    // Stops when update_data(true) fails, and the list stays as it was.
    if (!update_data(true))
        return;
    const jgshipin_caigou_query q = purchase_query(m_filter);
    const auto load = [&](shipin_caigou_list& out) { return m_doc.load_shipin_caigou(q, out); };
    // fill_list runs only when reload reports success, so a failed load leaves the shown rows
    // untouched.
    if (reload(m_doc, m_caigou_list, load, this))
        fill_list();
}

void shipin_ruku_dlg::fill_list()
{
    fill_movement_list(*list(), purchase_pick_columns(), m_caigou_list.by_id());
}

void shipin_ruku_dlg::run_series()
{
    std::vector<jgshipin_ruku> lots;
    // Picked ids that are no longer in m_caigou_list are skipped.
    for (const std::int64_t id : picked_ids()) {
        const int at = m_caigou_list.find_by_id(id);
        if (at < 0)
            continue;
        jgshipin_ruku lot;
        copy_caigou_to_ruku(lot, m_caigou_list.get_at(at));
        lots.push_back(lot);
    }
    // Returns only when nothing was picked at all. If rows were selected but none matched, the add
    // dialog is still created, the loop does nothing and the list is refilled.
    if (lots.empty() && list()->selected_count() == 0)
        return;
    shipin_ruku_add_dlg dlg(m_doc, this);
    for (jgshipin_ruku& lot : lots) {
        // A new lot starts with its whole quantity in stock and with the stock-in date of the last
        // lot saved in this dialog. Before the first save, that date comes from a
        // default-constructed lot.
        lot.kucun_num = lot.num;
        lot.ruku_riqi = m_last_lot.ruku_riqi;
        dlg.set_mode(mode_add);
        dlg.set_record(lot);
        // Saved at the confirm: a refused add keeps the dialog open with what was typed. The
        // lot copies its purchase as the list read it, and is held to that.
        jgshipin_ruku accepted;
        jgshipin_ruku opened = lot;
        // m_last_lot is set before the add is tried, so even a refused lot's date presets the next
        // one.
        dlg.set_save([&] {
            accepted = dlg.accepted();
            m_last_lot = accepted;
            const QString caption = QStringLiteral("增加失败");
            const QString result = add_over_copies(
                dlg, accepted, opened, stock_in_change_columns(),
                [&](jgshipin_ruku& r, const jgshipin_ruku& o) {
                    return ClarquentDoc::add_shipin_ruku(&m_doc, &r, 1, o);
                },
                caption);
            // A text_source_changed result refuses without calling ok_or_tell. Any other result is
            // accepted only if ok_or_tell passes it.
            return result != text_source_changed && ok_or_tell(result, &dlg, caption);
        });
        if (dlg.do_modal() != ui::id_ok)
            return;
        // Only caigou_id is set on the record that is handed to remove_by_id.
        jgshipin_caigou taken;
        taken.caigou_id = accepted.caigou_id;
        m_caigou_list.remove_by_id(taken);
    }
    fill_list();
}
