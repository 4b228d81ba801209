#pragma once

#include "reports/engine/qzv_table.h"

#include <QString>

// A ledger-like table: a title row merged across the columns, a heading row (both repeated on
// every page) and `rows` body rows "物资<i>".
inline void build_sample_ledger(qzv_table& t, int rows, int cols = 4)
{
    t.set_size(2, cols);
    t.set_title_rows(0, 1);
    t.merge_range(0, 0, 0, cols - 1);
    t.set_cell_text(0, 0, QStringLiteral("食堂物资出库台账"));
    t.set_cell_font(0, 0, report_font::from_points(QStringLiteral("黑体"), 180));
    jgqzv_table_style title = t.get_cell_style(0, 0);
    title.set_frame_visible(false);
    t.set_cell_style(0, 0, title);
    t.set_row_height(0, 40);
    for (int c = 0; c < cols; ++c) {
        t.set_col_width(c, c == 0 ? 200 : 120);
        t.set_cell_text(1, c, c == 0 ? QStringLiteral("物资名称") : QStringLiteral("列%1").arg(c));
    }
    jgqzv_table_row body;
    body.height = 25;
    for (int r = 0; r < rows; ++r) {
        t.append_row(body);
        t.set_cell_text(2 + r, 0, QStringLiteral("物资%1").arg(r));
        for (int c = 1; c < cols; ++c)
            t.set_cell_text(2 + r, c, QString::number(r * 10 + c));
    }
}

// Rows that fill exactly `pages` A4 ledger pages (37 body rows of 25 pixels a page).
inline int rows_for_pages(int pages) { return pages * 37; }
