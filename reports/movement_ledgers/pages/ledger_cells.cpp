/*
 * Shared cell helpers. Each font size passes points times ten, so song(14) passes 140.
 */
#include "reports/movement_ledgers/pages/ledger_cells.h"

report_font song(int points)
{
    return report_font::from_points(QStringLiteral("宋体"), points * 10);
}
report_font hei(int points)
{
    return report_font::from_points(QStringLiteral("黑体"), points * 10);
}
report_font kai(int points)
{
    return report_font::from_points(QStringLiteral("楷体_GB2312"), points * 10);
}

void write_cell(qzv_table& t, int row, int col, const QString& text, const report_font* font,
                int format, frame borders, int shrink)
{
    // The frame is shown only for frame::all. top_only first hides the frame, then shows just the
    // top edge.
    t.write_range(row, col, text, font, [&](jgqzv_table_style& style) {
        style.format = format;
        style.shrink_to_fit = shrink;
        style.set_frame_visible(borders == frame::all);
        if (borders == frame::top_only)
            style.top.visible = 1;
    });
}

void write_merged(qzv_table& t, int row, int c0, int c1, const QString& text,
                  const report_font& font, int format, frame borders, int shrink)
{
    // A single-column range, where c1 equals c0, is written without merging.
    if (c1 > c0)
        t.merge_range(row, c0, row, c1);
    write_cell(t, row, c0, text, &font, format, borders, shrink);
}

int add_row(qzv_table& t, double height)
{
    jgqzv_table_row r;
    r.height = height;
    t.append_row(r);
    // The appended row is the last one, so its index is row_count() - 1.
    return t.row_count() - 1;
}

QString day_text(const ado::ole_date& d)
{
    return d.format(u"%Y-%m-%d");
}

day_parts parts_of(const ado::ole_date& d)
{
    ado::ole_date::parts p;
    // On failure the date yields day_parts' defaults of -1.
    if (!d.get_parts(p))
        return {};
    return {p.year, p.month, p.day};
}
