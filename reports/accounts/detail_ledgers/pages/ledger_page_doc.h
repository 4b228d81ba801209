#pragma once

#include "reports/accounts/detail_ledgers/ledger_book.h"
#include "reports/accounts/detail_ledgers/pages/ledger_export.h"
#include "reports/accounts/detail_ledgers/pages/ledger_form.h"

#include "reports/engine/qzv_table.h"

#include <vector>

// One page of a ledger: the form with the heading of one material and its rows. The two
// ledgers' pages are this template over their own heading and row records.
template <class Head, class Row>
class ledger_page_doc : public qzv_table {
public:
    Head head;
    std::vector<Row> rows;
    int grid_rows = ledger_form::grid_rows;

    // The table's export with every size 1.4 times as large, as the page is drawn.
    int export_to_excel(sheet::worksheet* sheet, int& row_offset, int& col_offset) const override
    {
        return export_ledger_to_excel(*this, sheet, row_offset, col_offset);
    }
};
