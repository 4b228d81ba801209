#pragma once

class qzv_table;

namespace sheet {
class worksheet;
}

// The export of a ledger page: the table's own export (qzv_table::export_to_excel), then its
// column widths, row heights and font sizes made 1.4 times as large, as the page is drawn. A
// font size is first taken to whole points and then enlarged (a 5-point font gives 7.0). The
// offsets, the result and the refusal of a missing sheet are the table export's.
int export_ledger_to_excel(const qzv_table& page, sheet::worksheet* sheet, int& row_offset,
                           int& col_offset);
