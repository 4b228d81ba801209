/*
 * Builds the monthly detail ledger from the same materials as the detail ledger. Each heading
 * gains the normalized settlement day, with_settlement_totals adds the balances and the month
 * totals, and ledger_book cuts the result into pages.
 */
#include "reports/accounts/detail_ledgers/monthly_ledger.h"

#include "reports/accounts/detail_ledgers/month_split.h"

#include "data/doc/result_text.h"

monthly_ledger_book build_monthly_ledger(const std::vector<ledger_material>& materials,
                                         int jiesuanri)
{
    monthly_ledger_book book;
    for (const ledger_material& m : materials) {
        // An out-of-range settlement day becomes 31 here, so the heading and the month split use
        // the same day.
        jgtongji_yuemingxizhang_head head{m.head, normalized_jiesuanri(jiesuanri)};
        head.guige.clear(); // the monthly heading takes its 规格 from the rows only
        book.add_material(head, with_settlement_totals(head, m.rows), monthly_ledger_rows_per_page);
    }
    return book;
}

monthly_ledger_report compute_monthly_ledger(ClarquentDoc& doc, const ledger_inputs& in)
{
    ledger_materials materials = compute_ledger_materials(doc, in);
    if (materials.result != result_ok)
        return {materials.result, {}};
    return {result_ok, build_monthly_ledger(materials.materials, in.jiesuanri)};
}
