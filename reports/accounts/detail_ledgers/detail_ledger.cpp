/*
 * Builds the detail ledger. compute_ledger_materials gives each material a heading and rows in
 * ledger order, with_running_balance fills in the balances, and ledger_book::add_material cuts the
 * rows into pages and one contents entry.
 */
#include "reports/accounts/detail_ledgers/detail_ledger.h"

#include "data/money.h"

#include "data/doc/result_text.h"

#include <cstdint>

std::vector<jgtongji_mingxizhang_data> with_running_balance(
    const jgtongji_mingxizhang_head& head, std::vector<jgtongji_mingxizhang_data> rows)
{
    // Quantity and amount carry on from the opening balance. A row whose leixing is neither 0 nor
    // 1 changes neither, but still shows the current balance; for example, opening 10 and 1.50
    // followed by a stock-in of 4 worth 100 fen gives 14 and 2.50.
    double num = head.qichu_num;
    std::int64_t fen = fen::of(head.qichu_jine);
    for (jgtongji_mingxizhang_data& row : rows) {
        if (row.leixing == 0) {
            num = exact_sum(num, row.ru_num);
            fen::add(fen, movement_fen(row));
        } else if (row.leixing == 1) {
            num = exact_difference(num, row.chu_num);
            fen = fen_difference(fen, movement_fen(row));
        }
        row.yu_num = num;
        row.yu_jine = fen::to_amount(fen);
    }
    return rows;
}

detail_ledger_book build_detail_ledger(const std::vector<ledger_material>& materials)
{
    detail_ledger_book book;
    for (const ledger_material& m : materials)
        book.add_material(m.head, with_running_balance(m.head, m.rows), detail_ledger_rows_per_page);
    return book;
}

detail_ledger_report compute_detail_ledger(ClarquentDoc& doc, const ledger_inputs& in)
{
    ledger_materials materials = compute_ledger_materials(doc, in);
    if (materials.result != result_ok)
        return {materials.result, {}};
    return {result_ok, build_detail_ledger(materials.materials)};
}
