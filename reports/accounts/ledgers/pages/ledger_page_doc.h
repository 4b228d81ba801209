#pragma once

#include "reports/accounts/ledgers/ledger_book.h"
#include "reports/accounts/ledgers/pages/ledger_form.h"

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
};
