/*
 * Builds one triplicate form as a table. Its columns, headings, alignment, total text and copy
 * strip come from one of three sanlian_layout values held as function-local statics.
 * sanlian_dan_doc and sanlian_dan_docs keep references to these statics, which outlive them. build
 * writes a title, an org line and a heading row, then six body rows, padding empties as needed. A
 * total row spans every column but the last. The last column is merged from the heading row down
 * to the total row and holds the strip.
 */
#include "reports/movement_ledgers/pages/sanlian_dan_doc.h"

#include "data/money.h"
#include "reports/movement_ledgers/pages/pad_right.h"
#include "reports/movement_ledgers/pages/ledger_cells.h"
#include "reports/engine/cell_text.h"

namespace {

// Each copy name is preceded by an extra line break and each of its characters by another. This
// puts one character on each line, with a blank line between names.
QString strip_of(const QString& last_copy)
{
    QString s;
    for (const QString& word : {QStringLiteral("第一联存根"), QStringLiteral("第二联记账"),
                                QStringLiteral("第三联") + last_copy}) {
        s += QStringLiteral("\r\n");
        for (const QChar c : word)
            s += QStringLiteral("\r\n") + c;
    }
    return s.mid(2); // "\r\n第..." : one line break before the first character
}

// Per-column export kinds, up to the expiry date. Only the first data_columns entries are applied.
constexpr cell_kind body_kinds[] = {cell_kind::date,   cell_kind::text,   cell_kind::text,
                                    cell_kind::text,   cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::date};

} // namespace

// There are 13 widths against 12 headings, and the last width is the strip. data_columns is 7, so
// columns 7 to 11 (seller through canteen head) stay empty for signatures. Quantity is
// right-aligned here.
const sanlian_layout& caigou_sanlian_layout()
{
    static const sanlian_layout l{
        QStringLiteral("物资采购清单"),
        {70, 58, 90, 40, 60, 50, 80, 50, 50, 50, 50, 50, 20},
        {QStringLiteral("日期"), QStringLiteral("物资类别"), QStringLiteral("物资名称"),
         QStringLiteral("计量\r\n单位"), QStringLiteral("数量"), QStringLiteral("单价"),
         QStringLiteral("金额"), QStringLiteral("出售人"), QStringLiteral("保管员"),
         QStringLiteral("采购人"), QStringLiteral("验收人"), QStringLiteral("食堂\r\n负责人")},
        7,
        cell_format::right,
        QStringLiteral("  合计: %1￥          大写：%2     "),
        strip_of(QStringLiteral("验货人"))};
    return l;
}

// There are 12 widths and 11 headings. data_columns is 7, so the four signature columns stay
// empty. Quantity is centred.
const sanlian_layout& chuku_sanlian_layout()
{
    static const sanlian_layout l{
        QStringLiteral("物资出库清单"),
        {70, 68, 110, 40, 60, 50, 80, 54, 54, 54, 54, 30},
        {QStringLiteral("日期"), QStringLiteral("物资类别"), QStringLiteral("物资名称"),
         QStringLiteral("计量\r\n单位"), QStringLiteral("数量"), QStringLiteral("单价"),
         QStringLiteral("金额"), QStringLiteral("验收人"), QStringLiteral("保管员"),
         QStringLiteral("领料人"), QStringLiteral("食堂\r\n负责人")},
        7,
        cell_format::centred,
        QStringLiteral("  合计: ￥%1          大写：%2     "),
        strip_of(QStringLiteral("领料人"))};
    return l;
}

// data_columns is 8 here, so column 7 is filled with the lot's expiry date (baozhi_riqi).
const sanlian_layout& ruku_sanlian_layout()
{
    static const sanlian_layout l{
        QStringLiteral("物资入库清单"),
        {60, 58, 90, 40, 60, 50, 70, 60, 50, 50, 50, 50, 30},
        {QStringLiteral("日期"), QStringLiteral("物资类别"), QStringLiteral("物资名称"),
         QStringLiteral("计量\r\n单位"), QStringLiteral("数量"), QStringLiteral("单价"),
         QStringLiteral("金额"), QStringLiteral("保质日期"), QStringLiteral("验收人"),
         QStringLiteral("保管员"), QStringLiteral("采购人"), QStringLiteral("食堂\r\n负责人")},
        8,
        cell_format::centred,
        QStringLiteral("  合计: %1￥          大写：%2     "),
        strip_of(QStringLiteral("验货人"))};
    return l;
}

void sanlian_dan_doc::build(const ledger_page& form, const QString& xiangmu, const QString& org)
{
    // cols counts the strip column too, because widths lists it last.
    const int cols = int(m_layout.widths.size());
    set_size(3, cols);
    set_title_rows(0, 2);
    write_merged(*this, 0, 0, cols - 1, xiangmu + m_layout.form_name, hei(18), cell_format::centred,
                 frame::none);
    set_row_height(0, 33.0);
    write_merged(*this, 1, 0, cols - 1,
                 QStringLiteral("   单位:") + org +
                     QStringLiteral("                编号：                 单位：元   "),
                 song(10), cell_format::left, frame::none);
    set_row_height(1, 24.0);
    const report_font f10 = song(10);
    for (int c = 0; c < cols; ++c) {
        // headings cover every column but the strip, so the strip column gets only its width here.
        // A two-line heading is written multi-line without shrinking.
        if (c < m_layout.headings.size()) {
            const bool two_lines = report::two_line_heading(m_layout.headings[c]);
            write_cell(*this, 2, c, m_layout.headings[c], &f10,
                       two_lines ? cell_format::multi_line : cell_format::centred, frame::all,
                       two_lines ? 0 : 1);
        }
        set_col_width(c, m_layout.widths[std::size_t(c)]);
    }
    set_row_height(2, 35.0);

    for (const movement_line& l : form.lines) {
        const int r = add_row(*this, 26.0);
        const QString values[] = {day_text(l.date),
                                  l.type,
                                  l.name,
                                  l.danwei,
                                  format_amount_trimmed(l.quantity),
                                  format_amount(l.unit_price),
                                  fen_text(l.amount_fen),
                                  day_text(l.baozhi_riqi)};
        // Only the first data_columns values are written. With 7, the expiry value is computed but
        // not used.
        for (int c = 0; c < m_layout.data_columns; ++c) {
            const int format = c == 4             ? m_layout.quantity_format
                               : c == 5 || c == 6 ? cell_format::right
                                                  : cell_format::centred;
            write_cell(*this, r, c, values[c], &f10, format);
        }
        set_row_kinds(r, std::span(body_kinds).first(std::size_t(m_layout.data_columns)));
        // The form shows two decimals; the export writes the figures as stored under them.
        set_exact_number(r, 4, l.quantity);
        set_exact_number(r, 5, l.unit_price);
    }
    // Pads the form to six body rows. Forms from triplicate_forms hold at most six records.
    for (std::size_t n = form.lines.size(); n < std::size_t(rows_per_form); ++n)
        add_row(*this, 26.0);

    // page_fen is the form's total, written in figures and capitals; the capitals are padded to 20
    // characters.
    const int total = add_row(*this, 26.0);
    write_merged(
        *this, total, 0, cols - 2,
        m_layout.total.arg(fen_text(form.page_fen), pad_right(fen_capitals(form.page_fen), 20)),
        f10, cell_format::left, frame::all);
    // The merge comes before the write, so the strip text fills the whole merged range from
    // heading to total. It is written in kai(8), multi-line, with no shrinking.
    merge_range(2, cols - 1, total, cols - 1);
    const report_font strip_font = kai(8);
    write_cell(*this, 2, cols - 1, m_layout.strip, &strip_font, cell_format::multi_line, frame::all,
               0);
}
