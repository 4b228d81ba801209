/*
 * Builds the material statement from the project's movements. It loads them, groups them by
 * material, and turns each reported material into an entry of parameters, including its opening
 * balance, and movement rows. A failed load returns at once with only its result text set.
 */
#include "reports/accounts/model/wuzi_mingxizhang_compute.h"

#include "reports/accounts/model/account_movements.h"

#include "data/doc/result_text.h"

wuzi_mingxizhang_report compute_wuzi_mingxizhang(ClarquentDoc& doc, const account_query& query)
{
    wuzi_mingxizhang_report report;
    account_movements movements;
    report.result = load_account_movements(doc, query, movements);
    if (report.result != result_ok)
        return report;
    const grouped_movements g = group_by_material(movements, query);

    const std::vector<jgshipin_info> materials = reported_materials(g, query);

    for (const jgshipin_info& material : materials) {
        const auto it = g.by_name.constFind(material.name);
        if (it == g.by_name.cend())
            continue;
        wuzi_mingxizhang_material entry{
            movement_entry_params(material, query,
                                  opening_balance_of(*it, g, movements.amounts, query)),
            movement_entry_rows(*it, g, movements.amounts)};
        // A material whose rows come back empty is left out, even when it has an opening balance.
        if (!entry.rows.empty())
            report.materials.push_back(std::move(entry));
    }
    return report;
}
