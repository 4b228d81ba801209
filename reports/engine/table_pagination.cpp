/*
 * Cuts a table's grid into printed pages. Columns are grouped into bands by width, and the rows
 * outside the title block are grouped into bands by height, with the title rows' height reserved
 * in each band. The two sets are then crossed, so each column band is paged down every row band in
 * turn. printable_size_px gives the area the bands are measured against: the page size less its
 * four margins.
 */
#include "reports/engine/table_pagination.h"

namespace report {

std::vector<jgqzv_table_page_point> column_bands(const std::vector<jgqzv_table_col>& cols,
                                                 double available_width)
{
    std::vector<jgqzv_table_page_point> bands;
    if (cols.empty())
        return bands;
    int start = 0;
    // The first column opens the first band without a check, so a column wider than the page still
    // gets a band of its own.
    double sum = cols[0].width;
    for (int i = 1; i < int(cols.size()); ++i) {
        sum += cols[i].width;
        // Strictly greater, so widths that add up to exactly the available width stay together;
        // widths 40, 60, 30 with 100 available give {0, 1} and {2, 2}.
        if (sum > available_width) {
            bands.push_back({start, i - 1});
            start = i;
            sum = cols[i].width;
        }
    }
    bands.push_back({start, int(cols.size()) - 1});
    return bands;
}

std::vector<jgqzv_table_page_point> row_bands(const std::vector<jgqzv_table_row>& rows,
                                              int title_first, int title_last,
                                              double available_height)
{
    std::vector<jgqzv_table_page_point> bands;
    if (rows.empty())
        return bands;
    const int count = int(rows.size());
    // A reversed title pair counts as no titles here, while the export reorders it instead.
    const bool titled = title_first >= 0 && title_last >= 0 && title_first <= title_last;
    double title_height = 0.0;
    if (titled) {
        // The r < count bound stops a title range past the last row from reading out of range;
        // titles beyond the rows add no height.
        for (int r = title_first; r <= title_last && r < count; ++r)
            title_height += rows[r].height;
    }
    auto is_title = [&](int r) { return titled && title_first <= r && r <= title_last; };

    int start = -1;
    int last_body = -1;
    double sum = 0.0;
    for (int j = 0; j < count; ++j) {
        if (is_title(j))
            continue;
        // The last band ends at last_body, not count - 1, so title rows after the last body row
        // are not counted into it.
        last_body = j;
        if (start < 0) {
            start = j;
            // Each band opens with the title height plus its first row even when that already
            // exceeds the available height, so a band always holds at least one body row.
            sum = title_height + rows[j].height;
            continue;
        }
        sum += rows[j].height;
        // With titles of height 30, rows of 30 and 100 available, a band holds 30 + 30 + 30 = 90;
        // the next row makes 120, so the band closes before it and the new one starts at 60.
        if (sum > available_height) {
            bands.push_back({start, j - 1});
            start = j;
            sum = title_height + rows[j].height;
        }
    }
    // start stays -1 only when every row is a title row.
    if (start < 0)
        bands.push_back({0, -1});
    else
        bands.push_back({start, last_body});
    return bands;
}

std::vector<jgqzv_table_page> paginate_table(const std::vector<jgqzv_table_col>& cols,
                                             const std::vector<jgqzv_table_row>& rows,
                                             int title_first, int title_last,
                                             double available_width, double available_height)
{
    std::vector<jgqzv_table_page> pages;
    if (cols.empty() || rows.empty())
        return pages;
    const auto col_bands = column_bands(cols, available_width);
    const auto bands = row_bands(rows, title_first, title_last, available_height);
    pages.reserve(col_bands.size() * bands.size());
    for (const auto& c : col_bands) {
        for (const auto& r : bands)
            pages.push_back({r.first, c.first, r.last, c.last});
    }
    return pages;
}

QSizeF printable_size_px(const jgpage_setup& setup)
{
    const QSizeF page = page_size_px(setup);
    return {page.width() - setup.left_mm * reference_px_per_mm - setup.right_mm * reference_px_per_mm,
            page.height() - setup.top_mm * reference_px_per_mm - setup.bottom_mm * reference_px_per_mm};
}

} // namespace report
