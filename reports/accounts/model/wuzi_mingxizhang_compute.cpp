#include "reports/accounts/model/wuzi_mingxizhang_compute.h"

#include "reports/accounts/model/account_movements.h"

#include "data/doc/result_text.h"

QString compute_wuzi_mingxizhang(ClarquentDoc& doc, const account_query& query,
                                 std::vector<wuzi_mingxizhang_material>& out)
{
    out.clear();
    account_movements movements;
    const QString loaded = load_account_movements(doc, query, movements);
    if (loaded != result_ok)
        return loaded;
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
        if (!entry.rows.empty())
            out.push_back(std::move(entry));
    }
    return result_ok;
}
