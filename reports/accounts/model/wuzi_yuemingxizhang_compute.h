#pragma once

#include "reports/accounts/model/account_query.h"
#include "reports/accounts/model/chaoshi_pandian_records.h"

#include <QString>

#include <vector>

class ClarquentDoc;

// One category of the monthly consumption: its name and one row per material.
struct wuzi_yuemingxizhang_category {
    QString leibie;
    std::vector<jgchaoshi_pandian_data> rows;
};

struct wuzi_yuemingxizhang_report {
    QString result; // result_ok, or the first failing load's text (the rest then empty)
    jgchaoshi_pandian_params params; // period and project; report sums start at zero
    std::vector<wuzi_yuemingxizhang_category> categories;
};

// The monthly consumption of a project and period, by category in the order the categories
// load, then the categories that materials still name but that no longer exist, in the order
// the materials were met. A row per material that moved in the period or has at least 0.001 in
// stock at its start. Opening stock counts the lots taken in from the balance day to the day
// before the first day at their purchase price, less the stock-outs from those lots; the
// period's stock-outs count only when issued from a lot taken in since the balance day. Money
// is summed in whole fen.
wuzi_yuemingxizhang_report compute_wuzi_yuemingxizhang(ClarquentDoc& doc,
                                                       const account_query& query);
