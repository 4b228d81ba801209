#pragma once

#include "data/records/record_now.h"

#include "platform/ado/ole_date.h"

#include <QString>

#include <vector>

// One row of the general ledger: the stock-in or the stock-out total of one day.
struct jgtongji_zongzhang {
    ado::ole_date riqi = record_now();
    int leixing = 0; // 0 stock-in (入库), 1 stock-out (出库)
    double jine = 0.0;
    QString beizhu;
    QString paixu; // second sort key
};

// One row of the general-ledger detail: one lot or one stock-out of one day.
struct jgtongji_zongzhang_mingxi {
    ado::ole_date riqi = record_now();
    int leixing = 0;
    double jine = 0.0;
    QString beizhu;
    QString paixu;
    QString name;
    double price = 0.0; // purchase unit price of the lot
    double num = 0.0;   // purchase quantity of a lot, issued quantity of a stock-out
    QString danwei;
    QString guige;
};

// What the computation hands to the page model beside its rows.
struct jgtongji_zongzhang_params {
    QString xiangmu;
    ado::ole_date riqi_from = record_now();
    ado::ole_date riqi_to = record_now();
    double kucun_jine = 0.0; // current value of the stock bought in the period
};

// Insert a copy of row before the first row whose key (riqi, paixu by code units, leixing) is
// equal to or greater than its own, so rows with equal keys end up in reverse insertion order.
// Dates less than half a second apart are the same day.
void insert_tongji_zongzhang_sorted(std::vector<jgtongji_zongzhang>& rows,
                                    const jgtongji_zongzhang& row);
void insert_tongji_zongzhang_mingxi_sorted(std::vector<jgtongji_zongzhang_mingxi>& rows,
                                           const jgtongji_zongzhang_mingxi& row);

// A copy of rows[index], or a default row when the index is out of range.
jgtongji_zongzhang get_tongji_zongzhang_at(int index, const std::vector<jgtongji_zongzhang>& rows);
jgtongji_zongzhang_mingxi get_tongji_zongzhang_mingxi_at(
    int index, const std::vector<jgtongji_zongzhang_mingxi>& rows);
