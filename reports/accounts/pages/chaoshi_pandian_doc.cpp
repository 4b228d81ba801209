/*
 * Lays out one material's stocktaking pages on a qzv_table: the shared title block, an optional
 * opening line, and one line per movement. After every 15 lines come five closing rows: the page
 * subtotal, the material's total, the report's grand totals, signatures and the page number. Each
 * movement moves params on through apply_chaoshi_pandian_row. The balance columns therefore show
 * the stock after that line, and later closings print grand totals that include it.
 */
#include "reports/accounts/pages/chaoshi_pandian_doc.h"

#include "reports/accounts/model/chaoshi_pandian_totals.h"
#include "data/money.h"
#include "reports/accounts/pages/table_builder.h"


using namespace account_cells;

namespace {

// The columns are indexed as follows: 0–3 are day, name, supplier and unit; 4–7 are quantity in,
// purchase price, purchase amount and sale price; 8–10 are the remaining stock; 11–14 are quantity
// sold, its cost, sales and profit.
const std::vector<movement_column> columns = {
    {u"日期", 60.0}, {u"物资名称", 80.0}, {u"供货单位", 80.0},
    {u"计量\r\n单位", 40.0}, {u"数量", 60.0}, {u"进货\r\n单价", 50.0},
    {u"进货金额", 72.0}, {u"销售\r\n单价", 50.0}, {u"余货数量", 72.0},
    {u"余货\r\n总进价", 72.0}, {u"余货\r\n总售价", 72.0}, {u"销售数量", 72.0},
    {u"实售\r\n总进价", 72.0}, {u"实售总价", 72.0}, {u"利润", 72.0},
};

// If the date cannot be split, all three parts come back as -1, and the period line prints them
// that way.
void ymd(const ado::ole_date& d, int& y, int& m, int& day)
{
    ado::ole_date::parts p;
    if (d.get_parts(p)) {
        y = p.year;
        m = p.month;
        day = p.day;
    } else {
        y = m = day = -1;
    }
}


// The quantity is rounded at thousandths, so 0.0004 counts as no stock and 0.0006 as some. A
// nonzero purchase or sale value at fen precision also counts.
bool has_opening(const jgchaoshi_pandian_params& p)
{
    return std::llround(p.yu_num * 1000.0) != 0 || fen::of(p.yu_jinjia) != 0 ||
           fen::of(p.yu_shoujia) != 0;
}

// The body columns: the day, three texts, then figures.
constexpr cell_kind body_kinds[] = {cell_kind::date, cell_kind::text, cell_kind::text,
                                    cell_kind::text, cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::number};

} // namespace

QString chaoshi_pandian_period_line(const jgchaoshi_pandian_params& p)
{
    int y1, m1, d1, y2, m2, d2;
    ymd(p.riqi_from, y1, m1, d1);
    ymd(p.riqi_to, y2, m2, d2);
    return QStringLiteral("  统计日期：%1年%2月%3日─%4年%5月%6日    物资类别：%7    单位：元")
        .arg(QString::number(y1), QString::number(m1), QString::number(d1), QString::number(y2),
             QString::number(m2), QString::number(d2), p.leibie);
}

void chaoshi_pandian_doc::build_pages(const std::vector<jgchaoshi_pandian_data>& rows,
                                      jgchaoshi_pandian_params& params, const movement_heading& heading)
{
    m_params = params;
    m_rows = rows;
    // Each page: its lines (an opening line first, the last page filled up) and five closing rows.
    const int lines = int(rows.size()) + (has_opening(params) ? 1 : 0);
    // Each page that page_total counts gets room for its 15 line rows plus the five closing rows.
    // With no lines, nothing is reserved and no closing rows are written.
    const int body_rows = lines == 0 ? 0 : page_total(lines, rows_per_page) * (rows_per_page + 5);
    heading.build(*this, org_name + m_params.xiangmu + QStringLiteral("物资盘点"), m_params, columns, body_rows);

    const report_font font = song(14);
    const qzv_table::cell_look centred = line_look(*this, font);
    const qzv_table::cell_look right = line_look(*this, font, cell_format::right);
    // Money is summed in whole fen as int64. The page_ sums reset at each closing; the others run
    // over the whole material.
    std::int64_t page_cost = 0, page_sales = 0, page_profit = 0;
    std::int64_t cost = 0, sales = 0, profit = 0;
    int on_page = 0;
    // Page numbers continue from the earlier materials' documents through pages_before.
    int page = params.pages_before;
    jgqzv_table_row template_row;
    template_row.height = 30.0;

    // page is incremented first, so a document starting with pages_before 0 numbers its first page
    // 1.
    const auto close_page = [&] {
        ++page;
        closing_row(*this, 30.0,
                    QStringLiteral("  本页小计:总进价:%1￥     总售价:%2￥   总利润:%3￥")
                        .arg(fen_text(page_cost), fen_text(page_sales), fen_text(page_profit)),
                    font, cell_format::left, frame::all, 1);
        closing_row(*this, 30.0,
                    QStringLiteral("  当前物资合计,总进价：%1￥    总售价：%2￥  总利润:%3￥  ")
                        .arg(fen_text(cost), fen_text(sales), fen_text(profit)),
                    font, cell_format::left, frame::top_only);
        closing_row(*this, 30.0,
                    QStringLiteral("  所有物资合计,总进价：%1￥   余货总进价:%2￥  余货总售价:%3￥  "
                                   "总售价：%4￥  总利润:%5￥  ")
                        .arg(format_amount(params.zong_jinjia), format_amount(params.zong_yu_jinjia),
                             format_amount(params.zong_yu_shoujia), format_amount(params.zong_shoujia),
                             format_amount(params.zong_lirun)),
                    font, cell_format::left, frame::top_only);
        closing_row(*this, 30.0,
                    QStringLiteral("  采购人：        验收人：         保管人：        食堂负责人："),
                    font, cell_format::left, frame::none);
        closing_row(*this, 15.0, QString::number(page), song(12), cell_format::centred, frame::none);
        // Only the page subtotals reset here; the material's totals and params carry on to the
        // next page.
        page_cost = page_sales = page_profit = 0;
        on_page = 0;
    };
    // The function appends a row shaped like template_row and returns its index.
    const auto next_row = [&] {
        append_row(template_row);
        return row_count() - 1;
    };
    // The function reads params, which apply_chaoshi_pandian_row has already moved on. Each line
    // therefore shows the stock left after it, and the opening line shows the opening stock.
    const auto balance_cells = [&](int row) {
        put_quantity(*this, row, 8, params.yu_num, centred);
        put(*this, row, 9, format_amount(params.yu_jinjia), right);
        put(*this, row, 10, format_amount(params.yu_shoujia), right);
    };

    // Stock on hand at the start is shown, so the remaining columns read on from it.
    if (has_opening(params)) {
        // The opening line counts against the 15 rows of the first page like any movement.
        const int row = next_row();
        put(*this, row, 0, params.riqi_from.format(u"%Y-%m-%d"), centred);
        put(*this, row, 1, params.shipin_name, centred);
        put(*this, row, 2, QStringLiteral("期初结存"), centred);
        put(*this, row, 3, params.danwei, centred);
        balance_cells(row);
        set_row_kinds(row, body_kinds);
        if (++on_page == rows_per_page)
            close_page();
    }

    for (const jgchaoshi_pandian_data& r : m_rows) {
        const chaoshi_pandian_row_amounts a = apply_chaoshi_pandian_row(params, r);
        // Only stock-in lines (leixing 0) add to the cost sums, while sales and profit are added
        // for every line.
        if (r.leixing == 0) {
            fen::add(page_cost, a.cost);
            fen::add(cost, a.cost);
        }
        fen::add(page_sales, a.sales);
        fen::add(sales, a.sales);
        fen::add(page_profit, a.profit);
        fen::add(profit, a.profit);

        const int row = next_row();
        put_line_start(*this, row, r, centred, right);
        balance_cells(row);
        // A stock-in line fills the quantity and amount in. Any other line fills the sales
        // columns, with a.cost as the cost of what was sold.
        if (r.leixing == 0) {
            put_quantity(*this, row, 4, r.ru_num, centred);
            put(*this, row, 6, fen_text(a.cost), right);
        } else {
            put_quantity(*this, row, 11, r.chu_num, centred);
            put(*this, row, 12, fen_text(a.cost), right);
            put(*this, row, 13, fen_text(a.sales), right);
            put(*this, row, 14, fen_text(a.profit), right);
        }
        set_row_kinds(row, body_kinds);
        if (++on_page == rows_per_page)
            close_page();
    }
    // A part-filled last page is padded with empty rows up to 15, so its closing rows fall where a
    // full page's do. When the line count is an exact multiple of 15, the last line has already
    // closed its page.
    if (on_page > 0) {
        while (on_page < rows_per_page) {
            next_row();
            ++on_page;
        }
        close_page();
    }
}
