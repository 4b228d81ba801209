/*
 * Lays out and fills the shared ledger form in a qzv_table. build sizes the 29 by 43 grid and
 * gives every cell a kai font and a default style: borderless in the heading rows, boxed from
 * first_data_row down. It then places the heading ranges and the three rows of digit labels, and
 * each range replaces the font and style of its top-left cell. The write helpers and heading
 * writers fill a form already built: digits, right alignment, quantities and prices with their
 * exact values for the export, row kinds, the material line and the page numbers.
 */
#include "reports/accounts/detail_ledgers/pages/ledger_form.h"

#include "data/money.h"

#include "reports/engine/qzv_table.h"

#include <QStringList>

namespace ledger_form {

namespace {

// Every cell written here uses this face; only the size differs from range to range.
const QString kai = QStringLiteral("楷体_GB2312");

// Bit flags combined with |; all is the union of the four sides.
enum sides : unsigned { none = 0, left = 1, top = 2, right = 4, bottom = 8, all = 15 };

// Each side is visible exactly when its bit is set; for example left | right (5) shows only the
// two vertical sides.
jgqzv_table_style style_of(unsigned borders, int format, int shrink)
{
    jgqzv_table_style s;
    s.left.visible = (borders & left) ? 1 : 0;
    s.top.visible = (borders & top) ? 1 : 0;
    s.right.visible = (borders & right) ? 1 : 0;
    s.bottom.visible = (borders & bottom) ? 1 : 0;
    s.format = format;
    s.shrink_to_fit = shrink;
    return s;
}

// One range of the form: merged when it spans more than a cell, with its text and look.
struct form_range {
    // Inclusive corners: {0, 2, 0, 42} runs from column 2 through the last column, 42.
    int row1, col1, row2, col2;
    QString text;
    int size; // tenths of a point
    unsigned borders;
    int format;
    int shrink;
};

// A range is merged only when it covers more than one cell; text, font and style are then set on
// the top-left cell alone.
void place(qzv_table& page, const form_range& r)
{
    if (r.row1 != r.row2 || r.col1 != r.col2)
        page.merge_range(r.row1, r.col1, r.row2, r.col2);
    page.set_cell_text(r.row1, r.col1, r.text);
    page.set_cell_font(r.row1, r.col1, report_font::from_points(kai, r.size));
    page.set_cell_style(r.row1, r.col1, style_of(r.borders, r.format, r.shrink));
}

// The labels are separated by fixed runs of spaces; write_mingxizhang_heading later overwrites
// cell (5, 2) with the labels followed by the material's values.
QString material_line_template()
{
    return QStringLiteral("品名") + QString(35, u' ') + QStringLiteral("类别") + QString(23, u' ') +
           QStringLiteral("存放地点") + QString(29, u' ') + QStringLiteral("规格") +
           QString(31, u' ') + QStringLiteral("计量单位") + QString(26, u' ') +
           QStringLiteral("编号") + QString(20, u' ');
}

// 51 lines: the words 财会主管, 复核 and 记帐 spread down the binding strip.
QString signature_words()
{
    QStringList lines;
    const auto blank = [&lines](int n) {
        for (int i = 0; i < n; ++i)
            lines << QString();
    };
    // 17 + 4 + 13 + 2 + 13 + 2 lines; the \r\n separators match the other multi-line texts of the
    // form.
    blank(17);
    lines << QStringLiteral("财") << QStringLiteral("会") << QStringLiteral("主") << QStringLiteral("管");
    blank(13);
    lines << QStringLiteral("复") << QStringLiteral("核");
    blank(13);
    lines << QStringLiteral("记") << QStringLiteral("帐");
    return lines.join(QStringLiteral("\r\n"));
}

// The widths sum to 714. Columns 12 to 19, 23 to 30 and 34 to 41 are the three blocks of eight
// 10-pixel digit cells.
constexpr double widths[columns] = {20, 2,  11, 12, 22, 42, 118, 23, 2,  26, 26, 2,  10, 10, 10,
                                    10, 10, 10, 10, 10, 1,  44,  27, 10, 10, 10, 10, 10, 10, 10,
                                    10, 2,  44, 25, 10, 10, 10,  10, 10, 10, 10, 10, 25};

// Ten heading rows totalling 135, then 19 data rows of 18 (342), for 477 in all.
double height_of(int row)
{
    static constexpr double heading[10] = {30, 3, 13, 13, 13, 13, 8, 13, 19, 10};
    return row < 10 ? heading[row] : 18;
}

} // namespace

void build(qzv_table& page, const QString& org_name, const QString& column6_heading)
{
    // The size is set first so that every index used below is inside the grid.
    page.set_size(grid_rows, columns);
    for (int c = 0; c < columns; ++c)
        page.set_col_width(c, widths[c]);
    for (int r = 0; r < grid_rows; ++r) {
        page.set_row_height(r, height_of(r));
        for (int c = 0; c < columns; ++c) {
            page.set_cell_font(r, c, report_font::from_points(kai, 50));
            // Every cell starts at 50 tenths (5 points) with format 37 and shrinking; the heading
            // ranges below override only the cells they place.
            page.set_cell_style(r, c, style_of(r < first_data_row ? none : all, 37, 1));
        }
    }

    const QString digits[8] = {QStringLiteral("十"), QStringLiteral("万"), QStringLiteral("千"),
                               QStringLiteral("百"), QStringLiteral("十"), QStringLiteral("元"),
                               QStringLiteral("角"), QStringLiteral("分")};
    // Sizes are in tenths of a point, so the title's 180 is 18 points. Rows 7 to 9 hold the column
    // headings, and the binding strip runs down columns 0 and 1 from row 0 or 2 to 28.
    const form_range heading[] = {
        {0, 2, 0, 42, org_name + QStringLiteral("进销存明细帐"), 180, none, 37, 1},
        {1, 10, 1, 23, {}, 50, top, 37, 1},
        {2, 10, 2, 23, {}, 50, top, 37, 1},
        {2, 34, 2, 37, QStringLiteral("分页码"), 50, all, 37, 1},
        {2, 38, 2, 41, QStringLiteral("总页码"), 50, all, 37, 1},
        {2, 42, 3, 42, {}, 50, left, 37, 1},
        {3, 2, 3, 6, QStringLiteral("明细科目"), 50, none, 36, 1},
        {3, 34, 3, 37, {}, 50, all, 37, 1},
        {3, 38, 3, 41, {}, 50, all, 37, 1},
        {4, 34, 4, 41, {}, 50, top, 37, 1},
        {5, 2, 5, 42, material_line_template(), 50, none, 36, 1},
        {6, 2, 6, 42, QString(86, u'～'), 60, none, 36, 0},
        {0, 1, 28, 1, {}, 50, left | right, 4, 0},
        {2, 0, 28, 0, signature_words(), 50, none, 4, 0},
        {7, 2, 7, 3, QStringLiteral("年"), 50, all, 36, 0},
        {8, 2, 9, 2, QStringLiteral("月"), 50, all, 37, 0},
        {8, 3, 9, 3, QStringLiteral("日"), 50, all, 37, 0},
        {7, 4, 9, 4, QStringLiteral("\r\n\r\n凭证\r\n\r\n编号"), 50, all, 5, 0},
        {7, 5, 9, 5, QStringLiteral("供货人姓名"), 50, all, 37, 0},
        {7, 6, 9, 6, column6_heading, 50, all, 37, 0},
        {7, 7, 9, 7, QStringLiteral("\r\n\r\n索证\r\n\r\n（√）"), 50, all, 5, 0},
        {7, 8, 9, 8, {}, 50, all, 37, 0},
        {7, 9, 7, 19, QStringLiteral("（收入）借方"), 50, all, 37, 0},
        {8, 9, 9, 9, QStringLiteral("数量"), 50, all, 37, 0},
        {8, 10, 9, 10, QStringLiteral("单价"), 50, all, 37, 0},
        {8, 11, 9, 11, {}, 50, all, 37, 0},
        {8, 12, 8, 19, QStringLiteral("金额"), 50, all, 37, 0},
        {7, 20, 9, 20, {}, 50, all, 37, 0},
        {7, 21, 9, 21, QStringLiteral("\r\n\r\n保管员\r\n\r\n签  字"), 50, all, 5, 0},
        {7, 22, 7, 30, QStringLiteral("（发出）贷方"), 50, all, 37, 0},
        {8, 22, 9, 22, QStringLiteral("数量"), 50, all, 37, 0},
        {8, 23, 8, 30, QStringLiteral("金额"), 50, all, 37, 0},
        {7, 31, 9, 31, {}, 50, all, 37, 0},
        {7, 32, 9, 32, QStringLiteral("\r\n\r\n领料人\r\n\r\n签  字"), 50, all, 5, 0},
        {7, 33, 7, 41, QStringLiteral("余       额"), 50, all, 37, 0},
        {8, 33, 9, 33, QStringLiteral("数量"), 50, all, 37, 0},
        {8, 34, 8, 41, QStringLiteral("金额"), 50, all, 37, 0},
        {7, 42, 9, 42, QStringLiteral("\r\n\r\n核对\r\n号\r\n（√）"), 50, all, 5, 0},
    };
    for (const form_range& r : heading)
        place(page, r);
    // Row 9 gets the eight place labels under each of the debit, credit and balance amount blocks.
    for (int first : {debit_digits, credit_digits, balance_digits})
        for (int i = 0; i < 8; ++i)
            place(page, {9, first + i, 9, first + i, digits[i], 50, all, 37, 0});
}

// cells[i] goes to first_column + i, so cells[7] lands under 分 when first_column is a block's
// start.
void write_digits(qzv_table& page, int row, int first_column, const std::array<QString, 8>& cells)
{
    for (int i = 0; i < 8; ++i)
        page.set_cell_text(row, first_column + i, cells[std::size_t(i)]);
}

void align_right(qzv_table& page, int row, int column)
{
    // The style is read back so the borders set by build are kept; only the format and shrink
    // change.
    jgqzv_table_style style = page.get_cell_style(row, column);
    style.format = 38;
    style.shrink_to_fit = 1;
    page.set_cell_style(row, column, style);
}

void write_quantity(qzv_table& page, int row, int column, double quantity)
{
    // The shown text may be rounded, so the exact value is stored separately for the export.
    page.set_cell_text(row, column, format_amount_trimmed(quantity));
    page.set_exact_number(row, column, quantity);
}

void write_price(qzv_table& page, int row, double price)
{
    page.set_cell_text(row, unit_price, format_amount(price));
    page.set_exact_number(row, unit_price, price);
}

void mark_figures(qzv_table& page, int row)
{
    // Built once on first use. The array covers columns 0 to balance_quantity, with the four
    // quantity and price columns marked as numbers.
    static const auto kinds = [] {
        std::array<cell_kind, balance_quantity + 1> k{};
        k.fill(cell_kind::text);
        for (const int column : {debit_quantity, unit_price, credit_quantity, balance_quantity})
            k[std::size_t(column)] = cell_kind::number;
        return k;
    }();
    page.set_row_kinds(row, kinds);
}

} // namespace ledger_form

void write_mingxizhang_heading(const jgtongji_mingxizhang_head& head, qzv_table& page)
{
    // leftJustified pads short values to 25 characters but does not cut longer ones; bianhao comes
    // last and is not padded.
    const auto pad = [](const QString& s) { return s.leftJustified(25, u' '); };
    page.set_cell_text(3, 2, QStringLiteral("明细科目：") + head.kemu);
    page.set_cell_text(5, 2,
                       QStringLiteral("品名：") + pad(head.shipin_name) + QStringLiteral(" 类别：") +
                           pad(head.type) + QStringLiteral(" 存放地点：") + pad(head.cunfangdi) +
                           QStringLiteral(" 规格：") + pad(head.guige) + QStringLiteral(" 计量单位：") +
                           pad(head.danwei) + QStringLiteral(" 编号：") + head.bianhao);
    page.set_cell_text(7, 2, head.riqi.format(u"%Y年"));
}

void write_ledger_page_number(qzv_table& page, int n)
{
    // Row 3 is the box under the 分页码 label of row 2; the total goes under 总页码 at column 38.
    page.set_cell_text(3, 34, QString::number(n));
}

void write_ledger_page_total(qzv_table& page, int n)
{
    page.set_cell_text(3, 38, QString::number(n));
}
