#pragma once

#include "data/moment.h"
#include "data/records/jgshipin_info.h"
#include "data/records/record_now.h"

#include "platform/ado/ole_date.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// One movement of one material (a stock-in of a lot, or a stock-out from a lot), or one
// material's line of a summary report. The stocktaking, the material statement and the monthly
// consumption share it; each report says which fields it fills.
struct jgchaoshi_pandian_data {
    ado::ole_date riqi = record_now();
    std::int64_t ruku_id = 0;
    int leixing = 0; // 0 stock-in, 1 stock-out
    std::int64_t chuku_id = 0;
    QString wenben1;
    QString ghs_name;
    QString ghs_lianxi;
    QString wenben2;
    double ru_num = 0.0;
    double ru_price = 0.0;
    double ru_jine = 0.0;
    double ru_jine2 = 0.0;
    QString ru_wenben;
    double chu_num = 0.0;
    double chu_price = 0.0;
    double chu_jine = 0.0;
    double chu_jine2 = 0.0;
    QString chu_wenben;
    double yu_num = 0.0;
    double yu_price = 0.0;
    double yu_jine = 0.0;
    int yu_flag = 0;
    QString yu_wenben;
    QString shipin_name;
    jgshipin_info shipin;
    double fu_num = 0.0;
    double fu_jine = 0.0;
    // A movement's amounts in fen at the purchase price and at the stock-out price, as the
    // computation gives them (a stock-out's by the lot rule); without them, round(quantity x
    // price).
    std::optional<std::int64_t> jinjia_fen;
    std::optional<std::int64_t> shoujia_fen;
};

// What a report computation hands to one page model with its rows: the period, the material's
// texts, the project, the material's running balances, the report's running grand totals, and
// the number of pages before the document.
struct jgchaoshi_pandian_params {
    ado::ole_date riqi_from;
    ado::ole_date riqi_to;
    QString wenben1;
    QString shipin_name;
    int params_flag = 0;
    QString type;
    QString cunfangdi;
    QString wenben2;
    QString danwei;
    QString wenben3;
    ado::ole_date riqi_now = record_now();
    double yu_num = 0.0;
    QString xiangmu;
    double zong_jinjia = 0.0;
    double zong_shoujia = 0.0;
    double zong_lirun = 0.0;
    double zong_yu_jinjia = 0.0;
    double zong_yu_shoujia = 0.0;
    double yu_jinjia = 0.0;
    double yu_shoujia = 0.0;
    QString leibie;
    int pages_before = 0;
    jgchaoshi_pandian_data pandian_row;
};

// Where row goes among `count` rows kept in order of (riqi, ruku_id, leixing, chuku_id), `at(i)`
// giving the i-th: dates less than half a second apart count as the same moment; a row whose
// whole key equals an existing row's goes before the first such row. Row and what at gives
// need those four members only (a row, or its key alone).
template <class Row, class At>
std::size_t chaoshi_pandian_position(const Row& row, std::size_t count, At&& at)
{
    std::size_t i = 0;
    // The first row at the same moment or later.
    while (i < count && !moment::same(at(i).riqi, row.riqi) && !moment::earlier(row.riqi, at(i).riqi))
        ++i;
    const auto same_day = [&](std::size_t k) { return moment::same(at(k).riqi, row.riqi); };
    while (i < count && same_day(i) && at(i).ruku_id < row.ruku_id)
        ++i;
    if (i < count && same_day(i) && at(i).ruku_id == row.ruku_id) {
        while (i < count && same_day(i) && at(i).ruku_id == row.ruku_id && at(i).leixing < row.leixing)
            ++i;
        while (i < count && same_day(i) && at(i).ruku_id == row.ruku_id && at(i).leixing == row.leixing &&
               at(i).chuku_id < row.chuku_id)
            ++i;
    }
    return i;
}

// Inserts row into rows at its place in that order.
void insert_chaoshi_pandian_data(jgchaoshi_pandian_data row, std::vector<jgchaoshi_pandian_data>& rows);

// A copy of rows[index], or a default row when index is out of range.
jgchaoshi_pandian_data get_chaoshi_pandian_data_at(int index,
                                                   const std::vector<jgchaoshi_pandian_data>& rows);
