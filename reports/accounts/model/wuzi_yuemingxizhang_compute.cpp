/*
 * Computes the monthly consumption report. It loads the category list and then the project's
 * movements, groups the movements by material, and asks material_row for one row per material
 * under each category. Categories come in load order, followed by category texts that only
 * materials still carry. A category that ends with no rows is dropped. If either load fails, the
 * function returns with only the result text set.
 */
#include "reports/accounts/model/wuzi_yuemingxizhang_compute.h"

#include "data/clarquent_doc.h"
#include "reports/accounts/model/account_movements.h"
#include "reports/accounts/model/opening_balance.h"
#include "data/money.h"
#include "data/doc/result_text.h"
#include "data/query/filters.h"
#include "data/records/jgshipin_type.h"

#include <QSet>

#include <cmath>
#include <optional>

namespace {

// The material's row, or nothing when it neither moved nor had stock at the start.
std::optional<jgchaoshi_pandian_data> material_row(const jgshipin_info& material,
                                                   const material_movements& m,
                                                   const grouped_movements& g,
                                                   const stock_out_amounts& amounts,
                                                   const account_query& query)
{
    jgchaoshi_pandian_data row;
    row.yu_wenben = material.name;
    row.shipin = material;

    // The opening figures come from the same opening_balance_of that the material statement uses,
    // so both reports start the period from the same stock.
    const opening_balance opening = opening_balance_of(m, g, amounts, query);
    row.yu_num = opening.num;
    row.fu_jine = fen::to_amount(opening.jinjia_fen);

    bool moved = false;
    // Starting at 0 with >= means a lot with id 0 still sets the price, and among equal ids the
    // later one wins. For lots with ids 3, 7 and 5 in that order, lot 7's price is shown.
    int newest_lot = 0;
    for (const jgshipin_ruku* lot : m.period_lots) {
        moved = true;
        row.ru_num = exact_sum(row.ru_num, lot->num);
        fen::add(row.ru_jine, amount_fen(lot->num, lot->price));
        if (lot->ruku_id >= newest_lot) {
            newest_lot = lot->ruku_id;
            row.ru_price = lot->price;
        }
    }
    for (const jgshipin_chuku* out : m.period_outs) {
        if (!g.lot_of(*out))
            continue; // issued from a lot the report does not count
        moved = true;
        row.chu_num = exact_sum(row.chu_num, out->chuku_num);
        fen::add(row.chu_jine, amounts.at_price(*out));
    }

    // Stock below a thousandth counts as none. For example, 0.0004 gives trunc(0.4) = 0, so a
    // material that did not move yields no row; a negative opening stock likewise yields no row.
    if (!moved && std::trunc(row.yu_num * 1000.0) < 1.0)
        return std::nullopt;
    return row;
}

} // namespace

wuzi_yuemingxizhang_report compute_wuzi_yuemingxizhang(ClarquentDoc& doc,
                                                       const account_query& query)
{
    wuzi_yuemingxizhang_report out;
    std::vector<jgshipin_type> types;
    out.result = doc.load_shipin_type(jgname_query{}, types);
    if (out.result != result_ok)
        return out;
    account_movements movements;
    out.result = load_account_movements(doc, query, movements);
    if (out.result != result_ok)
        return out;
    const grouped_movements g = group_by_material(movements, query);

    std::vector<jgshipin_info> materials = g.materials;
    // When one material is asked for but nothing was grouped, a record carrying only the name is
    // used. It adds its empty category to the order but is skipped below unless the grouping holds
    // that name.
    if (!query.shipin_name.isEmpty() && materials.empty()) {
        jgshipin_info named;
        named.name = query.shipin_name;
        materials = {named};
    }

    // Categories in load order, then the texts of categories that were deleted.
    QStringList order;
    // known keeps each text once. A category loaded twice, or named by several materials, appears
    // a single time in order.
    QSet<QString> known;
    for (const jgshipin_type& t : types) {
        if (!known.contains(t.name)) {
            known.insert(t.name);
            order.push_back(t.name);
        }
    }
    for (const jgshipin_info& material : materials) {
        if (!known.contains(material.type)) {
            known.insert(material.type);
            order.push_back(material.type);
        }
    }

    // The period keeps only the dates, not the time of day.
    out.params.riqi_from = query.first_day.date_only();
    out.params.riqi_to = query.last_day.date_only();
    out.params.xiangmu = query.xiangmu;

    // Each category scans all materials, so within a category the rows keep the grouping's
    // material order.
    for (const QString& leibie : order) {
        wuzi_yuemingxizhang_category category;
        category.leibie = leibie;
        for (const jgshipin_info& material : materials) {
            if (material.type != leibie)
                continue;
            const auto it = g.by_name.constFind(material.name);
            if (it == g.by_name.cend())
                continue;
            // Materials that neither moved nor held stock at the start give nullopt and add
            // nothing.
            if (auto row = material_row(material, *it, g, movements.amounts, query))
                category.rows.push_back(std::move(*row));
        }
        if (!category.rows.empty())
            out.categories.push_back(std::move(category));
    }
    return out;
}
