#pragma once

#include "reports/accounts/model/account_query.h"
#include "reports/accounts/model/chaoshi_pandian_records.h"
#include "reports/accounts/model/movement_entry.h"

#include <QString>

#include <vector>

class ClarquentDoc;

// One material of the material statement.
using wuzi_mingxizhang_material = movement_entry;

struct wuzi_mingxizhang_report {
    QString result; // result_ok, or the first failing load's text (materials then empty)
    std::vector<wuzi_mingxizhang_material> materials;
};

// The material statement of a project and period: one entry per material with at least one
// movement line, in the order the materials were met. Opening balances count the lots taken in
// from the balance day to the day before the first day, less the stock-outs issued from those
// lots in that time; stock-outs in the period count only when issued from a lot taken in since
// the balance day. Money is summed in whole fen.
wuzi_mingxizhang_report compute_wuzi_mingxizhang(ClarquentDoc& doc, const account_query& query);
