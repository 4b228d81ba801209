#pragma once

#include "reports/engine/qzv_table.h"

#include "data/money.h"

#include <QString>

#include <utility>

// Small steps that the account page models repeat on their tables.
namespace account_cells {

inline report_font song(int points) { return report_font::from_points(QStringLiteral("宋体"), points * 10); }
inline report_font hei(int points) { return report_font::from_points(QStringLiteral("黑体"), points * 10); }

// Text, font and format of the range starting at (row, col), the other style fields kept.
inline void put(qzv_table& t, int row, int col, const QString& text, const report_font& font,
                int format = cell_format::centred)
{
    t.write_range(row, col, text, &font, [format](jgqzv_table_style& s) { s.format = format; });
}

// The look that put gives a range of the default style: the font, and the format on that
// style. Made once for the lines of a table, after its title block.
inline qzv_table::cell_look line_look(qzv_table& t, const report_font& font,
                                      int format = cell_format::centred)
{
    jgqzv_table_style s;
    s.format = format;
    return t.look_of(font, s);
}

// Text and look of the range starting at (row, col).
inline void put(qzv_table& t, int row, int col, QString text, qzv_table::cell_look look)
{
    t.write_range(row, col, std::move(text), look);
}

// A quantity as the pages show it (two decimals at most), the exact one kept for the export,
// since the pages' totals add the exact quantities.
inline void put_quantity(qzv_table& t, int row, int col, double quantity, qzv_table::cell_look look)
{
    put(t, row, col, format_amount_trimmed(quantity), look);
    t.set_exact_number(row, col, quantity);
}

enum class frame { all, none, top_only };

// A row merged over every column with one text: height, font, format, borders, shrink-to-fit.
inline void closing_row(qzv_table& t, double height, QString text, const report_font& font,
                        int format, frame borders, int shrink = 1)
{
    jgqzv_table_row r;
    r.height = height;
    jgqzv_table_style s;
    s.format = format;
    s.shrink_to_fit = shrink;
    s.set_frame_visible(borders == frame::all);
    if (borders == frame::top_only)
        s.top.visible = 1;
    t.append_merged_row(r, std::move(text), t.look_of(font, s));
}

// A heading row merged over every column: text, font, format, no borders, shrink-to-fit on.
inline void title_row(qzv_table& t, int row, double height, const QString& text,
                      const report_font& font, int format)
{
    t.merge_range(row, 0, row, t.col_count() - 1);
    t.set_cell_text(row, 0, text);
    t.set_cell_font(row, 0, font);
    jgqzv_table_style s = t.get_cell_style(row, 0);
    s.set_frame_visible(false);
    s.format = format;
    s.shrink_to_fit = 1;
    t.set_cell_style(row, 0, s);
    t.set_row_height(row, height);
}

// Number of pages of `rows` rows at `per_page` a page: at least one.
inline int page_total(int rows, int per_page) { return rows == 0 ? 1 : (rows + per_page - 1) / per_page; }

} // namespace account_cells
