/*
 * Runs the stock-outs screen on top of movement_screen. The filter row feeds stock_out_query, and
 * the rows loaded into m_stock_outs fill the list through stock_out_list_columns. Adding opens
 * shipin_chuku_dlg. Changes go through change_record with shipin_chuku_add_dlg, bounded by
 * change_bound, and that bound is kept current after refused saves. Deletions go through
 * delete_selected. Export writes m_stock_outs in by_id order behind a progress dialog.
 */
#include "movements/shipin_chuku_view.h"

#include "exports/movement_register.h"
#include "movements/movement_templates.h"
#include "movements/record_checks.h"
#include "movements/shipin_chuku_add_dlg.h"
#include "movements/shipin_chuku_dlg.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/settings/app_globals.h"

#include "platform/ui/progress_dialog.h"

#include <cmath>

namespace {

filter_row_ids stock_out_filter_ids()
{
    filter_row_ids ids;
    ids.supplier = 1025;
    ids.purchase = {1023, 1012, 1014};
    ids.stock_in = {1022, 1015, 1016};
    ids.stock_out = {1021, 1018, 1019};
    ids.expiry = {1024, 1013, 0};
    ids.reason = 1020;
    return ids;
}

} // namespace

shipin_chuku_view::shipin_chuku_view(ClarquentDoc& doc, QWidget* parent)
    : movement_screen(shipin_chuku_form(), doc, stock_out_filter_ids(), parent)
{
}

void shipin_chuku_view::on_initial_update()
{
    open_with(list_columns(stock_out_list_columns()));
}

sort_kind shipin_chuku_view::column_kind(int column) const
{
    return stock_out_list_columns().at(std::size_t(column)).kind;
}

void shipin_chuku_view::fill_list(std::int64_t select_id)
{
    fill(stock_out_list_columns(), m_stock_outs, select_id);
}

void shipin_chuku_view::on_query()
{
    if (!update_data(true))
        return;
    const jgshipin_chuku_query q = stock_out_query(m_filter);
    // Each load copies the filter query and sets only the order the list asks for.
    query(stock_out_list_columns(), m_stock_outs, [&](auto& out, list_order order) {
        auto ordered = q;
        ordered.order = order;
        return doc().load_shipin_chuku(ordered, out);
    });
}

void shipin_chuku_view::on_add()
{
    shipin_chuku_dlg dlg(doc(), this);
    // The list is not refilled here; new stock-outs appear at the next query.
    dlg.do_modal();
}

double shipin_chuku_view::change_bound(const jgshipin_chuku& stock_out)
{
    jgshipin_ruku_query q;
    // Lots are loaded by the stock-out's name, and the one with its ruku_id is picked out of them.
    q.name = conditions::text(QStringLiteral("name"), stock_out.name, 1);
    shipin_ruku_list lots;
    if (doc().load_shipin_ruku(q, lots) != result_ok)
        return std::nan("");
    const int at = lots.find_by_id(stock_out.ruku_id);
    // For example, a lot with 8 left and a stock-out of 5 give 13; the result is NaN when that lot
    // is not among those loaded.
    return at < 0 ? std::nan("") : lots.get_at(at).kucun_num + stock_out.chuku_num;
}

void shipin_chuku_view::on_modify()
{
    // The dialog open while its save runs: a refusal for want of stock shows there the lot's
    // stock it was measured against before it is told.
    shipin_chuku_add_dlg* dialog = nullptr;
    change_record<jgshipin_chuku>(
        m_stock_outs, stock_out_change_columns(), &jgshipin_chuku::chuku_id,
        [&](const jgshipin_chuku& stored, const save_fn<jgshipin_chuku>& save) {
            shipin_chuku_add_dlg dlg(doc(), this);
            // dialog points at the open dialog only while do_modal runs, so the save below can
            // reach it and nothing later can.
            dialog = &dlg;
            dlg.set_mode(mode_change);
            dlg.set_record(stored);
            dlg.set_change_bound(change_bound(stored));
            save_at_confirm(dlg, save, &shipin_chuku_add_dlg::accepted);
            dlg.do_modal();
            dialog = nullptr;
        },
        [&](jgshipin_chuku& c, const jgshipin_chuku& opened) {
            const QString result = doc().modify_shipin_chuku(&c, opened);
            // After a stock refusal, c carries the lot's stock as measured, and the bound becomes
            // that stock plus the old quantity; for example, 3 + 5 = 8.
            if (dialog && result == text_stock_short) {
                dialog->show_stock(c.kucun_num);
                dialog->set_change_bound(c.kucun_num + opened.chuku_num);
            } else if (dialog && result == text_changed_meanwhile) {
                dialog->set_change_bound(change_bound(c)); // c is the row as stored now
            }
            return result;
        },
        [this](std::int64_t id) { fill_list(id); });
}

void shipin_chuku_view::on_delete()
{
    // The data layer gives the quantity back to the lot.
    if (delete_selected<jgshipin_chuku>(
            [this](int at) { return m_stock_outs.get_at(at); },
            [this](jgshipin_chuku& c) { return doc().delete_shipin_chuku(&c); },
            [this](const jgshipin_chuku& c) { m_stock_outs.remove_by_id(c); }, {},
            [this](const jgshipin_chuku& stored) {
                // Given the row as stored now, removing and then reinserting replaces the listed
                // copy with it.
                m_stock_outs.remove_by_id(stored);
                m_stock_outs.insert(stored);
            }))
        fill_list(0);
}

void shipin_chuku_view::on_export()
{
    progress_dialog progress(window(), QStringLiteral("正在导出"));
    const QString org_name = load_org_name();
    // Takes the listed stock-outs in by_id order, as last queried.
    const auto rows = m_stock_outs.by_id();
    // The title and file name come from the organisation name and the filtered project; the two
    // progress callbacks drive the progress dialog.
    export_stock_out_register(rows.size(), [&rows](std::size_t i) { return rows[i]; },
                              {register_title(org_name, m_filter.project),
                               register_file_name(org_name, register_kind::stock_out, m_filter.project),
                               window(),
                               [&progress](int done, int total) { return progress.advance(done, total); },
                               [&progress] { return progress.go_on(); }});
}
