#pragma once

#include "reports/accounts/detail_ledgers/pages/ledger_page_doc.h"

// A page of the monthly detail ledger: the detail ledger's form headed 摘 要 in column 6, up to
// nineteen rows of movements and settlement-month totals.
class tongji_yuemingxizhang_doc
    : public ledger_page_doc<jgtongji_yuemingxizhang_head, jgtongji_yuemingxizhang_data> {
public:
    void build_layout(const QString& org_name);
    // The form filled with the page: heading, rows and page number.
    void build(const monthly_ledger_page& page, const QString& org_name);
    // The page written into a form already laid out (a copy of an empty one).
    void fill(const monthly_ledger_page& page);
    // Rows beyond the form's nineteen fall outside the grid and are not shown.
    void write_rows();
    // By hang_leixing: 1 a stock-in (quantity, unit price, amount), 2 a stock-out (quantity,
    // amount), anything else a total (both sides' sums, no date); always the balance.
    void write_row(int grid_row, const jgtongji_yuemingxizhang_data& row);
};
