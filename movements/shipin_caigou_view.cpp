/*
 * Runs the purchases screen on top of movement_screen. The filter row feeds purchase_query, and
 * the rows it loads into m_purchases fill the list through purchase_list_columns. Adds run as a
 * series through one shipin_caigou_dlg, each saved at its confirm through add_over_copies. Changes
 * go through change_record with save_at_confirm, and deletions through delete_selected. After each
 * write the list is refilled from m_purchases, selecting the row just written where there is one,
 * and m_last_added carries presets from one add to the next.
 */
#include "movements/shipin_caigou_view.h"

#include "movements/add_over_copies.h"
#include "movements/movement_templates.h"
#include "movements/shipin_caigou_dlg.h"

#include "data/clarquent_doc.h"
#include "data/reference_uses.h"

#include "platform/ui/message_sink.h"

namespace {

filter_row_ids purchase_filter_ids()
{
    filter_row_ids ids;
    ids.supplier = 1019;
    ids.status = 1008;
    ids.purchase = {1022, 1012, 1014};
    ids.expiry = {1023, 1013, 0};
    ids.fills = {reference_table::projects, reference_table::suppliers, reference_table::categories};
    return ids;
}

} // namespace

shipin_caigou_view::shipin_caigou_view(ClarquentDoc& doc, QWidget* parent)
    : movement_screen(shipin_caigou_form(), doc, purchase_filter_ids(), parent)
{
}

void shipin_caigou_view::on_initial_update()
{
    open_with(list_columns(purchase_list_columns()));
}

sort_kind shipin_caigou_view::column_kind(int column) const
{
    return purchase_list_columns().at(std::size_t(column)).kind;
}

void shipin_caigou_view::fill_list(std::int64_t select_id)
{
    fill(purchase_list_columns(), m_purchases, select_id);
}

void shipin_caigou_view::on_query()
{
    if (!update_data(true))
        return;
    const jgshipin_caigou_query q = purchase_query(m_filter);
    // The query helper chooses the list order, and each load copies the filter query and sets only
    // that order, so the conditions are the same whatever the sort.
    query(purchase_list_columns(), m_purchases, [&](auto& out, list_order order) {
        auto ordered = q;
        ordered.order = order;
        return doc().load_shipin_caigou(ordered, out);
    });
}

void shipin_caigou_view::on_add()
{
    shipin_caigou_dlg dlg(doc(), this);
    // Each pass opens the same dialog once; the series ends on Cancel, or when the user answers no
    // after a successful add.
    for (;;) {
        // The next purchase keeps the project, document number and dates of the last one.
        const ado::ole_date production = m_last_added.shengchan_riqi;
        // Clearing the material part also clears the production date, so the date is kept aside
        // first and put back after.
        static_cast<jgshipin_info&>(m_last_added) = jgshipin_info{};
        m_last_added.shengchan_riqi = production;
        jgshipin_caigou preset = m_last_added;
        // Quantity and price start at zero in every add of the series.
        preset.num = 0;
        preset.price = 0;
        dlg.set_record(preset);
        dlg.set_mode(shipin_caigou_dlg::mode_add);
        // Saved at the confirm: a refused add keeps the dialog open with what was typed, also
        // when the material picked has changed meanwhile.
        jgshipin_caigou purchase;
        dlg.set_save([&] {
            purchase = dlg.handed_back();
            jgshipin_caigou opened = dlg.opened();
            const QString result = add_over_copies(
                dlg, purchase, opened, purchase_change_columns(),
                [&](jgshipin_caigou& p, const jgshipin_caigou& o) {
                    return doc().add_shipin_caigou(&p, dlg.auto_stock_in(), o);
                });
            // For a material changed meanwhile, the dialog stays open with no message, and hold_to
            // makes its next confirm measured against the material held in opened.
            if (result == text_source_changed) {
                dlg.hold_to(opened);
                return false;
            }
            // Any other result goes through ok_or_tell; a false return keeps the dialog open with
            // what was typed.
            return ok_or_tell(result, &dlg);
        });
        if (dlg.do_modal() != ui::id_ok)
            return;
        // purchase is the record as saved at the confirm; its caigou_id is what fill_list selects.
        m_purchases.insert(purchase);
        // The whole saved purchase becomes the source of the next add's presets.
        m_last_added = purchase;
        fill_list(purchase.caigou_id);
        if (ui::show_message(QStringLiteral("    恭喜!增加成功!\r\n\r\n     是继续增加物资采购信息?"),
                             QStringLiteral("提示"), ui::icon_none, ui::buttons_yes_no,
                             window()) != ui::answer_yes)
            return;
    }
}

void shipin_caigou_view::on_modify()
{
    // Changes the selected purchase: the dialog saves at its confirm through modify_shipin_caigou,
    // against the record as opened, then the list is refilled selecting that id.
    change_record<jgshipin_caigou>(
        m_purchases, purchase_change_columns(), &jgshipin_caigou::caigou_id,
        [this](const jgshipin_caigou& p, const save_fn<jgshipin_caigou>& save) {
            shipin_caigou_dlg dlg(doc(), this);
            dlg.set_mode(shipin_caigou_dlg::mode_change);
            dlg.set_record(p);
            save_at_confirm(dlg, save, &shipin_caigou_dlg::handed_back);
            dlg.do_modal();
        },
        [this](jgshipin_caigou& p, const jgshipin_caigou& opened) {
            return doc().modify_shipin_caigou(&p, opened);
        },
        [this](std::int64_t id) { fill_list(id); });
}

void shipin_caigou_view::on_delete()
{
    // The data layer deletes the purchase's lots and stock-outs with it.
    if (delete_selected<jgshipin_caigou>(
            [this](int at) { return m_purchases.get_at(at); },
            [this](jgshipin_caigou& p) { return doc().delete_shipin_caigou(&p); },
            [this](const jgshipin_caigou& p) { m_purchases.remove_by_id(p); },
            dependents_fn<jgshipin_caigou>([this](const jgshipin_caigou& p) -> std::optional<QString> {
                // Returns no line when the dependents cannot be counted; otherwise returns a line
                // naming the purchase and its uses.
                reference_uses uses;
                if (!written(count_purchase_dependents(doc(), p.caigou_id, uses)))
                    return std::nullopt;
                return purchase_use_line(p.name, uses);
            }),
            [this](const jgshipin_caigou& stored) {
                // Given the row as stored now, removing and then reinserting replaces the listed
                // copy with it.
                m_purchases.remove_by_id(stored);
                m_purchases.insert(stored);
            }))
        fill_list(0);
}
