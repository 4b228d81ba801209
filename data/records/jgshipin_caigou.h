#pragma once

#include "data/records/jgshipin_info.h"

// One purchase (table shipin_caigou). The material part is a jgshipin_info base, so
// static_cast<jgshipin_info&>(x) = y copies exactly the material fields between movement records.
struct jgshipin_caigou : jgshipin_info {
    std::int64_t caigou_id = 0;
    QString xiangmu;
    QString danjuhao;
    QString caigou_user;
    ado::ole_date caigou_riqi = record_now();
    ado::ole_date baozhi_riqi = record_now();
    double num = 0;
    double price = 0;
    int pici = 0;
    int zhuangtai = 0; // 0 未入库, 1 已经入库, 2 无效 (get_caigou_status_name)
};
