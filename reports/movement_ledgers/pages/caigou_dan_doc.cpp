/*
 * Builds the purchase list page model on a qzv_table. build_header lays out three rows: the title,
 * the org and period line, and the column headings. build calls it, then writes each computed page
 * as its lines, empty rows up to ten, a subtotal row, a running total row in capitals and figures,
 * a signature row and a "page/pages" row. The sixth column holds each line's date only when the
 * period covers more than one day. For a single day that column is headed 备注 and left empty.
 */
#include "reports/movement_ledgers/pages/caigou_dan_doc.h"

#include "data/moment.h"
#include "data/money.h"
#include "reports/movement_ledgers/pages/pad_right.h"
#include "reports/movement_ledgers/pages/ledger_cells.h"

namespace {

// Height of every body, padding and footer row except the thin page-number row.
constexpr double line_height = 26.0;

// Decides both the form of the period line and whether the sixth column carries dates.
bool single_day(const caigou_dan_params& p)
{
    return moment::same(p.date_from, p.date_to);
}

// The org is padded to 10 characters so that the unit text keeps its place when the org name is
// short. A date without parts prints -1 for each field, because parts_of returns day_parts'
// defaults.
QString period_line(const caigou_dan_params& p)
{
    const day_parts a = parts_of(p.date_from);
    const QString org = pad_right(p.org, 10);
    if (single_day(p))
        return QStringLiteral("  单位：%1  %2 年 %3 月 %4 日             单位：%5")
            .arg(org)
            .arg(a.year)
            .arg(a.month)
            .arg(a.day)
            .arg(p.unit);
    const day_parts b = parts_of(p.date_to);
    return QStringLiteral("  单位：%1  %2年%3月%4日─%5年%6月%7日   单位：%8")
        .arg(org)
        .arg(a.year)
        .arg(a.month)
        .arg(a.day)
        .arg(b.year)
        .arg(b.month)
        .arg(b.day)
        .arg(p.unit);
}

// Export kinds of the six body columns. The sixth is a date even when a single-day list leaves it
// empty.
constexpr cell_kind body_kinds[] = {cell_kind::text,   cell_kind::text,   cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::date};

} // namespace

// Rows 0 to 2 are the title, the period line and the headings, and set_title_rows marks all three
// as title rows.
void caigou_dan_doc::build_header(const caigou_dan_params& params)
{
    set_size(3, column_count);
    set_title_rows(0, 2);
    write_merged(*this, 0, 0, column_count - 1, params.xiangmu + QStringLiteral("采购单"), hei(18),
                 cell_format::centred, frame::none);
    set_row_height(0, 33.0);
    write_merged(*this, 1, 0, column_count - 1, period_line(params), song(14), cell_format::left,
                 frame::none);
    set_row_height(1, 24.0);
    const QString heads[column_count] = {
        QStringLiteral("物资名称"),
        QStringLiteral("单位"),
        QStringLiteral("数量"),
        QStringLiteral("单价"),
        QStringLiteral("金额"),
        single_day(params) ? QStringLiteral("备注") : QStringLiteral("日期")};
    const report_font f = song(14);
    // The name column is widened to 130; the others stay at 100.
    for (int c = 0; c < column_count; ++c) {
        write_cell(*this, 2, c, heads[c], &f);
        set_col_width(c, c == 0 ? 130.0 : 100.0);
    }
    set_row_height(2, 30.0);
}

// Body rows are appended after the three header rows, because add_row always adds at the end of
// the table.
void caigou_dan_doc::build(const caigou_dan_params& params, const std::vector<ledger_page>& pages)
{
    build_header(params);
    const bool period = !single_day(params);
    const report_font f14 = song(14);
    for (const ledger_page& page : pages) {
        for (const movement_line& l : page.lines) {
            const int r = add_row(*this, line_height);
            write_cell(*this, r, 0, l.name, &f14);
            write_cell(*this, r, 1, l.danwei, nullptr); // the unit keeps the default 12 points
            write_cell(*this, r, 2, format_amount_trimmed(l.quantity), &f14);
            write_cell(*this, r, 3, format_amount(l.unit_price), &f14, cell_format::right);
            write_cell(*this, r, 4, fen_text(l.amount_fen), &f14, cell_format::right);
            if (period)
                write_cell(*this, r, 5, day_text(l.date), &f14);
            // Tags the row's columns with the kinds in body_kinds.
            set_row_kinds(r, body_kinds);
            // The page shows two decimals; the export writes the figures as stored under them.
            set_exact_number(r, 2, l.quantity);
            set_exact_number(r, 3, l.unit_price);
        }
        // Pads each page to ten rows so the footer keeps one position on every page. For example,
        // 7 lines get 3 empty rows. A page of ten or more gets none.
        for (std::size_t n = page.lines.size(); n < std::size_t(rows_per_page); ++n)
            add_row(*this, line_height);
        // page_fen is the page's own subtotal; it is framed on all sides.
        write_merged(*this, add_row(*this, line_height), 0, column_count - 1,
                     QStringLiteral("  本页小计:￥%1").arg(fen_text(page.page_fen)), f14,
                     cell_format::left, frame::all);
        // running_fen carries across pages. The capitals are padded to 20 characters so the
        // figures after them line up.
        write_merged(
            *this, add_row(*this, line_height), 0, column_count - 1,
            QStringLiteral("  合计金额大写：%1    ￥%2  ")
                .arg(pad_right(fen_capitals(page.running_fen), 20), fen_text(page.running_fen)),
            f14, cell_format::left, frame::top_only);
        write_merged(
            *this, add_row(*this, line_height), 0, column_count - 1,
            QStringLiteral("  采购人：        验收人：         供货人：        总务负责人："), f14,
            cell_format::left, frame::none);
        // The page number over the count of pages, e.g. "2/5", in a 15-high row.
        write_merged(*this, add_row(*this, 15.0), 0, column_count - 1,
                     QStringLiteral("%1/%2").arg(page.number).arg(pages.size()), song(12),
                     cell_format::centred, frame::none);
    }
}
