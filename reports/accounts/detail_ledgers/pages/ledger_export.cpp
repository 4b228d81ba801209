/*
 * Exports a ledger page through the table's own export at page_scale. When that export succeeds
 * and the grid has cells, it then sets the sheet width of every column and the height of every
 * row, each enlarged by the factors below. A fault the sheet reports during the resizing turns the
 * result into -1.
 */
#include "reports/accounts/detail_ledgers/pages/ledger_export.h"

#include "reports/accounts/detail_ledgers/pages/ledger_form.h"

#include "reports/engine/qzv_table.h"

#include "platform/sheet/worksheet.h"

#include <algorithm>

namespace {

constexpr double column_width_factor = 0.16202286180853234; // pixels -> characters, x 1.4
constexpr double row_height_factor = 1.0253874166666666;    // pixels -> points, x 1.4

} // namespace

int export_ledger_to_excel(const qzv_table& page, sheet::worksheet* ws, int& row_offset,
                           int& col_offset)
{
    // Where the table export puts the table.
    const int ro = std::max(0, row_offset - 1);
    const int co = std::max(0, col_offset - 1);
    const int written = page.qzv_table::export_to_excel(ws, row_offset, col_offset, {},
                                                        ledger_form::page_scale);
    // A failed export (nonzero) or an empty grid returns at once, so nothing is resized.
    if (written != 0 || page.row_count() == 0 || page.col_count() == 0)
        return written;
    // Sheet cells count from 1, so ro + 1 is the table's first sheet row and co + i + 1 its column
    // i. For example, row_offset 3 and col_offset 0 give ro 2 and co 0, so column 0 is sized at
    // cell (3, 1).
    for (int i = 0; i < page.col_count(); ++i)
        ws->set_column_width(sheet::cell_range(ro + 1, co + i + 1),
                             page.col(i).width * column_width_factor);
    for (int j = 0; j < page.row_count(); ++j)
        ws->set_row_height(sheet::cell_range(ro + j + 1, co + 1),
                           page.row(j).height * row_height_factor);
    // The widths and heights report no result of their own, so the sheet's fault string is read
    // once after all of them.
    return ws->fault().isEmpty() ? 0 : -1;
}
