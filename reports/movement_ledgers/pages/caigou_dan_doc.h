#pragma once

#include "reports/engine/qzv_table.h"
#include "reports/movement_ledgers/movement_reports.h"

#include <QString>

// The parameters the purchase list prints besides its lines.
struct caigou_dan_params {
    QString xiangmu;
    ado::ole_date date_from;
    ado::ole_date date_to;
    QString unit = QStringLiteral("元");
    QString org;
};

// The page model of the purchase list 采购单: a title block on every page, ten purchases to a
// page (filled up with empty lines), and a footer of the page's subtotal, the running total in
// figures and capitals, a signature line and "page/pages".
class caigou_dan_doc : public qzv_table {
public:
    // The title block alone, from the parameters as they stand.
    void build_header(const caigou_dan_params& params);
    // Rebuilds the whole model from a computed list.
    void build(const caigou_dan_params& params, const std::vector<ledger_page>& pages);

    static constexpr int rows_per_page = 10;
    static constexpr int column_count = 6;
};
