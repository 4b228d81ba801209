#include "reports/accounts/model/wuzi_mingxizhang_compute.h"

#include "data/clarquent_doc.h"
#include "reports/accounts/model/account_movements.h"
#include "data/money.h"
#include "data/doc/result_text.h"

#include <QSet>

namespace {

jgchaoshi_pandian_params heading_of(const jgshipin_info& material, const account_query& query)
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
    return p;
}

void add_opening(const material_movements& m, const stock_out_amounts& amounts,
                 jgchaoshi_pandian_params& p)
{
    QSet<int> opening_lot_ids;
    for (const jgshipin_ruku* lot : m.opening_lots) {
        opening_lot_ids.insert(lot->ruku_id);
        p.yu_num = exact_sum(p.yu_num, lot->num);
        fen::add(p.yu_jinjia, amount_fen(lot->num, lot->price));
        fen::add(p.yu_shoujia, amount_fen(lot->num, lot->chuku_price));
    }
    for (const jgshipin_chuku* out : m.opening_outs) {
        if (!opening_lot_ids.contains(out->ruku_id))
            continue;
        p.yu_num = exact_difference(p.yu_num, out->chuku_num);
        fen::add(p.yu_jinjia, -amounts.at_price(*out));
        fen::add(p.yu_shoujia, -amounts.at_chuku_price(*out));
    }
}

std::vector<jgchaoshi_pandian_data> movement_rows(const material_movements& m,
                                                  const grouped_movements& g,
                                                  const stock_out_amounts& amounts)
{
    std::vector<jgchaoshi_pandian_data> rows;
    for (const jgshipin_ruku* lot : m.period_lots) {
        jgchaoshi_pandian_data row;
        row.leixing = 0;
        row.riqi = lot->ruku_riqi;
        row.ruku_id = lot->ruku_id;
        row.ghs_name = lot->gonghuoshang;
        row.ghs_lianxi = lot->ghs_lianxi;
        row.ru_num = lot->num;
        row.ru_price = lot->price;
        row.chu_price = lot->chuku_price;
        row.jinjia_fen = amount_fen(lot->num, lot->price);
        row.shoujia_fen = amount_fen(lot->num, lot->chuku_price);
        row.shipin = *lot;
        insert_chaoshi_pandian_data(row, rows);
    }
    for (const jgshipin_chuku* out : m.period_outs) {
        if (!g.lot_of(*out))
            continue; // issued from a lot taken in before the balance day
        jgchaoshi_pandian_data row;
        row.leixing = 1;
        row.riqi = out->chuku_riqi;
        row.ruku_id = out->ruku_id;
        row.chuku_id = out->chuku_id;
        row.ghs_name = out->gonghuoshang;
        row.ghs_lianxi = out->ghs_lianxi;
        row.chu_num = out->chuku_num;
        row.chu_price = out->chuku_price;
        row.ru_price = out->price;
        row.jinjia_fen = amounts.at_price(*out);
        row.shoujia_fen = amounts.at_chuku_price(*out);
        row.shipin = *out;
        insert_chaoshi_pandian_data(row, rows);
    }
    return rows;
}

} // namespace

QString compute_wuzi_mingxizhang(ClarquentDoc& doc, const account_query& query,
                                 std::vector<wuzi_mingxizhang_material>& out)
{
    out.clear();
    account_movements movements;
    const QString loaded = load_account_movements(doc, query, movements);
    if (loaded != result_ok)
        return loaded;
    const grouped_movements g = group_by_material(movements, query);

    std::vector<jgshipin_info> materials = g.materials;
    if (!query.shipin_name.isEmpty()) {
        // Only the named material; its heading carries nothing but the name.
        jgshipin_info named;
        named.name = query.shipin_name;
        materials = {named};
    }

    for (const jgshipin_info& material : materials) {
        const auto it = g.by_name.constFind(material.name);
        if (it == g.by_name.cend())
            continue;
        wuzi_mingxizhang_material entry;
        entry.params = heading_of(material, query);
        add_opening(*it, movements.amounts, entry.params);
        entry.rows = movement_rows(*it, g, movements.amounts);
        if (!entry.rows.empty())
            out.push_back(std::move(entry));
    }
    return result_ok;
}
