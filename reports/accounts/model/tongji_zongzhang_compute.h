#pragma once

#include "reports/accounts/model/tongji_zongzhang_records.h"

#include "platform/ado/ole_date.h"

#include <QString>

#include <vector>

class ClarquentDoc;

// The inputs of the general ledger and its detail; the dates are calendar days.
struct tongji_zongzhang_query {
    QString xiangmu;     // matched exactly
    QString type_filter; // empty: every category; else anywhere in the category column
    QString shipin_name; // empty: every material; else anywhere in the material name
    ado::ole_date date_from;
    ado::ole_date date_to;
};

// Both reports value at purchase prices: a lot by its purchase day (caigou_riqi) at num x price,
// a stock-out by its issue day at chuku_num x the lot's purchase price; each amount rounded to
// the fen before it is added. params.kucun_jine is the remaining stock (kucun_num x price) of the
// lots bought in the period. result is result_ok or the first failing load's text, and then
// rows are empty.
struct tongji_zongzhang_report {
    QString result;
    jgtongji_zongzhang_params params;
    std::vector<jgtongji_zongzhang> rows; // per day: the stock-in total, then the stock-out total
};
struct tongji_zongzhang_mingxi_report {
    QString result;
    jgtongji_zongzhang_params params;
    // per day: the lots by ascending id, then the stock-outs by ascending id
    std::vector<jgtongji_zongzhang_mingxi> rows;
};

tongji_zongzhang_report compute_tongji_zongzhang(ClarquentDoc& doc,
                                                 const tongji_zongzhang_query& query);
tongji_zongzhang_mingxi_report compute_tongji_zongzhang_mingxi(ClarquentDoc& doc,
                                                               const tongji_zongzhang_query& query);
