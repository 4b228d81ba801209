/*
 * Adds up a material's stock at the start of the record period from its opening lots and opening
 * stock-outs. It also keeps the first specification text it meets, checking lots before
 * stock-outs.
 */
#include "reports/accounts/model/opening_balance.h"

#include "data/money.h"

namespace {

void take_guige(opening_balance& b, const QString& guige)
{
    if (b.guige.isEmpty())
        b.guige = guige;
}

} // namespace

opening_balance opening_balance_of(const material_movements& material,
                                   const grouped_movements& grouped,
                                   const stock_out_amounts& amounts, const account_query& query)
{
    opening_balance b;
    for (const jgshipin_ruku* lot : material.opening_lots) {
        b.num = exact_sum(b.num, lot->num);
        fen::add(b.jinjia_fen, amount_fen(lot->num, lot->price));
        fen::add(b.shoujia_fen, amount_fen(lot->num, lot->chuku_price));
        take_guige(b, lot->guige);
    }
    for (const jgshipin_chuku* out : material.opening_outs) {
        const jgshipin_ruku* lot = grouped.lot_of(*out);
        // A stock-out is skipped when its lot is not found, or when the lot's intake day falls
        // outside the opening part of the query.
        if (!lot || part_of(lot->ruku_riqi, query) != period_part::opening)
            continue;
        b.num = exact_difference(b.num, out->chuku_num);
        b.jinjia_fen = fen_difference(b.jinjia_fen, amounts.at_price(*out));
        b.shoujia_fen = fen_difference(b.shoujia_fen, amounts.at_chuku_price(*out));
        take_guige(b, out->guige);
    }
    return b;
}
