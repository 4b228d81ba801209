/*
 * Builds the general-ledger detail table over nine columns whose headings and widths come from the
 * columns table, reusing the general ledger's title text and period line. build_pages follows the
 * same path as the general ledger: it stores the parameters, rebuilds the heading, and writes one
 * row per record. Each page of 29 records, and a shorter last page, is closed with subtotal,
 * running-total, signature and "page/pages" rows. Money is summed in whole fen. Prices and
 * quantities are shown rounded, with their exact values kept on the cells.
 */
#include "reports/accounts/pages/tongji_zongzhang_mingxi_doc.h"

#include "data/money.h"
#include "reports/accounts/pages/table_builder.h"
#include "reports/accounts/pages/tongji_zongzhang_doc.h"


using namespace account_cells;

namespace {

// Records per page; page_total uses it for the "page/pages" count.
constexpr int rows_per_page = 29;

struct column {
    const char16_t* heading;
    double width;
};
// The order here is the column order build_pages writes in: date at 0 through notes at 8. Widths
// are applied in build_heading.
constexpr column columns[] = {{u"日期", 90.0}, {u"物资名称", 140.0}, {u"单价", 60.0},
                              {u"数量", 60.0}, {u"单位", 60.0},     {u"规格", 60.0},
                              {u"金额", 80.0}, {u"方式", 58.0},     {u"备注", 60.0}};


constexpr cell_kind body_kinds[] = {cell_kind::date, cell_kind::text,   cell_kind::number,
                                    cell_kind::number, cell_kind::text, cell_kind::text,
                                    cell_kind::number};

} // namespace

void tongji_zongzhang_mingxi_doc::build_heading()
{
    // Resetting to the three title rows drops a previous build's body rows.
    set_size(3, int(std::size(columns)));
    set_title_rows(0, 2);
    title_row(*this, 0, 30.0, org_name + m_params.xiangmu + QStringLiteral("总账明细"), song(20),
              cell_format::centred);
    title_row(*this, 1, 60.0, tongji_zongzhang_period_line(m_params), song(12), cell_format::left);
    for (int c = 0; c < int(std::size(columns)); ++c) {
        put(*this, 2, c, QString::fromUtf16(columns[c].heading), song(15));
        set_col_width(c, columns[c].width);
    }
}

void tongji_zongzhang_mingxi_doc::build_pages(const std::vector<jgtongji_zongzhang_mingxi>& rows,
                                              const jgtongji_zongzhang_params& params)
{
    m_params = params;
    build_heading();
    std::int64_t page_in = 0, page_out = 0, total_in = 0, total_out = 0;
    int page = 0;
    int on_page = 0;
    const int pages = page_total(int(rows.size()), rows_per_page);
    // Every page, the last included, gets the same wording with the 元 unit. The running totals
    // take in this page before they are printed, and only the page sums are reset.
    const auto close_page = [&] {
        ++page;
        fen::add(total_in, page_in);
        fen::add(total_out, page_out);
        closing_row(*this, 26.0,
                    QStringLiteral("  本页小计:收入: %1 元 ,   支出: %2 元")
                        .arg(fen_text(page_in), fen_text(page_out)),
                    song(14), cell_format::left, frame::all);
        closing_row(*this, 26.0,
                    QStringLiteral("  合计收入：%1 元  ,  合计支出:%2 元  ")
                        .arg(fen_text(total_in), fen_text(total_out)),
                    song(14), cell_format::left, frame::top_only);
        closing_row(*this, 26.0, QStringLiteral("  主管：             总务负责人："), song(14),
                    cell_format::left, frame::none);
        closing_row(*this, 15.0, QStringLiteral("%1/%2").arg(page).arg(pages), song(12),
                    cell_format::centred, frame::none);
        page_in = page_out = 0;
        on_page = 0;
    };

    jgqzv_table_row template_row;
    template_row.height = 26.0;
    for (const jgtongji_zongzhang_mingxi& r : rows) {
        const std::int64_t amount = fen::of(r.jine);
        // leixing 0 adds to income and writes 入库 in column 7; any other value adds to expense.
        std::int64_t& page_sum = r.leixing == 0 ? page_in : page_out;
        fen::add(page_sum, amount);
        append_row(template_row);
        const int row = row_count() - 1;
        set_cell_text(row, 0, r.riqi.format(u"%Y-%m-%d"));
        set_cell_text(row, 1, r.name);
        // The price uses format_amount, while the quantity in column 3 uses the trimmed form of at
        // most two decimals.
        set_cell_text(row, 2, format_amount(r.price));
        set_cell_text(row, 3, format_amount_trimmed(r.num));
        set_cell_text(row, 4, r.danwei);
        set_cell_text(row, 5, r.guige);
        set_cell_text(row, 6, fen_text(amount));
        set_cell_text(row, 7, r.leixing == 0 ? QStringLiteral("入库") : QStringLiteral("出库"));
        set_cell_text(row, 8, r.beizhu);
        set_row_kinds(row, body_kinds);
        // The page shows two decimals; the export writes the figures as stored under them.
        set_exact_number(row, 2, r.price);
        set_exact_number(row, 3, r.num);
        // The price and amount columns are right-aligned by editing the style each cell already
        // has, so the font and borders set so far stay.
        for (const int c : {2, 6}) {
            jgqzv_table_style s = get_cell_style(row, c);
            s.format = cell_format::right;
            set_cell_style(row, c, s);
        }
        if (++on_page == rows_per_page)
            close_page();
    }
    // For example, 58 records close both pages inside the loop and leave on_page at 0, so nothing
    // more is added. An empty list still gets one closed page with zero sums.
    if (on_page > 0 || rows.empty())
        close_page();
}
