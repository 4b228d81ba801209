#pragma once

#include "reports/accounts/detail_ledgers/ledger_book.h"
#include "reports/accounts/detail_ledgers/ledger_inputs.h"
#include "reports/accounts/detail_ledgers/ledger_materials.h"

#include <QString>

class ClarquentDoc;

constexpr int detail_ledger_rows_per_page = 18;

// The rows of one material with the running balance after each row, starting from the
// heading's opening balance; amounts in whole fen.
std::vector<jgtongji_mingxizhang_data> with_running_balance(
    const jgtongji_mingxizhang_head& head, std::vector<jgtongji_mingxizhang_data> rows);

// The detail ledger (进销存明细帐) of the materials: eighteen rows to a page.
detail_ledger_book build_detail_ledger(const std::vector<ledger_material>& materials);

struct detail_ledger_report {
    QString result; // result_ok, or the message that stopped the run (the book then empty)
    detail_ledger_book book;
};

// The detail ledger of a project: compute_ledger_materials, then build_detail_ledger.
detail_ledger_report compute_detail_ledger(ClarquentDoc& doc, const ledger_inputs& in);
