#pragma once

#include "reports/accounts/detail_ledgers/ledger_book.h"
#include "reports/accounts/detail_ledgers/ledger_inputs.h"
#include "reports/accounts/detail_ledgers/ledger_materials.h"

#include <QString>

class ClarquentDoc;

constexpr int monthly_ledger_rows_per_page = 19;

// The monthly detail ledger of the materials: movements and settlement-month totals, nineteen
// rows to a page; every heading carries the settlement day.
monthly_ledger_book build_monthly_ledger(const std::vector<ledger_material>& materials,
                                         int jiesuanri);

struct monthly_ledger_report {
    QString result; // result_ok, or the message that stopped the run (the book then empty)
    monthly_ledger_book book;
};

// The monthly detail ledger of a project: compute_ledger_materials, then build_monthly_ledger
// with the inputs' settlement day.
monthly_ledger_report compute_monthly_ledger(ClarquentDoc& doc, const ledger_inputs& in);
