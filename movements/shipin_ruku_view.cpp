/*
 * Runs the stock-in lot screen on top of movement_screen: its filter row ids, columns, query, add,
 * change, delete and export. on_query builds a stock-in query from m_filter and hands
 * movement_screen's query a loader that fills m_lots in the order asked for. Adding goes through
 * the purchase pick dialog. Changing goes through the lot dialog, saved at its confirm. Deleting
 * goes through delete_selected, which gets lambdas to read, delete, drop, count the dependents of
 * and put back a lot. Export walks m_lots in id order behind a progress dialog.
 */
#include "movements/shipin_ruku_view.h"

#include "exports/movement_register.h"
#include "movements/movement_templates.h"
#include "movements/record_checks.h"
#include "movements/shipin_ruku_add_dlg.h"
#include "movements/shipin_ruku_dlg.h"

#include "data/clarquent_doc.h"
#include "data/reference_uses.h"
#include "data/settings/app_globals.h"

#include "platform/ui/progress_dialog.h"

namespace {

// Filter ids for the lot list: the supplier, purchase and expiry ids of the pick dialog, plus
// stock_in and stock ids, with no fills given.
filter_row_ids stock_in_filter_ids()
{
    filter_row_ids ids;
    ids.supplier = 1019;
    ids.purchase = {1022, 1012, 1014};
    ids.expiry = {1023, 1013, 0};
    ids.stock_in = {1021, 1015, 1016};
    ids.stock = 1008;
    return ids;
}

} // namespace

shipin_ruku_view::shipin_ruku_view(ClarquentDoc& doc, QWidget* parent)
    : movement_screen(shipin_ruku_form(), doc, stock_in_filter_ids(), parent)
{
}

void shipin_ruku_view::on_initial_update()
{
    open_with(list_columns(stock_in_list_columns()));
}

sort_kind shipin_ruku_view::column_kind(int column) const
{
    return stock_in_list_columns().at(std::size_t(column)).kind;
}

void shipin_ruku_view::fill_list(std::int64_t select_id)
{
    fill(stock_in_list_columns(), m_lots, select_id);
}

void shipin_ruku_view::on_query()
{
    if (!update_data(true))
        return;
    const jgshipin_ruku_query q = stock_in_query(m_filter);
    // Each load works on its own copy of q, so the order it sets never leaks into the next load.
    query(stock_in_list_columns(), m_lots, [&](auto& out, list_order order) {
        auto ordered = q;
        ordered.order = order;
        return doc().load_shipin_ruku(ordered, out);
    });
}

void shipin_ruku_view::on_add()
{
    shipin_ruku_dlg dlg(doc(), this);
    dlg.do_modal();
}

void shipin_ruku_view::on_modify()
{
    // modify_shipin_ruku gets both the edited lot and the lot as it was opened. The last lambda
    // refills the list and selects the saved lot by its id.
    change_record<jgshipin_ruku>(
        m_lots, stock_in_change_columns(), &jgshipin_ruku::ruku_id,
        [this](const jgshipin_ruku& lot, const save_fn<jgshipin_ruku>& save) {
            shipin_ruku_add_dlg dlg(doc(), this);
            dlg.set_mode(mode_change);
            dlg.set_record(lot);
            save_at_confirm(dlg, save, &shipin_ruku_add_dlg::accepted);
            dlg.do_modal();
        },
        [this](jgshipin_ruku& lot, const jgshipin_ruku& opened) {
            return doc().modify_shipin_ruku(&lot, opened);
        },
        [this](std::int64_t id) { fill_list(id); });
}

void shipin_ruku_view::on_delete()
{
    // The data layer deletes the lot's stock-outs and puts its purchase back to 未入库.
    if (delete_selected<jgshipin_ruku>(
            [this](int at) { return m_lots.get_at(at); },
            [this](jgshipin_ruku& lot) { return doc().delete_shipin_ruku(&lot); },
            [this](const jgshipin_ruku& lot) { m_lots.remove_by_id(lot); },
            dependents_fn<jgshipin_ruku>([this](const jgshipin_ruku& lot) -> std::optional<QString> {
                reference_uses uses;
                // A count that was not written gives no use line. Otherwise lot_use_line names the
                // lot together with its counted uses.
                if (!written(count_lot_dependents(doc(), lot.ruku_id, uses)))
                    return std::nullopt;
                return lot_use_line(lot.name, uses);
            }),
            [this](const jgshipin_ruku& stored) {
                // Remove then insert replaces the listed copy of the lot with `stored`.
                m_lots.remove_by_id(stored);
                m_lots.insert(stored);
            }))
        fill_list(0);
}

void shipin_ruku_view::on_export()
{
    const QString org_name = load_org_name();
    // by_id order is also the order the export callback reads rows by index.
    const auto rows = m_lots.by_id();
    progress_dialog progress(window(), QStringLiteral("正在导出"));
    // The progress lambdas capture the local dialog by reference, so they are good only during
    // this call.
    export_stock_in_register(rows.size(), [&rows](std::size_t i) { return rows[i]; },
                             {register_title(org_name, m_filter.project),
                              register_file_name(org_name, register_kind::stock_in, m_filter.project),
                              window(),
                              [&progress](int done, int total) { return progress.advance(done, total); },
                              [&progress] { return progress.go_on(); }});
}
