#pragma once

#include "data/records/record_now.h"

#include "platform/ado/ole_date.h"

#include <QString>

#include <cstdint>
#include <optional>

// The rows, headings and contents entries of the two ledgers (the detail ledger and the
// monthly detail ledger). The monthly records extend the detail ledger's, so the routines that
// write a heading or order rows serve both without any cast.

// One movement row of the detail ledger. leixing: 0 stock-in, 1 stock-out. The ru_/chu_ amounts
// of movement rows stay 0; the row's amount is movement_fen(row).
struct jgtongji_mingxizhang_data {
    ado::ole_date riqi = record_now();
    std::int64_t ruku_id = 0;
    int leixing = 0;
    std::int64_t chuku_id = 0;
    QString pingzheng_bianhao;
    QString ghs_name;
    QString ghs_lianxi;
    QString wenben;
    double ru_num = 0.0;
    double ru_price = 0.0;
    double ru_jine = 0.0;
    QString ru_wenben;
    double chu_num = 0.0;
    double chu_price = 0.0;
    double chu_jine = 0.0;
    QString chu_wenben;
    double yu_num = 0.0;   // balance after this row
    double yu_price = 0.0;
    double yu_jine = 0.0;  // balance amount after this row, whole fen
    QString guige;
    // The row's amount as the computation gives it (a stock-out's by the lot rule); without
    // one, round(quantity x price).
    std::optional<std::int64_t> amount_fen;
};

// A movement row's amount in fen.
std::int64_t movement_fen(const jgtongji_mingxizhang_data& row);

// The heading of a ledger page: the material, its opening balance and the date whose year
// heads the page.
struct jgtongji_mingxizhang_head {
    QString kemu;
    QString shipin_name;
    int head_flag = 0;
    QString type;
    QString cunfangdi;
    QString guige;
    QString danwei;
    QString bianhao;
    ado::ole_date riqi = record_now();
    double qichu_jine = 0.0;
    double qichu_num = 0.0;
    QString xiangmu;
};

// One row of the monthly detail ledger: a movement or a total. hang_leixing: 1 stock-in row,
// 2 stock-out row, 0 total row (本月合计 or 累计, whose ru_/chu_ fields hold the sums).
struct jgtongji_yuemingxizhang_data : jgtongji_mingxizhang_data {
    QString zhaiyao;
    int hang_leixing = 0;
};

// The monthly heading adds the settlement day: a movement on a later day of the month belongs
// to the next settlement month.
struct jgtongji_yuemingxizhang_head : jgtongji_mingxizhang_head {
    int jiesuanri = 31;
};

// One entry of the table of contents: a material and its first and last ledger page (counted
// over the ledger pages only, from 1).
struct jgtongji_mingxizhang_docs_mulu {
    QString kemu;
    int qi_ye = 0;
    int zhi_ye = 0;
};
using jgtongji_yuemingxizhang_docs_mulu = jgtongji_mingxizhang_docs_mulu;
