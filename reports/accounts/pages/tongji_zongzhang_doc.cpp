/*
 * Builds the general-ledger table. build_heading resets the table to its three title rows.
 * build_pages stores the parameters, rebuilds the heading, then appends one row per record, with a
 * four-row closing block after every 29 records and after a shorter last page. Amounts are summed
 * as whole fen in int64, per page and over the report, and split into income and expense by
 * leixing. tongji_zongzhang_period_line supplies the second title row and is shared with the
 * detail report.
 */
#include "reports/accounts/pages/tongji_zongzhang_doc.h"

#include "data/money.h"
#include "reports/accounts/pages/table_builder.h"


#include <QStringList>

using namespace account_cells;

namespace {

// A page holds at most this many record rows before close_page appends its closing rows;
// page_total also uses it to count pages.
constexpr int rows_per_page = 29;
const QStringList headings = {QStringLiteral("日期"), QStringLiteral("方式"), QStringLiteral("金额"),
                              QStringLiteral("备注")};


constexpr cell_kind body_kinds[] = {cell_kind::date, cell_kind::text, cell_kind::number};

} // namespace

QString tongji_zongzhang_period_line(const jgtongji_zongzhang_params& p)
{
    // The date range, then the stock amount p.kucun_jine formatted as money.
    return QStringLiteral("  统计日期:") + p.riqi_from.format(u"%Y年%m月%d日 --- ") +
           p.riqi_to.format(u"%Y年%m月%d日") +
           QStringLiteral("   当前库存金额: %1 元").arg(format_amount(p.kucun_jine));
}

void tongji_zongzhang_doc::build_heading()
{
    // Setting the size to three rows drops any body rows left from a previous build; the column
    // count follows the headings list.
    set_size(3, int(headings.size()));
    set_title_rows(0, 2);
    title_row(*this, 0, 30.0, org_name + m_params.xiangmu + QStringLiteral("总账明细"), song(20),
              cell_format::centred);
    title_row(*this, 1, 60.0, tongji_zongzhang_period_line(m_params), song(12), cell_format::left);
    for (int c = 0; c < int(headings.size()); ++c) {
        put(*this, 2, c, headings[c], song(15));
        set_col_width(c, 159.0);
    }
}

void tongji_zongzhang_doc::build_pages(const jgtongji_zongzhang_params& params,
                                       const std::vector<jgtongji_zongzhang>& rows)
{
    m_params = params;
    build_heading();
    std::int64_t page_in = 0, page_out = 0, total_in = 0, total_out = 0;
    int page = 0;
    int on_page = 0;
    // An empty list still counts as one page, which the check at the end closes with zero sums,
    // numbered 1/1.
    const int pages = page_total(int(rows.size()), rows_per_page);
    // Adds the page's sums to the running totals before printing them, so the second closing row
    // shows totals up to and including this page. `last` only switches the wording of the first
    // two rows. The page counters are reset after printing.
    const auto close_page = [&](bool last) {
        ++page;
        fen::add(total_in, page_in);
        fen::add(total_out, page_out);
        const QString in = fen_text(page_in);
        const QString out = fen_text(page_out);
        const QString tin = fen_text(total_in);
        const QString tout = fen_text(total_out);
        closing_row(*this, 26.0,
                    last ? QStringLiteral("  本页小计:收入: %1 ,   支出: %2 ").arg(in, out)
                         : QStringLiteral("  本页小计:收入: %1 元 ,   支出: %2 元").arg(in, out),
                    song(14), cell_format::left, frame::all);
        closing_row(*this, 26.0,
                    last ? QStringLiteral("  合计收入：%1 ￥  ,  合计支出:%2 ￥  ").arg(tin, tout)
                         : QStringLiteral("  合计收入：%1 元  ,  合计支出:%2 元  ").arg(tin, tout),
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
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const jgtongji_zongzhang& r = rows[i];
        const std::int64_t amount = fen::of(r.jine);
        // leixing 0 counts as income, and the same test writes 入库 in column 1; any other value
        // counts as expense.
        std::int64_t& page_sum = r.leixing == 0 ? page_in : page_out;
        fen::add(page_sum, amount);
        append_row(template_row);
        const int row = row_count() - 1;
        set_cell_text(row, 0, r.riqi.format(u"%Y-%m-%d"));
        set_cell_text(row, 1, r.leixing == 0 ? QStringLiteral("入库") : QStringLiteral("出库"));
        set_cell_text(row, 2, fen_text(amount));
        set_cell_text(row, 3, r.beizhu);
        set_row_kinds(row, body_kinds);
        // For example, with 30 records the 29th closes page 1 with false, and the 30th leaves
        // on_page at 1 for the check below.
        if (++on_page == rows_per_page)
            close_page(false);
    }
    // Closes a part-filled last page, or the single empty page when there are no records; a page
    // already closed inside the loop leaves on_page at 0 and is not closed again.
    if (on_page > 0 || rows.empty())
        close_page(true);
}
