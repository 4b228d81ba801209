/*
 * Gathers, for each material the ledgers print, a heading with its opening balance and the
 * movement rows of the record period. The inputs are checked and turned into an account_query,
 * then the movements are loaded and grouped by material name. reported_materials fixes the order
 * of materials, and each material's lots and stock-outs become rows that sort_ledger_rows puts
 * into ledger order.
 */
#include "reports/accounts/detail_ledgers/ledger_materials.h"

#include "reports/accounts/detail_ledgers/ledger_row_order.h"
#include "reports/accounts/model/account_movements.h"
#include "reports/accounts/model/opening_balance.h"

#include "data/doc/result_text.h"
#include "data/money.h"

namespace {

// The ledger's inputs as the account reports' query: every category, the days without their
// time.
account_query query_of(const ledger_inputs& in)
{
    account_query q;
    q.xiangmu = in.xiangmu;
    q.shipin_name = in.material;
    q.first_day = in.first_day.date_only();
    q.last_day = in.last_day.date_only();
    q.balance_day = in.balance_day.date_only();
    return q;
}

// leixing 0 marks a stock-in. amount_fen stays empty, so movement_fen later rounds ru_num times
// ru_price.
jgtongji_mingxizhang_data stock_in_row(const jgshipin_ruku& lot)
{
    jgtongji_mingxizhang_data row;
    row.riqi = lot.ruku_riqi;
    row.ruku_id = lot.ruku_id;
    row.leixing = 0;
    row.ghs_name = lot.gonghuoshang;
    row.ghs_lianxi = lot.ghs_lianxi;
    row.ru_num = lot.num;
    row.ru_price = lot.price;
    row.guige = lot.guige;
    return row;
}

// leixing 1. The amount comes from the loaded amounts by the lot rule, and movement_fen returns it
// in place of chu_num times chu_price.
jgtongji_mingxizhang_data stock_out_row(const jgshipin_chuku& out, const stock_out_amounts& amounts)
{
    jgtongji_mingxizhang_data row;
    row.riqi = out.chuku_riqi;
    row.ruku_id = out.ruku_id;
    row.leixing = 1;
    row.chuku_id = out.chuku_id;
    row.ghs_name = out.gonghuoshang;
    row.ghs_lianxi = out.ghs_lianxi;
    row.chu_num = out.chuku_num;
    row.chu_price = out.price;
    row.amount_fen = amounts.at_price(out);
    row.guige = out.guige;
    return row;
}

} // namespace

ledger_materials compute_ledger_materials(ClarquentDoc& doc, const ledger_inputs& in)
{
    ledger_materials out;
    out.result = check_ledger_inputs(in);
    if (out.result != result_ok)
        return out;

    const account_query query = query_of(in);
    account_movements movements;
    out.result = load_account_movements(doc, query, movements);
    if (out.result != result_ok)
        return out;
    const grouped_movements g = group_by_material(movements, query);

    const std::vector<jgshipin_info> materials = reported_materials(g, query);

    for (const jgshipin_info& material : materials) {
        // A reported material with no grouped movements is skipped.
        const auto found = g.by_name.constFind(material.name);
        if (found == g.by_name.cend())
            continue;
        const material_movements& mv = *found;

        ledger_material m;
        m.head.shipin_name = material.name;
        m.head.cunfangdi = material.cunfangdi;
        m.head.type = material.type;
        m.head.danwei = material.danwei;

        // The heading's 规格 is the first one the opening balance met.
        const opening_balance opening = opening_balance_of(mv, g, movements.amounts, query);
        m.head.guige = opening.guige;

        // Rows: the lots of the record period, then the stock-outs, in the order they are
        // entered.
        for (const jgshipin_ruku* lot : mv.period_lots)
            m.rows.push_back(stock_in_row(*lot));
        // A stock-out whose lot the grouping cannot find is dropped, so it changes neither the
        // rows nor the balances.
        for (const jgshipin_chuku* c : mv.period_outs)
            if (g.lot_of(*c))
                m.rows.push_back(stock_out_row(*c, movements.amounts));
        // The opening balance alone does not keep a material: without rows in the period it gets
        // no pages.
        if (m.rows.empty())
            continue;

        m.head.xiangmu = in.xiangmu;
        m.head.qichu_num = opening.num;
        m.head.qichu_jine = fen::to_amount(opening.jinjia_fen);
        // Rows were pushed with the lots first, then the stock-outs. Sorting gives the order that
        // inserting them one by one would give.
        sort_ledger_rows(m.rows);
        out.materials.push_back(std::move(m));
    }
    return out;
}
