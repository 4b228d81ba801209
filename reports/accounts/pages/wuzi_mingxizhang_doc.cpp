/*
 * Lays out one material's movement statement over the fourteen columns listed here; the title
 * block comes from heading.build. build_pages writes one line per stock-in or stock-out record and
 * pads the last page with empty lines up to rows_per_page. Every page is closed with five rows
 * whose heights come from closing_heights. Quantities and fen amounts are summed per page and per
 * material, while the report totals are read from params as apply_chaoshi_pandian_row moves them
 * on. Page numbers continue from params.pages_before. page_count_for lays out the same row heights
 * without building, so the two must change together.
 */
#include "reports/accounts/pages/wuzi_mingxizhang_doc.h"

#include "reports/accounts/model/chaoshi_pandian_totals.h"
#include "data/money.h"
#include "reports/accounts/pages/table_builder.h"
#include "reports/engine/table_pagination.h"

#include <iterator>


using namespace account_cells;

namespace {

// Each entry gives a heading and a column width; \r\n splits a heading over two lines within its
// cell.
const std::vector<movement_column> columns = {
    {u"日期", 60.0}, {u"物资名称", 80.0}, {u"供货单位", 80.0},
    {u"计量\r\n单位", 40.0}, {u"数量", 60.0}, {u"进货\r\n单价", 50.0},
    {u"进货金额", 72.0}, {u"销售\r\n单价", 50.0}, {u"余货数量", 72.0},
    {u"余货\r\n总进价", 72.0}, {u"余货\r\n总售价", 72.0}, {u"销售数量", 72.0},
    {u"实售\r\n总进价", 72.0}, {u"实售总价", 72.0},
};


// Every page's rows under the title block: its lines (the last page's filled up), then its
// closing rows (the page's, the material's and the report's totals, the signatures and the
// page number). page_count_for counts pages from them.
constexpr double line_height = 30.0;
// Heights of the subtotal, material-total, report-total, signature and page-number rows, in the
// order close_page appends them.
constexpr double closing_heights[] = {30.0, 30.0, 30.0, 30.0, 15.0};
constexpr int closing_rows = int(std::size(closing_heights));

// Quantities and money of the lines on a page or of the whole material.
struct line_sums {
    // Quantities are added with exact_sum; money is added in whole fen.
    double in = 0;
    std::int64_t cost_in = 0;
    double out = 0;
    std::int64_t sales_out = 0;
};

// The body columns: the day, three texts, then figures.
constexpr cell_kind body_kinds[] = {cell_kind::date, cell_kind::text, cell_kind::text,
                                    cell_kind::text, cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number};

} // namespace

void wuzi_mingxizhang_doc::build_pages(const std::vector<jgchaoshi_pandian_data>& rows,
                                       jgchaoshi_pandian_params& params, const movement_heading& heading)
{
    m_params = params;
    // The number of rows the loop will append. For example, 20 records give 2 pages of 15 lines
    // plus 5 closing rows each, which is 40 rows; no records give 0.
    const int body_rows = rows.empty() ? 0 : page_total(int(rows.size()), rows_per_page) * (rows_per_page + closing_rows);
    heading.build(*this, title(org_name, m_params.xiangmu), m_params, columns, body_rows);
    // With no records only the title block is built, and params is left as it came.
    if (rows.empty())
        return;

    const report_font font = song(14);
    // Two looks are made once for every line: centred for texts and quantities, right-aligned for
    // money.
    const qzv_table::cell_look centred = line_look(*this, font);
    const qzv_table::cell_look right = line_look(*this, font, cell_format::right);
    line_sums page_sums, material_sums;
    int on_page = 0;
    // Numbering continues from the documents planned before this one.
    int page = params.pages_before;
    jgqzv_table_row template_row;
    template_row.height = line_height;

    // Only page_sums is cleared after printing, so the material row keeps accumulating over every
    // page of the material. The report row prints params' totals as they stand after the last line
    // applied.
    const auto close_page = [&] {
        ++page;
        closing_row(*this, closing_heights[0],
                    QStringLiteral("  本页小计:总进货数量:%1  总进价:￥%2        总出货数量:%3    总售价:￥%4   ")
                        .arg(format_amount_trimmed(page_sums.in), fen_text(page_sums.cost_in),
                             format_amount_trimmed(page_sums.out), fen_text(page_sums.sales_out)),
                    font, cell_format::left, frame::all);
        closing_row(*this, closing_heights[1],
                    QStringLiteral("  当前物资合计,总进货数量:%1  总进价：￥%2      总出货数量: %3  总出货价：￥%4    ")
                        .arg(format_amount_trimmed(material_sums.in), fen_text(material_sums.cost_in),
                             format_amount_trimmed(material_sums.out), fen_text(material_sums.sales_out)),
                    font, cell_format::left, frame::top_only);
        closing_row(*this, closing_heights[2],
                    QStringLiteral("  所有物资合计,总进价：￥%1  余货总进价:￥ %2 余货总价:￥%3  总出货价：￥%4")
                        .arg(format_amount(params.zong_jinjia), format_amount(params.zong_yu_jinjia),
                             format_amount(params.zong_yu_shoujia), format_amount(params.zong_shoujia)),
                    font, cell_format::left, frame::top_only);
        closing_row(*this, closing_heights[3],
                    QStringLiteral("  采购人：        验收人：         保管人：        食堂负责人："), font,
                    cell_format::left, frame::none);
        closing_row(*this, closing_heights[4], QString::number(page), song(12), cell_format::centred, frame::none);
        page_sums = {};
        on_page = 0;
    };

    for (const jgchaoshi_pandian_data& r : rows) {
        // Moves params on by this line (the balance and the report totals) and returns its cost
        // and sales, which are then added as fen.
        const chaoshi_pandian_row_amounts a = apply_chaoshi_pandian_row(params, r);
        // The same addition is made to the page sums and the material sums. leixing 0 adds the
        // stock-in quantity and cost; any other value adds the stock-out quantity and sales.
        for (line_sums* sums : {&page_sums, &material_sums}) {
            if (r.leixing == 0) {
                sums->in = exact_sum(sums->in, r.ru_num);
                fen::add(sums->cost_in, a.cost);
            } else {
                sums->out = exact_sum(sums->out, r.chu_num);
                fen::add(sums->sales_out, a.sales);
            }
        }

        append_row(template_row);
        const int row = row_count() - 1;
        put_line_start(*this, row, r, centred, right);
        // Columns 8 to 10 read params after this line was applied, so each line shows the balance
        // left after it.
        put_quantity(*this, row, 8, params.yu_num, centred);
        put(*this, row, 9, format_amount(params.zong_yu_jinjia), right);
        put(*this, row, 10, format_amount(params.zong_yu_shoujia), right);
        // A stock-in fills the quantity at 4 and the cost at 6. A stock-out fills columns 11 to
        // 13. The other figure columns stay empty.
        if (r.leixing == 0) {
            put_quantity(*this, row, 4, r.ru_num, centred);
            put(*this, row, 6, fen_text(a.cost), right);
        } else {
            put_quantity(*this, row, 11, r.chu_num, centred);
            put(*this, row, 12, fen_text(a.cost), right);
            put(*this, row, 13, fen_text(a.sales), right);
        }
        set_row_kinds(row, body_kinds);
        if (++on_page == rows_per_page)
            close_page();
    }
    // For example, 17 records close page 1 inside the loop and leave two lines on page 2. Thirteen
    // empty lines are then added before closing it, matching the full pages page_count_for counts.
    if (on_page > 0) {
        while (on_page < rows_per_page) {
            append_row(template_row);
            ++on_page;
        }
        close_page();
    }
}

QString wuzi_mingxizhang_doc::title(const QString& org, const QString& xiangmu)
{
    return org + xiangmu + QStringLiteral("物资进出货明细单");
}

int wuzi_mingxizhang_doc::page_count_for(int lines, const QString& title, const movement_heading& heading,
                                         const jgpage_setup& setup)
{
    // Only the title block's rows and title range are taken from it; the body is represented by
    // row heights alone.
    const qzv_table& block = heading.block(title, columns);
    std::vector<jgqzv_table_row> rows = block.rows();
    // Mirrors build_pages. With 0 lines nothing is added. Otherwise every page gets 15 line rows
    // followed by the closing heights, since build_pages pads the last page to full.
    if (lines > 0) {
        const int pages = page_total(lines, rows_per_page);
        rows.reserve(rows.size() + std::size_t(pages * (rows_per_page + closing_rows)));
        jgqzv_table_row row;
        for (int p = 0; p < pages; ++p) {
            row.height = line_height;
            rows.insert(rows.end(), rows_per_page, row);
            for (const double h : closing_heights) {
                row.height = h;
                rows.push_back(row);
            }
        }
    }
    const QSizeF available = report::printable_size_px(setup);
    // The rows are split over the printable area with the title rows repeated, and the number of
    // resulting pages is returned.
    return int(report::paginate_table(block.cols(), rows, block.title_first_row(), block.title_last_row(),
                                      available.width(), available.height())
                   .size());
}
