/*
 * Binds the query inputs shared by the ledger and triplicate screens to their controls, and runs
 * the first update those screens share: the view's own update, the source shown with its page
 * setup, then the combos filled.
 */
#include "reports/engine/views/report_layouts.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/sorted_combo_box.h"
#include "reports/engine/views/report_combos.h"
#include "reports/engine/views/report_view.h"

namespace report {

void exchange_query_inputs(ui::data_exchange& dx, report_query_inputs& inputs)
{
    dx.date(1012, inputs.date_from);
    dx.date(1013, inputs.date_to);
    dx.text(1020, inputs.gonghuoshang);
    dx.text(1001, inputs.qiye_name);
    dx.combo_text(1006, inputs.type);
    dx.text(1003, inputs.name);
}

void ledger_initial_update(report_view& view, ClarquentDoc& doc, page_source& source,
                           const jgpage_setup& setup)
{
    view.update_data(false);
    view.show_source(&source, setup);
    // Each combo is looked up by id, and a missing one comes as null, which its filler skips; the
    // combos are filled only after the preview has its source.
    fill_xiangmu_combo(doc, view.control<ui::sorted_combo_box>(1002), &view);
    fill_shipin_type_combo(doc, view.control<ui::sorted_combo_box>(1006), &view);
    fill_gonghuoshang_combo(doc, view.control<ui::sorted_combo_box>(1020), &view);
    view.on_size_list_view();
}

} // namespace report
