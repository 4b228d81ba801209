/*
 * Checks the page layout of the account reports: rows per page, page counters, header lines,
 * subtotal and total lines, and the text and alignment of figures. Tables are read back through
 * helpers that find the range covering a cell. Page setups are built from given margins and an
 * orientation.
 */
#include "reports/accounts/pages/chaoshi_pandian_docs.h"
#include "reports/accounts/pages/kucun_mingxi_doc.h"
#include "reports/accounts/pages/tongji_zongzhang_doc.h"
#include "reports/accounts/pages/tongji_zongzhang_mingxi_doc.h"

#include <QStringList>

#include <gtest/gtest.h>

using ado::ole_date;

namespace {

QString text(const qzv_table& t, int row, int col)
{
    const int i = t.find_range_containing(row, col);
    return i < 0 ? QStringLiteral("<none>") : t.range(i).text;
}

// The texts of the merged closing rows, bottom up from the last row.
QStringList last_texts(const qzv_table& t, int count)
{
    QStringList out;
    // Reads column 0 of the last count rows, top down.
    for (int r = t.row_count() - count; r < t.row_count(); ++r)
        out << text(t, r, 0);
    return out;
}

// Texts of every row merged over the whole width (the closing rows), top down.
QStringList closing_texts(const qzv_table& t, int first_row)
{
    QStringList out;
    for (int r = first_row; r < t.row_count(); ++r) {
        const int i = t.find_cell(r, 0);
        // Only ranges that reach the last column are kept, which picks out the full-width rows.
        if (i >= 0 && t.range(i).end_col == t.col_count() - 1)
            out << t.range(i).text;
    }
    return out;
}

jgpage_setup a4(double top, double bottom, double left, double right, int orientation = 1)
{
    jgpage_setup s;
    s.top_mm = top;
    s.bottom_mm = bottom;
    s.left_mm = left;
    s.right_mm = right;
    s.orientation = orientation;
    return s;
}

std::vector<jgtongji_zongzhang> ledger_rows(int n)
{
    std::vector<jgtongji_zongzhang> rows;
    for (int i = 0; i < n; ++i) {
        jgtongji_zongzhang r;
        // Dates cycle through 1 to 28 January. leixing alternates, so even rows are one kind of
        // movement and odd rows the other.
        r.riqi = ole_date(2024, 1, 1 + i % 28);
        r.leixing = i % 2;
        r.jine = 1.125 + i; // half a fen each: rounded before it is added
        rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST(GeneralLedgerPages, TwentyNineRowsAPageClosedByTotals)
{
    tongji_zongzhang_doc doc;
    doc.set_page_setup(a4(20, 20, 20, 20));
    jgtongji_zongzhang_params p;
    p.xiangmu = QStringLiteral("一食堂");
    p.riqi_from = ole_date(2024, 1, 1);
    p.riqi_to = ole_date(2024, 1, 31);
    p.kucun_jine = 12.5;
    doc.org_name = QStringLiteral("某某学校");

    // With no rows, one page still holds the header and the four closing rows.
    doc.build_pages(p, {});
    EXPECT_EQ(doc.page_count(), 1);
    EXPECT_EQ(text(doc, 0, 0), QStringLiteral("某某学校一食堂总账明细"));
    EXPECT_EQ(text(doc, 1, 0),
              QStringLiteral("  统计日期:2024年01月01日 --- 2024年01月31日   当前库存金额: 12.50 元"));
    EXPECT_EQ(last_texts(doc, 4),
              (QStringList{QStringLiteral("  本页小计:收入: 0.00 ,   支出: 0.00 "),
                           QStringLiteral("  合计收入：0.00 ￥  ,  合计支出:0.00 ￥  "),
                           QStringLiteral("  主管：             总务负责人："), QStringLiteral("1/1")}));

    doc.build_pages(p, ledger_rows(29));
    EXPECT_EQ(doc.page_count(), 1);
    // 3 header rows, 29 data rows and 4 closing rows: 29 rows fill exactly one page.
    EXPECT_EQ(doc.row_count(), 3 + 29 + 4);
    EXPECT_TRUE(text(doc, doc.row_count() - 4, 0).endsWith(QStringLiteral("元")));
    EXPECT_EQ(text(doc, doc.row_count() - 1, 0), QStringLiteral("1/1"));

    doc.build_pages(p, ledger_rows(30));
    EXPECT_EQ(doc.page_count(), 2);
    // Row 0's 1.125 is shown as 1.13.
    EXPECT_EQ(text(doc, 3, 2), QStringLiteral("1.13"));
    // Sums of the rounded amounts: stock-ins 1.13 + 3.13 + ... (15 rows), stock-outs 2.13 + ...
    const QStringList closing = closing_texts(doc, 3);
    // Closing rows are read from row 3 on, past the header: 4 per page over 2 pages.
    ASSERT_EQ(closing.size(), 8);
    EXPECT_EQ(closing[3], QStringLiteral("1/2"));
    // The second page holds only row 29. It is odd, so it counts as 支出: 1.125 + 29 = 30.125, shown
    // as 30.13.
    EXPECT_EQ(closing[4], QStringLiteral("  本页小计:收入: 0.00 ,   支出: 30.13 "));
    // Even rows 0 to 28 (15 rows) give 210 + 15 × 1.13 = 226.95. Odd rows 1 to 29 give 225 + 16.95
    // = 241.95.
    EXPECT_EQ(closing[5], QStringLiteral("  合计收入：226.95 ￥  ,  合计支出:241.95 ￥  "));
    EXPECT_EQ(closing[7], QStringLiteral("2/2"));
}

TEST(GeneralLedgerDetailPages, RowsShowQuantitiesTrimmedAndAmountsWithDecimals)
{
    tongji_zongzhang_mingxi_doc doc;
    doc.set_page_setup(a4(20, 20, 20, 10));
    std::vector<jgtongji_zongzhang_mingxi> rows(58);
    for (int i = 0; i < 58; ++i) {
        rows[std::size_t(i)].riqi = ole_date(2024, 2, 1);
        rows[std::size_t(i)].leixing = 1;
        rows[std::size_t(i)].name = QStringLiteral("大米");
        rows[std::size_t(i)].price = 2.5;
        // Only the first row is whole, so it shows as "12", while 12.5 shows as "12.50".
        rows[std::size_t(i)].num = i == 0 ? 12 : 12.5;
        rows[std::size_t(i)].jine = rows[std::size_t(i)].num * 2.5;
    }
    doc.build_pages(rows, {});
    EXPECT_EQ(doc.page_count(), 2);
    EXPECT_EQ(doc.col_count(), 9);
    EXPECT_EQ(text(doc, 3, 3), QStringLiteral("12"));
    EXPECT_EQ(text(doc, 4, 3), QStringLiteral("12.50"));
    EXPECT_EQ(text(doc, 3, 2), QStringLiteral("2.50"));
    // 12 × 2.5 = 30, shown as 30.00 and right-aligned.
    EXPECT_EQ(text(doc, 3, 6), QStringLiteral("30.00"));
    EXPECT_EQ(text(doc, 3, 7), QStringLiteral("出库"));
    EXPECT_EQ(doc.get_cell_style(3, 6).format, cell_format::right);
    EXPECT_EQ(last_texts(doc, 1), QStringList{QStringLiteral("2/2")});
}

TEST(StockDetailPages, TwentyFourLotsAPageWithTotalsInCapitals)
{
    kucun_mingxi_doc doc;
    doc.set_page_setup(a4(15.4, 15.4, 15.0, 14.0));
    jgreport_params p;
    p.date_from = ole_date(2024, 3, 5);
    p.date_to = ole_date(2024, 3, 5);
    p.xiangmu = QStringLiteral("一食堂");

    // With no lots, only the 3 header rows remain, on one page. Equal dates print as a single day.
    doc.build_pages({}, p);
    EXPECT_EQ(doc.row_count(), 3);
    EXPECT_EQ(doc.page_count(), 1);
    EXPECT_EQ(text(doc, 1, 0), QStringLiteral(" 日期:2024年3月5日  "));

    std::vector<jgshipin_ruku> lots(25);
    for (auto& lot : lots) {
        lot.name = QStringLiteral("大米");
        lot.num = 100;
        lot.kucun_num = 12.5;
        lot.price = 2;
        lot.chuku_price = 1.01;
    }
    p.date_to = ole_date(2024, 3, 9);
    doc.build_pages(lots, p);
    EXPECT_EQ(doc.page_count(), 2);
    EXPECT_EQ(text(doc, 1, 0), QStringLiteral(" 日期:2024年3月5日─2024年3月9日  "));
    // 100 is shown trimmed. The issued amount 100 − 12.5 = 87.50 is in column 7, and 12.5 × 1.01 =
    // 12.625 is in column 9.
    EXPECT_EQ(text(doc, 3, 5), QStringLiteral("100"));
    EXPECT_EQ(text(doc, 3, 7), QStringLiteral("87.50"));
    EXPECT_EQ(text(doc, 3, 9), QStringLiteral("12.63")); // 12.625 rounded to the fen
    // 25 lots: 3 + 24 + 4 + 24 (one lot, 23 empty rows) + 4.
    EXPECT_EQ(doc.row_count(), 59);
    const QStringList closing = last_texts(doc, 4);
    // The second page holds one lot, so its subtotal is that lot's 12.63.
    EXPECT_EQ(closing[0], QStringLiteral("  本页余额小计:￥12.63"));
    // The total is the sum of the printed values: 25 x 12.63.
    EXPECT_EQ(closing[1], QStringLiteral("  合计余额大写：叁佰壹拾伍元柒角伍分              ￥315.75  "));
    EXPECT_EQ(closing[3], QStringLiteral("2/2"));
}

namespace {

jgchaoshi_pandian_data pandian_row(int leixing, double num, double price, double sale)
{
    jgchaoshi_pandian_data r;
    r.riqi = ole_date(2024, 3, 2);
    r.leixing = leixing;
    (leixing ? r.chu_num : r.ru_num) = num;
    r.ru_price = price;
    r.chu_price = sale;
    r.shipin.name = QStringLiteral("大米");
    r.shipin.danwei = QStringLiteral("公斤");
    r.shipin.gonghuoshang = QStringLiteral("东城供货");
    return r;
}

// Rows alternate between a stock-in of 10 and a stock-out of 4, at cost 2.50 and sale 3.00.
// Opening stock is valued at 2.5 and 3 per unit.
chaoshi_pandian_material material_of(int rows, double opening = 0)
{
    chaoshi_pandian_material m;
    m.params.riqi_from = ole_date(2024, 3, 1);
    m.params.riqi_to = ole_date(2024, 3, 31);
    m.params.leibie = QStringLiteral("粮油");
    m.params.xiangmu = QStringLiteral("一食堂");
    m.params.shipin_name = QStringLiteral("大米");
    m.params.yu_num = opening;
    m.params.yu_jinjia = opening * 2.5;
    m.params.yu_shoujia = opening * 3;
    for (int i = 0; i < rows; ++i)
        m.rows.push_back(i % 2 ? pandian_row(1, 4, 2.5, 3.0) : pandian_row(0, 10, 2.5, 3.0));
    return m;
}

} // namespace

TEST(StocktakingPages, FifteenRowsAPageWithRunningTotals)
{
    chaoshi_pandian_docs docs;
    docs.set_page_setup(a4(10, 10, 12, 10, 2));
    chaoshi_pandian_report report;
    // Materials with 2 rows, with 16 rows, and with none but an opening stock of 6.
    report.materials = {material_of(2), material_of(16), material_of(0, 6)};
    docs.build(report, QStringLiteral("某某学校"));
    ASSERT_EQ(docs.materials().size(), 3u);
    const chaoshi_pandian_doc& first = *docs.materials()[0];
    EXPECT_EQ(first.page_count(), 1);
    EXPECT_EQ(text(first, 0, 0), QStringLiteral("某某学校一食堂物资盘点"));
    EXPECT_EQ(text(first, 1, 0),
              QStringLiteral("  统计日期：2024年3月1日─2024年3月31日    物资类别：粮油    单位：元"));
    // A stock-in of 10 at 2.50, planned sale price 3.00; then 4 of them issued.
    const QStringList in = {text(first, 4, 4), text(first, 4, 5), text(first, 4, 6), text(first, 4, 7),
                            text(first, 4, 8), text(first, 4, 9), text(first, 4, 10)};
    // 10 × 2.50 = 25.00 at cost and 10 × 3.00 = 30.00 at sale price.
    EXPECT_EQ(in, (QStringList{"10", "2.50", "25.00", "3.00", "10", "25.00", "30.00"}));
    const QStringList out = {text(first, 5, 11), text(first, 5, 12), text(first, 5, 13),
                             text(first, 5, 14), text(first, 5, 8)};
    // The stock-out of 4: cost 10.00, sales 12.00, profit 2.00, leaving 10 − 4 = 6.
    EXPECT_EQ(out, (QStringList{"4", "10.00", "12.00", "2.00", "6"}));
    // 4 header rows, 15 data rows and 5 closing rows.
    EXPECT_EQ(first.row_count(), 4 + 15 + 5);
    EXPECT_EQ(text(first, 19, 0), QStringLiteral("  本页小计:总进价:25.00￥     总售价:12.00￥   总利润:2.00￥"));
    EXPECT_EQ(text(first, 20, 0),
              QStringLiteral("  当前物资合计,总进价：25.00￥    总售价：12.00￥  总利润:2.00￥  "));
    EXPECT_EQ(text(first, first.row_count() - 1, 0), QStringLiteral("1"));

    const chaoshi_pandian_doc& second = *docs.materials()[1];
    EXPECT_EQ(second.page_count(), 2);
    // 16 rows need 2 pages. Page numbers run on across materials, so the second material's pages
    // are 2 and 3.
    EXPECT_EQ(text(second, second.row_count() - 1, 0), QStringLiteral("3"));

    // No movement, stock on hand: its own page with the opening line, and in the totals.
    const chaoshi_pandian_doc& third = *docs.materials()[2];
    EXPECT_EQ(third.page_count(), 1);
    EXPECT_EQ(text(third, 4, 2), QStringLiteral("期初结存"));
    EXPECT_EQ(text(third, 4, 8), QStringLiteral("6"));
    EXPECT_EQ(text(third, 4, 9), QStringLiteral("15.00"));
    // 1 + 2 + 1 pages.
    EXPECT_EQ(docs.page_count(), 4);
    // 9 stock-ins of 25.00 and 9 stock-outs (10.00 cost, 12.00 sales) over the two movers.
    EXPECT_DOUBLE_EQ(docs.totals().zong_jinjia, 9 * 25.0);
    EXPECT_DOUBLE_EQ(docs.totals().zong_shoujia, 9 * 12.0);
    EXPECT_DOUBLE_EQ(docs.totals().zong_lirun, 9 * 2.0);
    // The remaining cost 225 − 90 + 6 × 2.5 = 150. The remaining sale value 270 − 108 + 6 × 3 =
    // 180.
    EXPECT_DOUBLE_EQ(docs.totals().zong_yu_jinjia, 9 * 25.0 - 9 * 10.0 + 15.0);
    EXPECT_EQ(text(third, third.row_count() - 3, 0),
              QStringLiteral("  所有物资合计,总进价：225.00￥   余货总进价:150.00￥  余货总售价:180.00￥  "
                             "总售价：108.00￥  总利润:18.00￥  "));

    // Building again gives the same totals.
    docs.build(report, QString());
    EXPECT_DOUBLE_EQ(docs.totals().zong_jinjia, 9 * 25.0);
}
