/*
 * Moves a material's remaining stock and the report's grand totals on row by row, in whole fen.
 * hand_grand_totals seeds a material's parameters from the totals carried so far.
 * apply_chaoshi_pandian_row then runs once per row, in row order. take_grand_totals copies the
 * totals back for the next material.
 */
#include "reports/accounts/model/chaoshi_pandian_totals.h"

#include "data/money.h"

namespace {

// The amount the computation gave, else round(quantity x price), computed only then.
std::int64_t given_or(const std::optional<std::int64_t>& given, double quantity, double price)
{
    return given ? *given : amount_fen(quantity, price);
}

} // namespace

chaoshi_pandian_row_amounts apply_chaoshi_pandian_row(jgchaoshi_pandian_params& p,
                                                      const jgchaoshi_pandian_data& row)
{
    chaoshi_pandian_row_amounts a;
    // A stock-in raises the remaining stock at both prices and adds to the purchase total. With no
    // given amount, its sale value is ru_num x chu_price, e.g. 10 at 2.50 gives 2500 fen.
    if (row.leixing == 0) {
        a.cost = given_or(row.jinjia_fen, row.ru_num, row.ru_price);
        const std::int64_t sale_value = given_or(row.shoujia_fen, row.ru_num, row.chu_price);
        p.yu_num = exact_sum(p.yu_num, row.ru_num);
        fen::add(p.yu_shoujia, sale_value);
        fen::add(p.yu_jinjia, a.cost);
        fen::add(p.zong_yu_shoujia, sale_value);
        fen::add(p.zong_yu_jinjia, a.cost);
        fen::add(p.zong_jinjia, a.cost);
    } else {
        a.sales = given_or(row.shoujia_fen, row.chu_num, row.chu_price);
        a.cost = given_or(row.jinjia_fen, row.chu_num, row.ru_price);
        // Profit is sales less cost, e.g. 3000 and 2000 fen give 1000; both sales and cost are
        // taken off the remaining stock.
        a.profit = fen_difference(a.sales, a.cost);
        p.yu_num = exact_difference(p.yu_num, row.chu_num);
        fen::add(p.yu_shoujia, fen_negated(a.sales));
        fen::add(p.yu_jinjia, fen_negated(a.cost));
        fen::add(p.zong_yu_shoujia, fen_negated(a.sales));
        fen::add(p.zong_yu_jinjia, fen_negated(a.cost));
        fen::add(p.zong_shoujia, a.sales);
        fen::add(p.zong_lirun, a.profit);
    }
    return a;
}

void hand_grand_totals(const chaoshi_pandian_grand_totals& t, jgchaoshi_pandian_params& p)
{
    p.zong_jinjia = t.zong_jinjia;
    p.zong_shoujia = t.zong_shoujia;
    p.zong_lirun = t.zong_lirun;
    // The material's opening remaining values already in p are added to the carried totals, not
    // replaced by them.
    p.zong_yu_jinjia = fen::to_amount(fen_sum(fen::of(t.zong_yu_jinjia), fen::of(p.yu_jinjia)));
    p.zong_yu_shoujia = fen::to_amount(fen_sum(fen::of(t.zong_yu_shoujia), fen::of(p.yu_shoujia)));
}

void take_grand_totals(chaoshi_pandian_grand_totals& t, const jgchaoshi_pandian_params& p)
{
    t.zong_jinjia = p.zong_jinjia;
    t.zong_shoujia = p.zong_shoujia;
    t.zong_lirun = p.zong_lirun;
    t.zong_yu_jinjia = p.zong_yu_jinjia;
    t.zong_yu_shoujia = p.zong_yu_shoujia;
}
