#pragma once

#include "data/records/record_now.h"
#include "data/stored_text.h"

#include <QString>

#include <optional>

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
    // No column either: the project as stored, which with the calendar day of riqi is the day's
    // key (project_day.h). A loaded record has its row's; the daily ledger gives the project
    // picked; without one the key is xiangmu as a write of it stores it.
    std::optional<stored_text> project;
};
