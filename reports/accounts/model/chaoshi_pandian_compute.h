#pragma once

#include "reports/accounts/model/account_query.h"
#include "reports/accounts/model/chaoshi_pandian_records.h"
#include "reports/accounts/model/movement_entry.h"

#include <QString>

#include <vector>

class ClarquentDoc;

// One material of the stocktaking.
using chaoshi_pandian_material = movement_entry;

struct chaoshi_pandian_report {
    QString result; // result_ok, or the first failing load's text (materials then empty)
    std::vector<chaoshi_pandian_material> materials;
};

// The stocktaking of a project: one entry per material that moved in the record period or had
// stock on hand at its start, in the order the materials are met. The opening balance counts
// the lots taken in from the balance day to the day before the first day, less what was issued
// from them in those days; a stock-out counts only against a lot of the window that carries
// its material name. Amounts are rounded to the fen before they are added. The dates of the
// query must be calendar days that passed check_account_dates.
chaoshi_pandian_report compute_chaoshi_pandian(ClarquentDoc& doc, const account_query& query);
