#pragma once

#include "reports/engine/page_setup.h"
#include "reports/engine/table_records.h"

#include <vector>

namespace report {

// Column bands, left to right: a band takes columns while their widths add up to at most the
// available width (equal still fits) and always holds at least one column.
std::vector<jgqzv_table_page_point> column_bands(const std::vector<jgqzv_table_col>& cols,
                                                 double available_width);

// Row bands over the rows that are not title rows (title_first..title_last; none when either is
// negative or first > last). The title rows' height is reserved in every band; a band holds at
// least one row. A band may end on a title row when the title block lies inside it. With rows
// but none outside the titles there is one band {0, -1}, so the titles still get a page.
std::vector<jgqzv_table_page_point> row_bands(const std::vector<jgqzv_table_row>& rows,
                                              int title_first, int title_last,
                                              double available_height);

// The pages: down the row bands of the first column band, then of the next. None without rows
// or columns.
std::vector<jgqzv_table_page> paginate_table(const std::vector<jgqzv_table_col>& cols,
                                             const std::vector<jgqzv_table_row>& rows,
                                             int title_first, int title_last,
                                             double available_width, double available_height);

// The width and height a page of `setup` leaves inside its margins, in reference pixels: what a
// table given that setup cuts its pages to, for a page set that counts a document's pages
// before making it.
QSizeF printable_size_px(const jgpage_setup& setup);

} // namespace report
