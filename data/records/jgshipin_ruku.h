#pragma once

#include "data/records/jgshipin_info.h"

// One stock-in lot (table shipin_ruku): the material part, its own copy of the purchase fields
// (without the status), then the lot's fields. It deliberately does not derive from
// jgshipin_caigou, so a purchase is never silently taken for a lot.
struct jgshipin_ruku : jgshipin_info {
    std::int64_t caigou_id = 0;
    QString xiangmu;
    QString danjuhao;
    QString caigou_user;
    ado::ole_date caigou_riqi = record_now();
    ado::ole_date baozhi_riqi = record_now();
    double num = 0;
    double price = 0;
    int pici = 0;

    std::int64_t ruku_id = 0;
    QString ruku_user;
    ado::ole_date ruku_riqi = record_now();
    double kucun_num = 0;   // the lot's remaining stock
    double chuku_price = 0; // planned unit price of stock-outs
};
