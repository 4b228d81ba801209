#pragma once

#include "data/records/record_now.h"

#include <QString>

// One day of the daily ledger of one project (table meiri_taizhang; the table's identity
// column has no field).
struct jgmeiri_taizhang {
    ado::ole_date riqi = record_now();
    QString xiangmu;
    int yinggai_renshu = 0;
    int shiji_renshu = 0;
    double price = 0;
    double shiji_zhichu_num = 0;
    double shengyu_num = 0;
    QString guanli_user;
    QString chuhuo_user;
    QString fenguan_lingdao;
    QString shipu;
    // Never stored: whether the diner counts and the subsidy apply to the day. A record read
    // back from the table therefore carries 1.
    int buzhu_qiyong = 1;
    QString beizhu;
};
