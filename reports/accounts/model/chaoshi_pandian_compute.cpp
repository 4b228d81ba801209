#include "reports/accounts/model/chaoshi_pandian_compute.h"

#include "reports/accounts/model/account_movements.h"
#include "data/money.h"

#include "data/doc/result_text.h"

#include <cmath>

namespace {

jgchaoshi_pandian_data stock_in_row(const jgshipin_ruku& lot)
{
    jgchaoshi_pandian_data row;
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

jgchaoshi_pandian_data stock_out_row(const jgshipin_chuku& out, const stock_out_amounts& amounts)
{
    jgchaoshi_pandian_data row;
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

// Stock on hand to the thousandth, as the stock rules count it.
bool has_stock(double quantity) { return std::llround(quantity * 1000.0) > 0; }

} // namespace

chaoshi_pandian_report compute_chaoshi_pandian(ClarquentDoc& doc, const account_query& query)
{
    chaoshi_pandian_report report;
    account_movements movements;
    report.result = load_account_movements(doc, query, movements);
    if (report.result != result_ok)
        return report;
    const grouped_movements g = group_by_material(movements, query);

    std::vector<jgshipin_info> materials = g.materials;
    if (!query.shipin_name.isEmpty()) {
        jgshipin_info only;
        only.name = query.shipin_name;
        materials = {only};
    }

    const material_movements none;
    for (const jgshipin_info& m : materials) {
        const auto found = g.by_name.constFind(m.name);
        const material_movements& mv = found == g.by_name.cend() ? none : *found;

        chaoshi_pandian_material entry;
        jgchaoshi_pandian_params& p = entry.params;
        p.riqi_from = query.first_day;
        p.riqi_to = query.last_day;
        p.shipin_name = m.name;
        p.cunfangdi = m.cunfangdi;
        p.type = m.type;
        p.danwei = m.danwei;
        p.leibie = m.type;
        p.xiangmu = query.xiangmu;

        // Opening balance: the lots of the opening period, less what left them in it.
        double quantity = 0.0;
        std::int64_t cost = 0;
        std::int64_t sale = 0;
        for (const jgshipin_ruku* lot : mv.opening_lots) {
            quantity = exact_sum(quantity, lot->num);
            cost += amount_fen(lot->num, lot->price);
            sale += amount_fen(lot->num, lot->chuku_price);
        }
        for (const jgshipin_chuku* out : mv.opening_outs) {
            const jgshipin_ruku* lot = g.lot_of(*out);
            if (!lot || part_of(lot->ruku_riqi, query) != period_part::opening)
                continue;
            quantity = exact_difference(quantity, out->chuku_num);
            cost -= movements.amounts.at_price(*out);
            sale -= movements.amounts.at_chuku_price(*out);
        }
        p.yu_num = quantity;
        p.yu_jinjia = fen::to_amount(cost);
        p.yu_shoujia = fen::to_amount(sale);

        for (const jgshipin_ruku* lot : mv.period_lots)
            insert_chaoshi_pandian_data(stock_in_row(*lot), entry.rows);
        for (const jgshipin_chuku* out : mv.period_outs)
            if (g.lot_of(*out))
                insert_chaoshi_pandian_data(stock_out_row(*out, movements.amounts), entry.rows);

        if (!entry.rows.empty() || has_stock(quantity))
            report.materials.push_back(std::move(entry));
    }
    return report;
}
