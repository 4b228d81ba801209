/*
 * Builds the daily usage ledger page model. build_header writes the title row and the heading row,
 * and marks only the heading row as a title row. build then writes one row per stock-out line, a
 * total row, and footer lines whose set depends on buzhu_qiyong: the diners and the due/remainder
 * figures appear only when it is nonzero.
 */
#include "reports/movement_ledgers/pages/meiri_taizhang_doc.h"

#include "data/money.h"
#include "reports/movement_ledgers/pages/ledger_cells.h"

namespace {

constexpr double line_height = 30.0;

// Export kinds of the body columns, also applied to the total row.
constexpr cell_kind body_kinds[] = {cell_kind::date,   cell_kind::text,   cell_kind::number,
                                    cell_kind::text,   cell_kind::text,   cell_kind::number,
                                    cell_kind::number};

} // namespace

void meiri_taizhang_doc::build_header(const QString& org, const QString& xiangmu)
{
    set_size(2, column_count);
    // Only row 1, the headings, is marked as a title row.
    set_title_rows(1, 1);
    write_merged(*this, 0, 0, column_count - 1, org + xiangmu + QStringLiteral("日使用台账"),
                 song(20), cell_format::centred, frame::none);
    set_row_height(0, 60.0);
    const QString heads[column_count] = {QStringLiteral("时间"), QStringLiteral("物资名称"),
                                         QStringLiteral("数量"), QStringLiteral("单位"),
                                         QStringLiteral("规格"), QStringLiteral("单价"),
                                         QStringLiteral("总价"), QStringLiteral("备注")};
    const double widths[column_count] = {72, 150, 80, 70, 70, 80, 80, 80};
    const report_font f = song(15);
    for (int c = 0; c < column_count; ++c) {
        write_cell(*this, 1, c, heads[c], &f);
        set_col_width(c, widths[c]);
    }
}

// Lines are written in the order daily_ledger holds them. This order is not sorted here.
void meiri_taizhang_doc::build(const daily_ledger& d, const QString& org)
{
    build_header(org, d.day.xiangmu);
    for (const movement_line& l : d.lines) {
        const int r = add_row(*this, line_height);
        const QString values[column_count] = {day_text(l.date),
                                              l.name,
                                              format_amount_trimmed(l.quantity),
                                              l.danwei,
                                              l.guige,
                                              format_amount(l.unit_price),
                                              fen_text(l.amount_fen),
                                              l.note};
        // Unit price and total, columns 5 and 6, are right-aligned; the rest are centred. All body
        // cells keep the range's default font.
        for (int c = 0; c < column_count; ++c)
            write_cell(*this, r, c, values[c], nullptr,
                       c == 5 || c == 6 ? cell_format::right : cell_format::centred);
        set_row_kinds(r, body_kinds);
        // The page shows two decimals; the export writes the figures as stored under them.
        set_exact_number(r, 2, l.quantity);
        set_exact_number(r, 5, l.unit_price);
    }
    // The total row writes only text: "合计" in column 0 and the day's spending under the total
    // column.
    const int total = add_row(*this, line_height);
    set_cell_text(total, 0, QStringLiteral("合计"));
    set_cell_text(total, 6, fen_text(d.spending_fen));
    set_row_kinds(total, body_kinds);

    // A default-constructed report_font leaves the range's font as it is.
    const report_font plain; // the range's default font
    // Each footer line is a new row merged across all eight columns and left-aligned.
    auto line = [&](const QString& text, frame borders) {
        write_merged(*this, add_row(*this, line_height), 0, column_count - 1, text, plain,
                     cell_format::left, borders);
    };
    const bool qiyong = d.day.buzhu_qiyong != 0;
    if (qiyong)
        line(QStringLiteral("  应用餐 %1 人       实际用餐  %2 人。")
                 .arg(d.day.yinggai_renshu)
                 .arg(d.day.shiji_renshu),
             frame::top_only);
    // The menu line takes the top rule when no diners line precedes it. This way exactly one rule
    // separates the total row from the footer.
    line(QStringLiteral("  食谱：%1").arg(d.day.shipu), qiyong ? frame::none : frame::top_only);
    // The remark line is skipped when the remark is empty.
    if (!d.day.beizhu.isEmpty())
        line(QStringLiteral("  备注：%1").arg(d.day.beizhu), frame::none);
    // With buzhu_qiyong set, the line shows due, spent and remainder; otherwise it shows only the
    // spending.
    if (qiyong)
        line(QStringLiteral("  应支付 %1 元  、   实际支付 %2 元   、   余 %3 元。")
                 .arg(fen_text(d.due_fen), fen_text(d.spending_fen), fen_text(d.remainder_fen)),
             frame::none);
    else
        line(QStringLiteral("  实际支付 %1 元。").arg(fen_text(d.spending_fen)), frame::none);
    line(QStringLiteral("  出货人：            食堂管理人员：                分管领导:"),
         frame::none);
}
