#pragma once

#include "data/records/record_now.h"

#include <QString>

#include <cstdint>

// One material (table shipin_info), and the material part that every purchase, stock-in and
// stock-out begins with. shengchan_riqi and shengchan_pihao have columns only in the movement
// tables; in a plain material record they keep their defaults.
struct jgshipin_info {
    std::int64_t shipin_id = 0;
    QString name;
    QString danwei;
    QString qiye_name;
    std::int64_t ghs_id = -1;
    QString gonghuoshang;
    QString ghs_lianxi;
    QString ghs_zhizhao;
    QString ghs_xukezheng;
    QString ghs_other_zheng;
    QString cunfangdi;
    QString type;
    int baozhi_days = 0;
    ado::ole_date shengchan_riqi = record_now();
    QString shengchan_pihao;
    QString guige;
};
