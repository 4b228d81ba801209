/*
 * Builds one material's entry for the stocktaking: its page parameters, which carry the opening
 * balance, and its movement rows in key order. Row order is found first from small keys that point
 * at the source records. Each full row is then made once from a shared blank. Stock-in rows take
 * their amounts from the lot, and stock-out rows take theirs from stock_out_amounts.
 */
#include "reports/accounts/model/movement_entry.h"

#include "data/money.h"

namespace {

// A row starts as a copy of `blank`: a constructed row reads the clock for dates every row sets.
jgchaoshi_pandian_data stock_in_row(const jgshipin_ruku& lot, const jgchaoshi_pandian_data& blank)
{
    jgchaoshi_pandian_data row = blank;
    row.leixing = 0;
    row.riqi = lot.ruku_riqi;
    row.ruku_id = lot.ruku_id;
    row.ghs_name = lot.gonghuoshang;
    row.ghs_lianxi = lot.ghs_lianxi;
    row.ru_num = lot.num;
    row.ru_price = lot.price;
    row.chu_price = lot.chuku_price;
    // The amounts are fixed here in fen, so apply_chaoshi_pandian_row uses them and does not
    // recompute them from quantity and price.
    row.jinjia_fen = amount_fen(lot.num, lot.price);
    row.shoujia_fen = amount_fen(lot.num, lot.chuku_price);
    row.shipin = lot;
    return row;
}

jgchaoshi_pandian_data stock_out_row(const jgshipin_chuku& out, const stock_out_amounts& amounts,
                                     const jgchaoshi_pandian_data& blank)
{
    jgchaoshi_pandian_data row = blank;
    row.leixing = 1;
    row.riqi = out.chuku_riqi;
    row.ruku_id = out.ruku_id;
    row.chuku_id = out.chuku_id;
    row.ghs_name = out.gonghuoshang;
    row.ghs_lianxi = out.ghs_lianxi;
    row.chu_num = out.chuku_num;
    row.ru_price = out.price;
    row.chu_price = out.chuku_price;
    // A stock-out's cost and sales come from stock_out_amounts rather than from chu_num x price,
    // so the lot rule decides them.
    row.jinjia_fen = amounts.at_price(out);
    row.shoujia_fen = amounts.at_chuku_price(out);
    row.shipin = out;
    return row;
}

} // namespace

jgchaoshi_pandian_params movement_entry_params(const jgshipin_info& material,
                                               const account_query& query,
                                               const opening_balance& opening)
{
    jgchaoshi_pandian_params p;
    p.riqi_from = query.first_day.date_only();
    p.riqi_to = query.last_day.date_only();
    p.xiangmu = query.xiangmu;
    p.shipin_name = material.name;
    p.type = material.type;
    p.leibie = material.type;
    p.cunfangdi = material.cunfangdi;
    p.danwei = material.danwei;
    p.yu_num = opening.num;
    // The opening amounts are whole fen, so the material's remaining values start on the fen.
    p.yu_jinjia = fen::to_amount(opening.jinjia_fen);
    p.yu_shoujia = fen::to_amount(opening.shoujia_fen);
    return p;
}

std::vector<jgchaoshi_pandian_data> movement_entry_rows(const material_movements& material,
                                                        const grouped_movements& grouped,
                                                        const stock_out_amounts& amounts)
{
    // The lines are placed by their keys alone, as insert_chaoshi_pandian_data places rows,
    // and each row is made once in its place: a row is large and a material has hundreds.
    struct line_key {
        ado::ole_date riqi;
        std::int64_t ruku_id = 0;
        int leixing = 0;
        std::int64_t chuku_id = 0;
        const jgshipin_ruku* lot = nullptr;
        const jgshipin_chuku* out = nullptr;
    };
    // keys holds the lines in the order they are placed, and order holds their indexes in key
    // order, so an insertion shifts only indexes and never a key.
    const std::size_t most = material.period_lots.size() + material.period_outs.size();
    std::vector<line_key> keys;
    keys.reserve(most);
    std::vector<std::size_t> order;
    order.reserve(most);
    const auto place = [&](line_key key) {
        const auto at = [&](std::size_t i) -> const line_key& { return keys[order[i]]; };
        const std::size_t i = chaoshi_pandian_position(key, order.size(), at);
        // The new line's index is keys.size() before the push, so the index goes into order first
        // and the key is appended after.
        order.insert(order.begin() + std::ptrdiff_t(i), keys.size());
        keys.push_back(key);
    };
    for (const jgshipin_ruku* lot : material.period_lots)
        place({lot->ruku_riqi, lot->ruku_id, 0, 0, lot, nullptr});
    // A stock-out whose lot grouped.lot_of does not find gets no line, so it never lowers the
    // material's running stock.
    for (const jgshipin_chuku* out : material.period_outs)
        if (grouped.lot_of(*out))
            place({out->chuku_riqi, out->ruku_id, 1, out->chuku_id, nullptr, out});

    const jgchaoshi_pandian_data blank;
    std::vector<jgchaoshi_pandian_data> rows;
    rows.reserve(order.size());
    for (const std::size_t k : order) {
        const line_key& key = keys[k];
        // A line carries exactly one of lot and out, so a null lot means a stock-out.
        rows.push_back(key.lot ? stock_in_row(*key.lot, blank) : stock_out_row(*key.out, amounts, blank));
    }
    return rows;
}
