#pragma once

#include "reports/accounts/detail_ledgers/pages/ledger_page_doc.h"

// A page of the detail ledger (进销存明细帐): up to eighteen movement rows.
class tongji_mingxizhang_doc
    : public ledger_page_doc<jgtongji_mingxizhang_head, jgtongji_mingxizhang_data> {
public:
    // The empty form.
    void build_layout(const QString& org_name);
    // The form filled with the page: heading, rows and page number.
    void build(const detail_ledger_page& page, const QString& org_name);
    // The page written into a form already laid out (a copy of an empty one).
    void fill(const detail_ledger_page& page);
    void write_rows();
    // One movement line: the debit block for a stock-in, the credit block (without a unit
    // price) for a stock-out, and the balance; quantities and the price right-aligned.
    void write_row(int grid_row, const jgtongji_mingxizhang_data& row);
};
