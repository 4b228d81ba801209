#pragma once

#include "platform/ado/ole_date.h"
#include "reports/engine/page_setup.h"

#include <QString>

class ClarquentDoc;
class page_source;
class report_view;

namespace ui {
class data_exchange;
}

// What the report screens of the ledger and triplicate layouts share beyond report_view.
namespace report {

// The query inputs of the ledger and triplicate layouts: the period (pickers 1012 and 1013,
// both the moment the screen was made), the supplier text (1020), the producer (edit 1001),
// the category text (1006) and the material name (edit 1003).
struct report_query_inputs {
    ado::ole_date date_from = ado::ole_date::now();
    ado::ole_date date_to = date_from;
    QString gonghuoshang;
    QString qiye_name;
    QString type;
    QString name;
};

// The data exchange of those layouts, in the order the screens read them.
void exchange_query_inputs(ui::data_exchange& dx, report_query_inputs& inputs);

// The initial update of the ledger layout (purchase and stock-in ledgers: A4 portrait,
// ledger_page_setup) and of the triplicate layout (form_page_setup): the view's own initial
// update, the page setup applied to the source, the preview showing it at one page's canvas,
// the page buttons, then the project (first selected), category and supplier combos (1002,
// 1006, 1020) filled, a failed load shown, and the preview laid out.
void ledger_initial_update(report_view& view, ClarquentDoc& doc, page_source& source,
                           const jgpage_setup& setup = ledger_page_setup());

} // namespace report
