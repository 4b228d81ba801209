#pragma once

#include "data/records/jgshipin_info.h"
#include "data/records/row_key.h"

// One stock-out (table shipin_chuku): the material part, its own copy of every field of the
// lot it was issued from, then the stock-out's fields. Here kucun_num is the lot's stock just
// after this stock-out and chuku_price the unit price of this stock-out.
struct jgshipin_chuku : jgshipin_info {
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
    double kucun_num = 0;
    double chuku_price = 0;

    ado::ole_date chuku_riqi = record_now();
    QString chuku_yuanyin = QStringLiteral("正常");
    double chuku_num = 0;
    QString chuku_user;
    std::int64_t chuku_id = 0;
    QString ck_xiangmu;
    QString ck_danhao;
    // No column: the key of the stock-out project picked for ck_xiangmu (no_row_key: typed, or
    // none). An add writes that row's name as stored, not its reading.
    picked_key picked_ck_xiangmu = no_row_key;
};
