/*
 * Builds and caches the four-row title block shared by the stocktaking and the material statement
 * documents. It copies that block into each document with the document's own period line, and
 * writes the columns every movement line starts with. block rebuilds only when the title or the
 * column vector changes, so each document after the first starts from the cached copy.
 */
#include "reports/accounts/pages/movement_heading.h"

#include "data/money.h"
#include "reports/accounts/pages/chaoshi_pandian_doc.h"
#include "reports/accounts/pages/table_builder.h"
#include "reports/engine/cell_text.h"

using namespace account_cells;

namespace {

// The block with an empty period line.
void build_block(qzv_table& t, const QString& title, const std::vector<movement_column>& columns)
{
    const int count = int(columns.size());
    t.set_size(4, count);
    t.set_title_rows(0, 3);
    title_row(t, 0, 33.0, title, hei(18), cell_format::centred);
    title_row(t, 1, 24.0, QString(), song(12), cell_format::left);

    const report_font font = song(12);
    // Column 0's date cell spans rows 2–3. In row 2, columns 1–7 are grouped as 进货, 8–10 as 余货,
    // and 11 to the last column as 出货. The date heading comes from its merged group, so the loop
    // below starts at column 1.
    const struct {
        int r1, c1, r2, c2;
        const char16_t* text;
    } groups[] = {{2, 0, 3, 0, u"日期"},
                  {2, 1, 2, 7, u"进  货"},
                  {2, 8, 2, 10, u"余  货"},
                  {2, 11, 2, count - 1, u"出  货"}};
    for (const auto& g : groups) {
        t.merge_range(g.r1, g.c1, g.r2, g.c2);
        put(t, g.r1, g.c1, QString::fromUtf16(g.text), font);
    }
    t.set_row_height(2, 24.0);
    t.set_col_width(0, columns[0].width);
    for (int c = 1; c < count; ++c) {
        const movement_column& col = columns[std::size_t(c)];
        const QString heading = QString::fromUtf16(col.heading);
        // Two-line headings get the multi-line format with shrink-to-fit turned off.
        const bool two_lines = report::two_line_heading(heading);
        put(t, 3, c, heading, font, two_lines ? cell_format::multi_line : cell_format::centred);
        if (two_lines) {
            jgqzv_table_style s = t.get_cell_style(3, c);
            s.shrink_to_fit = 0;
            t.set_cell_style(3, c, s);
        }
        t.set_col_width(c, col.width);
    }
    t.set_row_height(3, 38.0);
}

} // namespace

const qzv_table& movement_heading::block(const QString& title,
                                        const std::vector<movement_column>& columns) const
{
    // Columns are compared by address, not content. A different vector with equal headings still
    // causes a rebuild, and a changed vector at the same address does not.
    if (m_columns != &columns || m_title != title) {
        build_block(m_block, title, columns);
        m_title = title;
        m_columns = &columns;
    }
    return m_block;
}

void movement_heading::build(qzv_table& t, const QString& title, const jgchaoshi_pandian_params& p,
                             const std::vector<movement_column>& columns, int more_rows) const
{
    // start_from copies the cached block, whose period line at row 1, column 0 is empty, and the
    // document's own line is then written there.
    t.start_from(block(title, columns), more_rows);
    t.set_cell_text(1, 0, chaoshi_pandian_period_line(p));
}

void put_line_start(qzv_table& t, int row, const jgchaoshi_pandian_data& r,
                    const qzv_table::cell_look& centred, const qzv_table::cell_look& right)
{
    put(t, row, 0, r.riqi.format(u"%Y-%m-%d"), centred);
    put(t, row, 1, r.shipin.name, centred);
    put(t, row, 2, r.shipin.gonghuoshang, centred);
    put(t, row, 3, r.shipin.danwei, centred);
    put(t, row, 5, format_amount(r.ru_price), right);
    put(t, row, 7, format_amount(r.chu_price), right);
    // Shown to the fen; the export writes the prices as stored under that.
    t.set_exact_number(row, 5, r.ru_price);
    t.set_exact_number(row, 7, r.chu_price);
}
