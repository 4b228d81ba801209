#pragma once

#include "data/records/jgreport_params.h"
#include "data/records/jgshipin_ruku.h"
#include "reports/movement_ledgers/line_paging.h"
#include "reports/movement_ledgers/movement_report_inputs.h"

#include <QString>

#include <deque>
#include <vector>

class ClarquentDoc;

// The computations of the movement reports: each loads its set once through the document,
// groups it in memory and returns plain pages. When the load fails, result carries its
// message and there are no pages: a report is never built from part of a set.

struct paged_report {
    QString result;
    jgreport_params params;
    std::vector<ledger_page> pages;
    // The stock-in records the load delivered, in the order of the lines; empty for the
    // computations that load purchases or stock-outs.
    std::deque<jgshipin_ruku> stock_ins;
    bool ok() const;
};

// Purchase, stock-in and stock-out ledgers: by date (equal dates in the order the load
// delivered them), 24 lines a page, a new calendar day on a new page, day subtotals running
// across pages. Stock-outs are priced at their lot's purchase
// price and carry their stock-out project as note.
paged_report compute_purchase_ledger(ClarquentDoc& doc, const movement_report_inputs& in);
paged_report compute_stock_in_ledger(ClarquentDoc& doc, const movement_report_inputs& in);
paged_report compute_stock_out_ledger(ClarquentDoc& doc, const movement_report_inputs& in);

// Purchase list: newest purchase first, ten to a page, running totals.
paged_report compute_purchase_list(ClarquentDoc& doc, const movement_report_inputs& in);

// Triplicate forms: the records cut into forms of six, newest first; each form lists its six by
// date; page_fen is the form's total. Stock-out forms use the stock-out price.
paged_report compute_purchase_forms(ClarquentDoc& doc, const movement_report_inputs& in);
paged_report compute_stock_in_forms(ClarquentDoc& doc, const movement_report_inputs& in);
paged_report compute_stock_out_forms(ClarquentDoc& doc, const movement_report_inputs& in);

// Monthly forms: one document per material category, in the order the categories first show
// among the records taken newest first; each by date, 24 lines a page, running totals.
struct category_pages {
    QString type;
    std::vector<ledger_page> pages;
};
struct monthly_report {
    QString result;
    jgreport_params params;
    std::vector<category_pages> categories;
    bool ok() const;
};
monthly_report compute_monthly_stock_in(ClarquentDoc& doc, const movement_report_inputs& in);
monthly_report compute_monthly_stock_out(ClarquentDoc& doc, const movement_report_inputs& in);

// The pure steps the computations are made of, for lines already loaded: a ledger takes its
// lines by date, the others newest first (descending id).
std::vector<ledger_page> ledger_pages(const std::vector<movement_line>& by_date_order);
std::vector<ledger_page> list_pages(const std::vector<movement_line>& newest_first);
std::vector<ledger_page> triplicate_forms(const std::vector<movement_line>& newest_first);
std::vector<category_pages> monthly_categories(const std::vector<movement_line>& newest_first);
