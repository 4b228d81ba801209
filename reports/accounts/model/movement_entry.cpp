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
    p.yu_jinjia = fen::to_amount(opening.jinjia_fen);
    p.yu_shoujia = fen::to_amount(opening.shoujia_fen);
    return p;
}

std::vector<jgchaoshi_pandian_data> movement_entry_rows(const material_movements& material,
                                                        const grouped_movements& grouped,
                                                        const stock_out_amounts& amounts)
{
    // The rows are kept in the order they are made and placed by index, as
    // insert_chaoshi_pandian_data places them, so a row is moved once, not at every insert before it.
    const std::size_t most = material.period_lots.size() + material.period_outs.size();
    std::vector<jgchaoshi_pandian_data> made;
    made.reserve(most);
    std::vector<std::size_t> order;
    order.reserve(most);
    const auto place = [&](jgchaoshi_pandian_data row) {
        const auto at = [&](std::size_t i) -> const jgchaoshi_pandian_data& { return made[order[i]]; };
        const std::size_t i = chaoshi_pandian_position(row, order.size(), at);
        order.insert(order.begin() + std::ptrdiff_t(i), made.size());
        made.push_back(std::move(row));
    };
    const jgchaoshi_pandian_data blank;
    for (const jgshipin_ruku* lot : material.period_lots)
        place(stock_in_row(*lot, blank));
    for (const jgshipin_chuku* out : material.period_outs)
        if (grouped.lot_of(*out))
            place(stock_out_row(*out, amounts, blank));

    std::vector<jgchaoshi_pandian_data> rows;
    rows.reserve(made.size());
    for (const std::size_t k : order)
        rows.push_back(std::move(made[k]));
    return rows;
}
