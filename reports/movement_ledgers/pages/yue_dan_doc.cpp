/*
 * Builds the monthly stock-in or stock-out form of one material category in a qzv_table. The two
 * static yue_dan_layout values carry the form name, last heading, total wording and the two
 * signature lines, and yue_dan_doc keeps one of them by reference. build writes a three-row header
 * with the period and category. Then, for each page, it writes the lines, filler up to
 * rows_per_page and four footer rows that end with a number/count page label. Unlike the ledger
 * model, it takes no progress and cannot stop half way.
 */
#include "reports/movement_ledgers/pages/yue_dan_doc.h"

#include "data/moment.h"
#include "data/money.h"
#include "reports/movement_ledgers/pages/pad_right.h"
#include "reports/movement_ledgers/pages/ledger_cells.h"

namespace {

// Height of the body, filler and first three footer rows. The page label row uses 15.
constexpr double line_height = 33.0;

// A one-day period prints a single date. Any other period prints both ends joined by a dash. Both
// forms end with the category.
QString date_line(const jgreport_params& p, const QString& type)
{
    const day_parts a = parts_of(p.date_from);
    if (moment::same(p.date_from, p.date_to))
        return QStringLiteral(" 日期:%1年%2月%3日    物资类别：%4")
            .arg(a.year)
            .arg(a.month)
            .arg(a.day)
            .arg(type);
    const day_parts b = parts_of(p.date_to);
    return QStringLiteral(" 日期:%1年%2月%3日─%4年%5月%6日    物资类别：%7")
        .arg(a.year)
        .arg(a.month)
        .arg(a.day)
        .arg(b.year)
        .arg(b.month)
        .arg(b.day)
        .arg(type);
}

// Kinds for columns 0 to 5. The last column, note or project, has none. The number kinds at
// columns 3 and 4 are unit price then quantity, in this form's order.
constexpr cell_kind body_kinds[] = {cell_kind::date,   cell_kind::text,   cell_kind::text,
                                    cell_kind::number, cell_kind::number, cell_kind::number};

} // namespace

const yue_dan_layout& yue_ruku_dan_layout()
{
    // The two signature lines differ only in spacing. The second is used on a closing page that
    // did not fill up.
    static const yue_dan_layout l{
        QStringLiteral("物资月入库单"), QStringLiteral("备注"),
        QStringLiteral("  合计金额大写：%1    ￥%2 "),
        QStringLiteral("  采购人：        验收人：         保管人：        食堂负责人："),
        QStringLiteral("  采购人：        验收人：         保管人：        食堂负责人：")};
    return l;
}

const yue_dan_layout& yue_chuku_dan_layout()
{
    static const yue_dan_layout l{
        QStringLiteral("物资月出库单"), QStringLiteral("出库项目"),
        QStringLiteral("  合计金额大写：%1    ￥%2  "),
        QStringLiteral("  领料人：            保管人：        食堂责人："),
        QStringLiteral("  领料人：             保管人：        食堂责人：")};
    return l;
}

void yue_dan_doc::build(const jgreport_params& params, const category_pages& category,
                        const QString& org)
{
    // set_size leaves three rows for the header. Every page row after them comes from add_row, so
    // the header must be written first.
    set_size(3, column_count);
    set_title_rows(0, 2);
    write_merged(*this, 0, 0, column_count - 1, org + params.xiangmu + m_layout.form_name, hei(18),
                 cell_format::centred, frame::none);
    set_row_height(0, 33.0);
    const report_font a = song(14);
    write_merged(*this, 1, 0, column_count - 1, date_line(params, category.type), a,
                 cell_format::left, frame::none);
    set_row_height(1, 24.0);
    // Unit price comes before quantity here, the reverse of the ledger columns. So the
    // exact-number columns below are 3 and 4, in that order.
    const QString heads[column_count] = {QStringLiteral("日期"),     QStringLiteral("物资名称"),
                                         QStringLiteral("计量单位"), QStringLiteral("单价"),
                                         QStringLiteral("数量"),     QStringLiteral("金额"),
                                         m_layout.last_heading};
    // The seven widths add up to 654.
    const double widths[column_count] = {90, 100, 77, 67, 90, 100, 130};
    for (int c = 0; c < column_count; ++c) {
        write_cell(*this, 2, c, heads[c], &a);
        set_col_width(c, widths[c]);
    }

    // Counted once, so every page label shows the same total.
    const int page_total = int(category.pages.size());
    for (const ledger_page& page : category.pages) {
        for (const movement_line& l : page.lines) {
            const int r = add_row(*this, line_height);
            const QString values[column_count] = {day_text(l.date),
                                                  l.name,
                                                  l.danwei,
                                                  format_amount(l.unit_price),
                                                  format_amount_trimmed(l.quantity),
                                                  fen_text(l.amount_fen),
                                                  l.note};
            // Every cell, the headings included, uses the 14-point font and write_cell's default
            // format.
            for (int c = 0; c < column_count; ++c)
                write_cell(*this, r, c, values[c], &a);
            set_row_kinds(r, body_kinds);
            // The form shows two decimals; the export writes the figures as stored under them.
            set_exact_number(r, 3, l.unit_price);
            set_exact_number(r, 4, l.quantity);
        }
        // Filler keeps the footer at the same row of each form page. Pages over 24 lines get none.
        for (std::size_t n = page.lines.size(); n < std::size_t(rows_per_page); ++n)
            add_row(*this, line_height);
        // Only the page subtotal is shown. This form has no day total.
        write_merged(*this, add_row(*this, line_height), 0, column_count - 1,
                     QStringLiteral("  本页小计:￥%1").arg(fen_text(page.page_fen)), a,
                     cell_format::left, frame::all);
        write_merged(*this, add_row(*this, line_height), 0, column_count - 1,
                     m_layout.total.arg(pad_right(fen_capitals(page.running_fen), 20),
                                        fen_text(page.running_fen)),
                     a, cell_format::left, frame::top_only);
        // Same test as the ledger footer: a last page of 10 lines gets last_signature, while a
        // last page of exactly 24 lines gets the ordinary signature.
        write_merged(*this, add_row(*this, line_height), 0, column_count - 1,
                     page.last && int(page.lines.size()) < rows_per_page ? m_layout.last_signature
                                                                         : m_layout.signature,
                     a, cell_format::left, frame::none);
        // For example, page 2 of 5 reads 2/5.
        write_merged(*this, add_row(*this, 15.0), 0, column_count - 1,
                     QStringLiteral("%1/%2").arg(page.number).arg(page_total), song(12),
                     cell_format::centred, frame::none);
    }
}
