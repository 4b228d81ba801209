/*
 * Builds the printable page model of the purchase, stock-in and stock-out ledgers in a qzv_table.
 * Three static taizhang_layout values hold what differs between the ledgers: the title word,
 * column widths, last heading and footer wordings. taizhang_doc keeps one of them by address.
 * build writes the three-row header through build_header, then for each ledger page adds its
 * lines, empty filler lines up to rows_per_page, and the four footer rows from append_footer. The
 * progress is asked before each page and once at the end, and a stop leaves the rows written so
 * far in place.
 */
#include "reports/movement_ledgers/pages/taizhang_doc.h"

#include "data/money.h"
#include "reports/movement_ledgers/pages/pad_right.h"
#include "reports/movement_ledgers/pages/ledger_cells.h"
#include "reports/engine/cell_text.h"

#include <QStringList>

#include <algorithm>

namespace {

// Height of every body, filler and footer row except the page-number row, which uses 15.
constexpr double line_height = 33.0;

// Headings of columns 0 to 7 in order. Column 8 takes the layout's last_heading, so this list must
// stay one shorter than column_count. The unit heading carries a line break.
const QStringList& headings()
{
    static const QStringList h = {QStringLiteral("日期"),         QStringLiteral("物资名称"),
                                  QStringLiteral("计量\r\n单位"), QStringLiteral("规格"),
                                  QStringLiteral("数量"),         QStringLiteral("单价"),
                                  QStringLiteral("金额"),         QStringLiteral("供货商")};
    return h;
}

// Cell kinds for the first seven columns: the date, then name, unit and specification as text,
// then quantity, unit price and amount as numbers. The supplier and note columns are not listed.
constexpr cell_kind body_kinds[] = {cell_kind::date,   cell_kind::text,   cell_kind::text,
                                    cell_kind::text,   cell_kind::number, cell_kind::number,
                                    cell_kind::number};

} // namespace

const taizhang_layout& caigou_taizhang_layout()
{
    // The nine widths add up to 715. The stock-in layout has the same total, with a name column 40
    // narrower and a supplier column 40 wider.
    static const taizhang_layout l{QStringLiteral("采购台账"),
                                   {80, 185, 40, 40, 60, 60, 80, 110, 60},
                                   QStringLiteral("备注"),
                                   QStringLiteral("  本页小计:￥%1   当日合计:￥%2"),
                                   QStringLiteral("  本页小计:￥%1    当日合计:￥%2"),
                                   QStringLiteral("  合计金额大写：%1     ￥%2  ")};
    return l;
}

const taizhang_layout& ruku_taizhang_layout()
{
    static const taizhang_layout l{QStringLiteral("入库台账"),
                                   {80, 145, 40, 40, 60, 60, 80, 150, 60},
                                   QStringLiteral("备注"),
                                   QStringLiteral("  本页小计:￥%1    当日合计:￥%2"),
                                   QStringLiteral("  本页小计:￥%1    当日合计:￥%2"),
                                   QStringLiteral("  合计金额大写：%1     ￥%2  ")};
    return l;
}

const taizhang_layout& chuku_taizhang_layout()
{
    // Same widths as the purchase ledger. Only the title word, the last heading and the spacing of
    // the footer wordings differ.
    static const taizhang_layout l{QStringLiteral("出库台账"),
                                   {80, 185, 40, 40, 60, 60, 80, 110, 60},
                                   QStringLiteral("出库项目"),
                                   QStringLiteral("  本页小计:￥%1     当日合计:￥%2"),
                                   QStringLiteral("  本页小计:￥%1     当日合计:￥%2"),
                                   QStringLiteral("  合计金额大写：%1    ￥%2  ")};
    return l;
}

// The layout is kept by address, so it must outlive the document. The three layout functions
// return function-level statics, which do.
taizhang_doc::taizhang_doc(const taizhang_layout& layout)
    : m_layout(&layout)
{
}

void taizhang_doc::build_header(const QString& org, const QString& xiangmu)
{
    // Three rows: the merged title, the number-and-unit line and the headings. Rows 0 to 2 are
    // handed to set_title_rows as the title block.
    set_size(3, column_count);
    set_title_rows(0, 2);
    write_merged(*this, 0, 0, column_count - 1, org + xiangmu + m_layout->title_word, hei(18),
                 cell_format::centred, frame::none);
    set_row_height(0, 33.0);
    write_merged(*this, 1, 0, column_count - 1,
                 QStringLiteral("编号：                 单位：元   "), song(10), cell_format::right,
                 frame::none);
    set_row_height(1, 24.0);
    const report_font f = song(10);
    for (int c = 0; c < column_count; ++c) {
        // Columns 0–7 read the fixed headings and column 8 reads the layout's heading. For
        // example, the stock-out ledger heads its last column with its project wording instead of
        // the note heading.
        const QString text = c < headings().size() ? headings()[c] : m_layout->last_heading;
        const bool two_lines = report::two_line_heading(text);
        write_cell(*this, 2, c, text, &f,
                   two_lines ? cell_format::multi_line : cell_format::centred, frame::all,
                   two_lines ? 0 : 1);
        // Widths are set inside the heading loop, so each of the nine layout widths lands on its
        // column by index.
        set_col_width(c, m_layout->widths[std::size_t(c)]);
    }
    set_row_height(2, 35.0);
}

void taizhang_doc::append_footer(const ledger_page& page)
{
    const report_font f14 = song(14);
    // The closing wording belongs to the footer that ends the ledger after its filler lines; a
    // last page that filled up was closed like any full page.
    const bool closing = page.last && int(page.lines.size()) < rows_per_page;
    // For example, a last page with 10 lines gets last_subtotal. A last page with exactly 24 lines
    // gets subtotal, like every page before it.
    const QString& subtotal = closing ? m_layout->last_subtotal : m_layout->subtotal;
    // Four footer rows, to match footer_rows. They are the page and day subtotals framed on all
    // sides, the running total framed on top only, the signature line, and a 15-high page number.
    write_merged(*this, add_row(*this, line_height), 0, column_count - 1,
                 subtotal.arg(fen_text(page.page_fen), fen_text(page.day_fen)), f14,
                 cell_format::left, frame::all);
    write_merged(*this, add_row(*this, line_height), 0, column_count - 1,
                 m_layout->total.arg(pad_right(fen_capitals(page.running_fen), 20),
                                    fen_text(page.running_fen)),
                 f14, cell_format::left, frame::top_only);
    write_merged(
        *this, add_row(*this, line_height), 0, column_count - 1,
        QStringLiteral("  操作人：          验收人：           保管人：          负责人："), f14,
        cell_format::left, frame::none);
    write_merged(*this, add_row(*this, 15.0), 0, column_count - 1, QString::number(page.number),
                 song(12), cell_format::centred, frame::none);
}

bool taizhang_doc::build(const paged_report& report, const QString& org, work_progress* progress)
{
    // build_header calls set_size(3, column_count), so it must run before any add_row appends page
    // rows.
    build_header(org, report.params.xiangmu);
    const report_font f14 = song(14);
    const int pages = int(report.pages.size());
    int rows = 0;
    // Rows to reserve: each page takes at least 24 body rows plus 4 footer rows. Pages of 30 and 5
    // lines give (30 + 4) + (24 + 4) = 62.
    for (const ledger_page& page : report.pages)
        rows += std::max(int(page.lines.size()), rows_per_page) + footer_rows;
    reserve_rows(rows);
    for (int done = 0; done < pages; ++done) {
        // Asked before each page with the number of pages done so far. On false, build returns at
        // once with the model half built.
        if (!advance(progress, done, pages))
            return false;
        const ledger_page& page = report.pages[std::size_t(done)];
        for (const movement_line& l : page.lines) {
            const int r = add_row(*this, line_height);
            // Values in column order, which must match the headings, the widths and body_kinds.
            const QString values[column_count] = {day_text(l.date),
                                                  l.name,
                                                  l.danwei,
                                                  l.guige,
                                                  format_amount_trimmed(l.quantity),
                                                  format_amount(l.unit_price),
                                                  fen_text(l.amount_fen),
                                                  l.gonghuoshang,
                                                  l.note};
            for (int c = 0; c < column_count; ++c)
                write_cell(*this, r, c, values[c], &f14,
                           c == 5 || c == 6 ? cell_format::right : cell_format::centred);
            set_row_kinds(r, body_kinds);
            // The page shows two decimals; the export writes the figures as stored under them.
            set_exact_number(r, 4, l.quantity);
            set_exact_number(r, 5, l.unit_price);
        }
        // Filler rows bring a short page up to 24 lines, so the footer falls at the same row on
        // every page. A page longer than 24 gets none, because the loop starts past the limit.
        for (std::size_t n = page.lines.size(); n < std::size_t(rows_per_page); ++n)
            add_row(*this, line_height);
        append_footer(page);
    }
    // A final report of pages out of pages. Its answer is build's result, so a stop at this point
    // still returns false.
    return advance(progress, pages, pages);
}
