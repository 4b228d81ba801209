#pragma once

#include "platform/ado/ole_date.h"

#include <QString>
#include <QtGlobal>

struct jgshipin_caigou;
struct jgshipin_ruku;
struct jgshipin_chuku;
class stock_out_amounts;

// One printed line of a movement report: a purchase, a stock-in lot or a stock-out, with the
// quantity and unit price that report prints and the amount rounded to whole fen.
struct movement_line {
    std::int64_t id = 0; // caigou_id, ruku_id or chuku_id
    ado::ole_date date; // the movement's own date
    QString name;
    QString danwei;
    QString guige;
    QString type; // material category
    QString gonghuoshang;
    QString note;              // the report's last column: ck_xiangmu, or the stock-out reason
    ado::ole_date baozhi_riqi; // expiry date
    double quantity = 0;
    double unit_price = 0;
    qint64 amount_fen = 0;
};

// Which price a stock-out line is priced at: the purchase price of its lot (ledgers, daily
// ledger) or its own stock-out price (forms). Its amount is the one the lot rule gives.
enum class chuku_pricing { purchase_price, stock_out_price };

movement_line line_of(const jgshipin_caigou& p);
movement_line line_of(const jgshipin_ruku& r);
movement_line line_of(const jgshipin_chuku& c, chuku_pricing pricing,
                      const stock_out_amounts& amounts);
