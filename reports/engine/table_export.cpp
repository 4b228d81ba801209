// Writing a table page model into a worksheet of the spreadsheet layer.
#include "reports/engine/qzv_table.h"

#include "reports/engine/exported_cell.h"

#include "platform/sheet/worksheet.h"

#include <algorithm>
#include <cstdlib>
#include <variant>

namespace {

constexpr double column_width_factor = 0.11573061557752311; // pixels -> characters
constexpr double row_height_factor = 0.7324195833333333;    // pixels -> points

sheet::h_align alignment_of(int format)
{
    if (format & 0x1)
        return sheet::h_align::center;
    if (format & 0x2)
        return sheet::h_align::right;
    return sheet::h_align::general;
}

sheet::border border_of(const jgqzv_table_border& b)
{
    if (!b.visible)
        return {sheet::line_style::none};
    return {sheet::line_style::thin, sheet::colour_from_bgr(std::uint32_t(b.colour))};
}

} // namespace

int qzv_table::export_to_excel(sheet::worksheet* ws, int& row_offset, int& col_offset) const
{
    return export_to_excel(ws, row_offset, col_offset, {});
}

int qzv_table::export_to_excel(sheet::worksheet* ws, int& row_offset, int& col_offset,
                               const std::function<bool(int, int)>& line_done,
                               double font_scale) const
{
    if (!ws)
        throw report_error(QStringLiteral("无效的指针."));
    if (m_cols.empty() || m_rows.empty())
        return 0;
    const int ro = std::max(0, row_offset - 1);
    const int co = std::max(0, col_offset - 1);
    row_offset = ro;
    col_offset = co;
    if (!ws->fault().isEmpty())
        return -1;

    const auto set_height = [&](int j) {
        ws->set_row_height(sheet::cell_range(ro + j + 1, co + 1), m_rows[j].height * row_height_factor);
    };
    for (int line = 0; line < int(m_lines.size()); ++line) {
        if (line_done && !line_done(line, int(m_lines.size())))
            return 1;
        // A row's height goes with its line, so the rows of finished lines may be written out.
        if (line < row_count())
            set_height(line);
        for (const stored_range& r : starts(line)) {
            const sheet::cell_range block(r.row + ro + 1, r.col + co + 1, r.end_row + ro + 1,
                                          r.end_col + co + 1);
            const report_font& font = m_fonts[r.font];
            const jgqzv_table_style& style = m_styles[r.style];
            if (r.row != r.end_row || r.col != r.end_col)
                ws->merge(block);
            const exported_cell value = exported_cell_value(
                r.text, r.kind, r.kind == cell_kind::number ? exact_number(r.row, r.col) : nullptr);
            std::visit([&](const auto& v) { ws->set_value(block, v); }, value.value);
            if (!value.number_format.isEmpty())
                ws->set_number_format(block, value.number_format);
            ws->set_font_size(block, (std::abs(font.height) * 72 / 96) * font_scale);
            ws->set_font_name(block, font.face_name);
            // A heading broken over lines shows its lines; shrinking would keep it on one.
            const bool lines = r.text.contains(u'\n');
            ws->set_wrap_text(block, lines);
            ws->set_shrink_to_fit(block, style.shrink_to_fit != 0 && !lines);
            ws->set_horizontal_alignment(block, alignment_of(style.format));
            ws->set_border(block, sheet::edge::top, border_of(style.top));
            ws->set_border(block, sheet::edge::left, border_of(style.left));
            ws->set_border(block, sheet::edge::right, border_of(style.right));
            ws->set_border(block, sheet::edge::bottom, border_of(style.bottom));
            if (!ws->fault().isEmpty())
                return -1;
        }
    }
    // Widths and heights go on the table's own columns and rows, so a table written below
    // another one does not resize the first and gets its own sizes.
    for (int j = int(m_lines.size()); j < row_count(); ++j)
        set_height(j);
    for (int i = 0; i < col_count(); ++i)
        ws->set_column_width(sheet::cell_range(ro + 1, co + i + 1), m_cols[i].width * column_width_factor);
    // The print titles count from the sheet's first row: a sheet of several tables repeats the
    // title rows of the one on top, and a later table's titles replace the earlier ones. A
    // reversed pair names the same rows, as the spreadsheet reads "$3:$1".
    if (m_title_first >= 0 && m_title_last >= 0)
        ws->set_print_title_rows(std::min(m_title_first, m_title_last) + 1,
                                 std::max(m_title_first, m_title_last) + 1);
    if (!ws->fault().isEmpty())
        return -1;
    row_offset = ro + row_count() + 2;
    col_offset = co + col_count() + 2;
    return 0;
}
