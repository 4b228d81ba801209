/*
 * Builds the material-statement, stocktaking and monthly-consumption page sets from hand-made
 * movement rows, then reads their cells back as text to check layout, running balances, pagination
 * and totals. Helpers make a lot's stock-in row, stock-outs copied from it, and a material with a
 * chosen number of lines. The cell and line helpers read the text of whatever range covers a
 * position. On the material statement, fifteen lines fill a page and five closing rows follow
 * them. Pages are numbered on across materials, and the remaining-stock totals carry from one
 * material to the next. Clearing a set through its base page-set type must reset both the
 * numbering and the totals.
 */
#include "reports/engine/page_setup.h"
#include "reports/accounts/pages/chaoshi_pandian_docs.h"
#include "reports/accounts/pages/wuzi_mingxizhang_docs.h"
#include "reports/accounts/pages/wuzi_yuemingxizhang_docs.h"

#include "reports/engine/views/report_export.h"

#include "platform/sheet/file_opener.h"

#include "support/temp_dir.h"
#include "support/xlsx_readback.h"

#include <QStringList>

#include <gtest/gtest.h>

using ado::ole_date;

namespace {

QString cell(const qzv_table& t, int row, int col)
{
    // A cell inside a merged range yields the range's text, so every column a merged title spans
    // reads the same. A position outside every range reads as the marker text, which no expected
    // value uses.
    const int i = t.find_range_containing(row, col);
    return i < 0 ? QStringLiteral("<none>") : t.range(i).text;
}

QStringList line(const qzv_table& t, int row, int first_col, int last_col)
{
    // Columns are inclusive at both ends, so line(t, 4, 4, 10) gives seven texts.
    QStringList out;
    for (int c = first_col; c <= last_col; ++c)
        out << cell(t, row, c);
    return out;
}

jgchaoshi_pandian_data stock_in(double num, double price, double sale, int day, int ruku_id)
{
    jgchaoshi_pandian_data r;
    // Stock-ins are dated 9:00, an hour before the 10:00 stock-outs that are built from them.
    r.riqi = ole_date(2024, 3, day, 9, 0, 0);
    r.leixing = 0;
    r.ruku_id = ruku_id;
    r.ru_num = num;
    r.ru_price = price;
    r.chu_price = sale;
    r.shipin.name = QStringLiteral("大米");
    r.shipin.danwei = QStringLiteral("公斤");
    return r;
}

jgchaoshi_pandian_data stock_out(const jgchaoshi_pandian_data& from, double num, int day, int chuku_id)
{
    // Copying the lot row keeps its material, unit, ruku id and prices. Only the kind, date,
    // quantities and chuku id change, and ru_num is zeroed so the line adds no stock-in.
    jgchaoshi_pandian_data r = from;
    r.riqi = ole_date(2024, 3, day, 10, 0, 0);
    r.leixing = 1;
    r.ru_num = 0;
    r.chu_num = num;
    r.chuku_id = chuku_id;
    return r;
}

wuzi_mingxizhang_material material(int lines)
{
    wuzi_mingxizhang_material m;
    // The heading dates come from params, not from the rows, so the title reads March 2015 while
    // the rows are dated 2024.
    m.params.riqi_from = ole_date(2015, 3, 1);
    m.params.riqi_to = ole_date(2015, 3, 31);
    m.params.xiangmu = QStringLiteral("一食堂");
    m.params.leibie = QStringLiteral("粮油");
    // The lot is one stock-in of 10 at cost 2.00 and sale 3.00, followed by lines − 1 stock-outs
    // of 0.5 each. Days wrap after 28 so they stay within March. For example, material(16) has 16
    // lines and issues 7.5 in all.
    const auto lot = stock_in(10, 2.0, 3.0, 1, 1);
    m.rows.push_back(lot);
    for (int i = 1; i < lines; ++i)
        m.rows.push_back(stock_out(lot, 0.5, 1 + i % 28, i));
    return m;
}

TEST(StatementPages, LinesRunTheBalanceAndPagesCloseWithTheirTotals)
{
    wuzi_mingxizhang_docs set;
    set.set_page_setup(report::chaoshi_pandian_page_setup());
    auto m = material(2);
    // The single stock-out becomes one of 4 on the 2nd. The balance then runs 10 → 6, the cost
    // 20.00 → 12.00 and the sale value 30.00 → 18.00.
    m.rows[1] = stock_out(m.rows[0], 4, 2, 1);
    set.build({m}, QStringLiteral("某某学校"));
    ASSERT_EQ(set.page_count(), 1);
    const qzv_table& t = set.document(0);

    EXPECT_EQ(cell(t, 0, 0), QStringLiteral("某某学校一食堂物资进出货明细单"));
    EXPECT_EQ(cell(t, 1, 0),
              QStringLiteral("  统计日期：2015年3月1日─2015年3月31日    物资类别：粮油    单位：元"));
    // On the stock-in line, columns 4–7 hold the quantity, cost price, cost amount and sale price.
    // Columns 8–10 hold the running balance quantity, cost and sale value.
    EXPECT_EQ(line(t, 4, 4, 10), (QStringList{"10", "2.00", "20.00", "3.00", "10", "20.00", "30.00"}));
    // On the stock-out line, columns 8–10 hold the balance. Columns 11–13 hold the quantity 4, the
    // cost 4 × 2.00 and the sales 4 × 3.00, and its stock-in columns stay blank.
    EXPECT_EQ(line(t, 5, 8, 13), (QStringList{"6", "12.00", "18.00", "4", "8.00", "12.00"}));
    EXPECT_EQ(cell(t, 5, 4), QString());
    EXPECT_EQ(cell(t, 5, 6), QString());
    // 15 lines, then the five closing rows.
    EXPECT_EQ(t.row_count(), 4 + 15 + 5);
    // Row 19 is the page subtotal and row 21 the all-materials total, whose remaining cost 12.00
    // is 20.00 taken in less 8.00 issued. The last row, 23, carries the page number.
    EXPECT_EQ(cell(t, 19, 0),
              QStringLiteral("  本页小计:总进货数量:10  总进价:￥20.00        总出货数量:4    总售价:￥12.00   "));
    EXPECT_EQ(cell(t, 21, 0),
              QStringLiteral("  所有物资合计,总进价：￥20.00  余货总进价:￥ 12.00 余货总价:￥18.00  总出货价：￥12.00"));
    EXPECT_EQ(cell(t, 23, 0), QStringLiteral("1"));
}

// Quantities are shown to two decimals while the page totals add the exact ones: the sheet
// holds the exact quantity under the shown format, so a column's sum is the page's figure.
TEST(StatementPages, ExportedQuantitiesAddUpToThePageTotal)
{
    wuzi_mingxizhang_docs set;
    set.set_page_setup(report::chaoshi_pandian_page_setup());
    auto m = material(1);
    for (int i = 1; i <= 3; ++i)
        m.rows.push_back(stock_out(m.rows[0], 0.333, 1 + i, i));
    set.build({m}, QString());
    const qzv_table& t = set.document(0);
    // Each of the three stock-outs of 0.333 shows as 0.33, but the subtotal adds the exact 0.999,
    // which the text rounds to 1.
    ASSERT_EQ(cell(t, 5, 11), QStringLiteral("0.33"));
    ASSERT_TRUE(cell(t, 19, 0).contains(QStringLiteral("总出货数量:1 "))) << cell(t, 19, 0).toStdString();

    temp_dir dir;
    QString saved;
    // The opener is replaced by one that only records the exported path, so nothing is opened. It
    // is reset right after the export, before any ASSERT can return early.
    sheet::set_file_opener([&](const QString& file) {
        saved = file;
        return true;
    });
    const bool ok = report::export_report(set, QStringLiteral("明细"), nullptr, dir.path());
    sheet::set_file_opener({});
    ASSERT_TRUE(ok);
    const QJsonObject cells = read_xlsx(saved)[QStringLiteral("cells")].toObject();
    double sum = 0;
    // L6–L8 are the sheet cells of zero-based rows 5–7 in column 11, which hold the three
    // stock-out quantities.
    for (const char* a1 : {"L6", "L7", "L8"}) {
        const QJsonObject c = cells[QString::fromLatin1(a1)].toObject();
        EXPECT_EQ(c[QStringLiteral("value")].toDouble(), 0.333) << a1;
        EXPECT_EQ(c[QStringLiteral("format")].toString(), QStringLiteral("0.00")) << a1;
        sum += c[QStringLiteral("value")].toDouble();
    }
    // The exact sum 0.999 reads 1.00 at two decimals, which matches the page total.
    EXPECT_EQ(QString::number(sum, 'f', 2), QStringLiteral("1.00"));
    // A quantity the text shows exactly is written as it stands.
    EXPECT_EQ(cells[QStringLiteral("E5")].toObject()[QStringLiteral("value")].toDouble(), 10);
}

TEST(StatementPages, FifteenLinesFillOnePageAndTotalsRunAcrossMaterials)
{
    // material(15) fits on one page, and material(16) needs a second.
    for (const auto& [lines, pages] : {std::pair{15, 1}, std::pair{16, 2}}) {
        wuzi_mingxizhang_docs set;
        set.set_page_setup(report::chaoshi_pandian_page_setup());
        set.build({material(lines)}, QString());
        EXPECT_EQ(set.page_count(), pages) << lines;
    }

    wuzi_mingxizhang_docs set;
    set.set_page_setup(report::chaoshi_pandian_page_setup());
    auto second = material(1);
    // Gives the second material an opening balance of 6 at cost 12.00.
    second.params.yu_jinjia = 12.0;
    second.params.yu_num = 6;
    set.build({material(16), second}, QString());
    // The first material takes two pages and the second takes one.
    ASSERT_EQ(set.page_count(), 3);
    const qzv_table& t = set.document(1);
    // Pages numbered on, and the remaining stock carried over with the opening value added.
    EXPECT_EQ(cell(t, t.row_count() - 1, 0), QStringLiteral("3"));
    // 20.00 in less 15 x 0.5 x 2.00 out leaves 5.00; then 12.00 opening and 20.00 in.
    EXPECT_EQ(cell(t, 4, 9), QStringLiteral("37.00"));
}

// A material's document is counted before it is made, so the count must be the made form's
// own pagination on any paper: the pages after it are numbered on from it, and the preview
// reaches a page through it. A4 upright cuts the columns and the pages apart; A3 puts more
// than a page of lines on a sheet.
TEST(StatementPages, CountedPagesAreTheMadeDocumentsOwnOnAnyPaper)
{
    // A3 keeps the rest of the stocktaking setup but uses 297 × 420 mm paper.
    jgpage_setup a3 = report::chaoshi_pandian_page_setup();
    a3.paper_width_mm = 297.0;
    a3.paper_height_mm = 420.0;
    // The three setups are the stocktaking setup, a default-constructed one and the A3 variant.
    const jgpage_setup setups[] = {report::chaoshi_pandian_page_setup(), jgpage_setup{}, a3};
    for (const jgpage_setup& setup : setups) {
        for (const int lines : {1, 15, 16, 44}) {
            SCOPED_TRACE(testing::Message() << lines << " lines on " << setup.paper_height_mm << " mm, "
                                            << setup.orientation);
            wuzi_mingxizhang_docs set;
            set.set_page_setup(setup);
            set.build({material(lines), material(1)}, QString());
            // The page count the set recorded for document 0 must equal the made table's own
            // pagination, and the second document's page number must follow straight on from it.
            const int first = set.document(0).page_count();
            EXPECT_EQ(set.document_pages(0), first);
            const qzv_table& second = set.document(1);
            EXPECT_EQ(set.page_count(), first + second.page_count());
            EXPECT_EQ(cell(second, second.row_count() - 1, 0), QString::number(first + 1));

            // Another paper counts the same pages again.
            set.set_page_setup(setups[0]);
            EXPECT_EQ(set.page_count(), set.document(0).page_count() + set.document(1).page_count());
        }
    }
}

std::string all_texts(const qzv_table& t)
{
    // Rows are joined by newlines and cells by '|', so two whole documents compare as one string.
    QStringList out;
    for (int r = 0; r < t.row_count(); ++r)
        out << line(t, r, 0, t.col_count() - 1).join(u'|');
    return out.join(u'\n').toStdString();
}

// A statement set cleared as any page set is starts anew: its next material's pages are
// numbered from 1 and its totals start from nothing, as in a new set.
template <class Set, class Add>
void expect_clear_to_start_anew(const char* name, Add add)
{
    SCOPED_TRACE(name);
    auto second = material(1);
    second.params.yu_jinjia = 12.0;
    second.params.yu_num = 6;
    Set set;
    set.set_page_setup(report::chaoshi_pandian_page_setup());
    add(set, material(16));
    add(set, second);
    ASSERT_EQ(set.page_count(), 3);
    // The clear is reached through the qzv_page_set reference, the way any code holding a page set
    // would call it.
    static_cast<qzv_page_set&>(set).clear();
    EXPECT_EQ(set.page_count(), 0);
    EXPECT_TRUE(set.materials().empty()) << "no document left behind";
    // Adding the opening-balance material again must give the same texts, page number 1 included,
    // and the same totals as the first material of a fresh set.
    const qzv_table& again = add(set, second);

    Set fresh;
    fresh.set_page_setup(report::chaoshi_pandian_page_setup());
    const qzv_table& first = add(fresh, second);
    EXPECT_EQ(all_texts(again), all_texts(first));
    EXPECT_EQ(set.totals().zong_yu_jinjia, fresh.totals().zong_yu_jinjia);
    EXPECT_EQ(set.totals().zong_jinjia, fresh.totals().zong_jinjia);
}

TEST(StatementPages, AClearedSetStartsAnew)
{
    expect_clear_to_start_anew<wuzi_mingxizhang_docs>(
        "material statement", [](wuzi_mingxizhang_docs& s, const movement_entry& m) -> const qzv_table& {
            return s.add_doc(m, QString());
        });
    expect_clear_to_start_anew<chaoshi_pandian_docs>(
        "stocktaking", [](chaoshi_pandian_docs& s, const movement_entry& m) -> const qzv_table& {
            return s.add_material(m, QString());
        });
}

std::vector<jgchaoshi_pandian_data> consumption_rows(int n)
{
    std::vector<jgchaoshi_pandian_data> rows;
    for (int i = 0; i < n; ++i) {
        jgchaoshi_pandian_data r;
        // Each material opens with 2 worth 4.01, takes in 1 for 2.50 and issues 0.5 for 1.25. That
        // leaves a closing amount of 4.01 + 2.50 − 1.25 = 5.26.
        r.yu_wenben = QStringLiteral("物资%1").arg(i);
        r.yu_num = 2;
        r.fu_jine = 4.01;
        r.ru_num = 1;
        r.ru_jine = 2.5;
        r.chu_num = 0.5;
        r.chu_jine = 1.25;
        r.ru_price = 2.5;
        rows.push_back(r);
    }
    return rows;
}

TEST(ConsumptionPages, FullPagesHoldSixteenAndTheLastFifteenWithTheSignature)
{
    // 16 materials fit on one page, and a 17th spills onto a second. The row before the last
    // carries the signature only in the 17 case.
    for (const auto& [materials, pages] : {std::pair{16, 1}, std::pair{17, 2}}) {
        wuzi_yuemingxizhang_report result;
        result.params.xiangmu = QStringLiteral("一食堂");
        result.categories.push_back({QStringLiteral("粮油"), consumption_rows(materials)});
        wuzi_yuemingxizhang_docs set;
        set.set_page_setup(report::chaoshi_pandian_page_setup());
        set.build(result, QString());
        ASSERT_EQ(set.page_count(), pages) << materials;
        const qzv_table& t = set.document(0);
        const bool signed_last = cell(t, t.row_count() - 2, 0).contains(QStringLiteral("食堂负责人"));
        EXPECT_EQ(signed_last, materials == 17);
    }
}

TEST(ConsumptionPages, TotalsRunOverCategoriesAndClosingIsComputed)
{
    wuzi_yuemingxizhang_report result;
    result.params.xiangmu = QStringLiteral("一食堂");
    result.categories.push_back({QStringLiteral("粮油"), consumption_rows(2)});
    result.categories.push_back({QStringLiteral("调料"), consumption_rows(1)});
    wuzi_yuemingxizhang_docs set;
    set.set_page_setup(report::chaoshi_pandian_page_setup());
    set.build(result, QString());
    // Each category gets its own document: 粮油 on page 1 and 调料 on page 2.
    ASSERT_EQ(set.page_count(), 2);
    const qzv_table& second = set.document(1);
    // Columns 4–9 hold the opening, stock-in and stock-out quantities and amounts, and the last
    // column holds the computed closing amount 5.26.
    EXPECT_EQ(line(second, 4, 4, 11),
              (QStringList{"2", "4.01", "1", "2.50", "0.50", "1.25", "2.50", "5.26"}));
    // Subtotal, category and report rows after 15 lines.
    const int totals = 4 + 15;
    EXPECT_EQ(cell(second, totals + 1, 0), QStringLiteral("所有 调料 累计"));
    EXPECT_EQ(cell(second, totals + 2, 0), QStringLiteral("所有物资累计"));
    // The report total adds all three materials across both categories, for example 3 × 4.01 =
    // 12.03 and 3 × 5.26 = 15.78.
    EXPECT_EQ(line(second, totals + 2, 4, 11),
              (QStringList{"6", "12.03", "3", "7.50", "1.50", "3.75", "7.50", "15.78"}));
    // Page numbers run on across the categories.
    EXPECT_EQ(cell(second, second.row_count() - 1, 0), QStringLiteral("2"));

    static_cast<qzv_page_set&>(set).clear();
    EXPECT_TRUE(set.categories().empty()) << "no document left behind";
}

} // namespace
