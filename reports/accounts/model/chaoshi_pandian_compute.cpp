#include "reports/accounts/model/chaoshi_pandian_compute.h"

#include "reports/accounts/model/account_movements.h"

#include "data/doc/result_text.h"

#include <cmath>

namespace {

// Stock on hand to the thousandth, as the stock rules count it.
bool has_stock(double quantity) { return std::llround(quantity * 1000.0) > 0; }

} // namespace

// Builds the chaoshi_pandian report. It loads the movements and groups them by material, then
// computes each reported material's opening balance and movement rows. Only materials with rows or
// with opening stock are kept.
chaoshi_pandian_report compute_chaoshi_pandian(ClarquentDoc& doc, const account_query& query)
{
    chaoshi_pandian_report report;
    account_movements movements;
    report.result = load_account_movements(doc, query, movements);
    // On a failed load the report carries only the failure text and no materials.
    if (report.result != result_ok)
        return report;
    const grouped_movements g = group_by_material(movements, query);

    const std::vector<jgshipin_info> materials = reported_materials(g, query);

    // A named material with no movements falls back to this empty set instead of a missing entry.
    const material_movements none;
    for (const jgshipin_info& m : materials) {
        const auto found = g.by_name.constFind(m.name);
        const material_movements& mv = found == g.by_name.cend() ? none : *found;
        const opening_balance opening = opening_balance_of(mv, g, movements.amounts, query);
        chaoshi_pandian_material entry{movement_entry_params(m, query, opening),
                                       movement_entry_rows(mv, g, movements.amounts)};
        // has_stock rounds to thousandths, so an opening of 0.0004 counts as no stock and 0.0006
        // as stock. A material with zero or negative opening stock and no rows is left out.
        if (!entry.rows.empty() || has_stock(opening.num))
            report.materials.push_back(std::move(entry));
    }
    return report;
}
