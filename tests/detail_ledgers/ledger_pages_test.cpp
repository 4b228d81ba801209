// The ledger page models: the form, its content, the contents pages and the book's page
// numbering; screenshots of a page of each ledger and of a contents page go to the build tree.

#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/monthly_ledger.h"
#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_docs.h"
#include "reports/accounts/detail_ledgers/pages/tongji_yuemingxizhang_docs.h"

#include <gtest/gtest.h>

#include "support/report_readback.h"
#include "support/text_fit_check.h"
#include "support/shot_file.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <map>
#include <numeric>

namespace {

QString text_at(const qzv_table& t, int row, int col)
{
    const int i = t.find_range_containing(row, col);
    return i < 0 ? QStringLiteral("<none>") : t.range(i).text;
}

// Joins eight cells from the given column, one amount's digit block, with spaces: 8.00 reads "0 0
// 0 0 0 8 0 0".
QString digits_at(const qzv_table& t, int row, int first)
{
    QStringList out;
    for (int c = first; c < first + 8; ++c)
        out << text_at(t, row, c);
    return out.join(u' ');
}

// Builds a material whose rows are each 2.5 at the given price. Every third row (i % 3 == 2) is a
// stock-out with chuku_id set, and the others are stock-ins. Days run from 5 to 24 March and
// repeat after 20 rows; with 3 rows the pattern is in, in, out.
ledger_material material(const QString& name, int rows, double price = 3.2)
{
    ledger_material m;
    m.head.shipin_name = name;
    m.head.type = QStringLiteral("粮油");
    m.head.danwei = QStringLiteral("公斤");
    for (int i = 0; i < rows; ++i) {
        jgtongji_mingxizhang_data r;
        r.riqi = ado::ole_date(2024, 3, 5 + i % 20, 14, 30, 0);
        r.ruku_id = i + 1;
        r.leixing = i % 3 == 2 ? 1 : 0;
        r.chuku_id = r.leixing ? i + 1 : 0;
        r.ghs_name = QStringLiteral("东城供货");
        r.ghs_lianxi = QStringLiteral("李四 13800000000");
        r.guige = QStringLiteral("袋装");
        (r.leixing ? r.chu_num : r.ru_num) = 2.5;
        (r.leixing ? r.chu_price : r.ru_price) = price;
        m.rows.push_back(r);
    }
    return m;
}

// Gives a page setup with the left margin in millimetres; set_up gives ledger pages 7 and contents
// pages 20.
jgpage_setup ledger_setup(double left)
{
    jgpage_setup s;
    s.left_mm = left;
    s.orientation = 2;
    return s;
}

template <class Docs>
void set_up(Docs& docs)
{
    docs.set_page_setup(ledger_setup(7.0));
    docs.set_contents_page_setup(ledger_setup(20.0));
}

// Page n of the book drawn on a white landscape A4 image at 96 dpi.
template <class Docs>
QImage picture(const Docs& docs, int n)
{
    QImage image(docs.page_size_px().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    docs.draw_page(n, painter, 1.0);
    return image;
}

void save(const QImage& image, const QString& name)
{
    // Shots go under the build tree, and the directory is made first. A failed write fails the
    // test, but the assertion only returns from save.
    const QString dir = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    ASSERT_TRUE(save_shot(image, dir + u'/' + name));
}

// Looks at every other pixel of every other row and returns true at the first one that is not pure
// white.
bool has_ink(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

} // namespace

// Both forms share one grid: 29 rows by 43 columns, 714 wide and 477 high, with rows 0 to 9, above
// the data, taking 135 of the height.
TEST(LedgerForm, GridHeadingsAndGeometry)
{
    tongji_mingxizhang_doc detail;
    detail.build_layout(QStringLiteral("第一中学"));
    tongji_yuemingxizhang_doc monthly;
    monthly.build_layout(QStringLiteral("第一中学"));
    for (const qzv_table* page : {static_cast<const qzv_table*>(&detail),
                                  static_cast<const qzv_table*>(&monthly)}) {
        ASSERT_EQ(page->row_count(), 29);
        ASSERT_EQ(page->col_count(), 43);
        double w = 0, h = 0, above_data = 0;
        for (const auto& c : page->cols())
            w += c.width;
        for (const auto& r : page->rows()) {
            h += r.height;
            if (r.index < 10)
                above_data += r.height;
        }
        EXPECT_EQ(w, 714.0);
        EXPECT_EQ(h, 477.0);
        EXPECT_EQ(above_data, 135.0);
        EXPECT_EQ(page->page_count(), 1);
        EXPECT_EQ(text_at(*page, 0, 40), QStringLiteral("第一中学进销存明细帐"));
        EXPECT_EQ(text_at(*page, 2, 35), QStringLiteral("分页码"));
        // Row 9 holds the headings of the digit columns.
        EXPECT_EQ(text_at(*page, 9, 37), QStringLiteral("百"));
        EXPECT_EQ(text_at(*page, 8, 10), QStringLiteral("单价"));
        EXPECT_EQ(text_at(*page, 20, 0).count(QStringLiteral("\r\n")), 50);
    }
    // Column 6 carries a different heading in each form.
    EXPECT_EQ(text_at(detail, 8, 6), QStringLiteral("联系方式"));
    EXPECT_EQ(text_at(monthly, 8, 6), QStringLiteral("摘 要"));
    // The heading cell at row 5 is padded to 180 characters.
    EXPECT_EQ(text_at(detail, 5, 2).size(), 180);
}

TEST(LedgerForm, DetailRowsHeadingAndNumbers)
{
    // Three rows of 大米, two stock-ins then a stock-out, each 2.5 at 3.20.
    const detail_ledger_book book = build_detail_ledger({material(QStringLiteral("大米"), 3)});
    tongji_mingxizhang_doc page;
    page.build(book.pages.front(), QStringLiteral("第一中学"));
    EXPECT_EQ(text_at(page, 3, 2), QStringLiteral("明细科目："));
    // The name and type share one cell, with the name padded by spaces before the type label.
    EXPECT_TRUE(text_at(page, 5, 2).startsWith(QStringLiteral("品名：大米") + QString(23, u' ') +
                                               QStringLiteral(" 类别：粮油")));
    EXPECT_EQ(text_at(page, 7, 2), QStringLiteral("2024年"));
    // The page number in row 3 is 1 for the first page.
    EXPECT_EQ(text_at(page, 3, 35), QStringLiteral("1"));
    // 5 March 14:30, 2.5 at 3.20: 8.00.
    EXPECT_EQ(text_at(page, 10, 2), QStringLiteral("03"));
    EXPECT_EQ(text_at(page, 10, 3), QStringLiteral("05"));
    // Row 10 is the first data row: month and day sit in columns 2 and 3, debit quantity and unit
    // price in 9 and 10, debit digits start at 12, and balance digits start at 34.
    EXPECT_EQ(text_at(page, 10, 9), QStringLiteral("2.50"));
    EXPECT_EQ(text_at(page, 10, 10), QStringLiteral("3.20"));
    EXPECT_EQ(page.get_cell_style(10, 9).format, 38);
    EXPECT_EQ(page.get_cell_style(10, 12).format, 37);
    EXPECT_EQ(digits_at(page, 10, 12), QStringLiteral("0 0 0 0 0 8 0 0"));
    // The balance after one stock-in equals its 8.00.
    EXPECT_EQ(digits_at(page, 10, 34), QStringLiteral("0 0 0 0 0 8 0 0"));
    // The third row is a stock-out: nothing in the debit block, no unit price on the credit side.
    EXPECT_TRUE(digits_at(page, 12, 12).trimmed().isEmpty());
    EXPECT_EQ(text_at(page, 12, 22), QStringLiteral("2.50"));
    EXPECT_EQ(digits_at(page, 12, 23), QStringLiteral("0 0 0 0 0 8 0 0"));
    // The balance quantity after two stock-ins and one stock-out is 2.5 + 2.5 - 2.5 = 2.50.
    EXPECT_EQ(text_at(page, 12, 33), QStringLiteral("2.50"));
    // Row 13 stays empty because the material has only three rows.
    EXPECT_EQ(text_at(page, 13, 2), QString());
}

// Millions read in the first digit cell; an amount that cannot be held (stored by another tool)
// marks its own cells and every balance and total after it, in both ledgers.
TEST(LedgerForm, MillionsInTheFirstCellAndAnAmountBeyondHoldingMarkedOnward)
{
    ledger_material m = material(QStringLiteral("牛肉"), 3);
    m.rows[0].ru_num = 1140.2; // 11,402,000.00
    m.rows[0].ru_price = 10000;
    // 1e20 x 2 cannot be shown in eight cells, so this row's amount and balance are marked with #.
    m.rows[1].ru_num = 1e20;
    m.rows[1].ru_price = 2;
    m.rows[2].chu_num = 1;
    m.rows[2].chu_price = 1;
    const QString marks = QStringLiteral("# # # # # # # #");
    // 1140.2 x 10000 = 11,402,000.00: the last seven cells take 0200000, and the first cell takes
    // all the leading digits, 114.
    const QString millions = QStringLiteral("114 0 2 0 0 0 0 0");

    tongji_mingxizhang_doc detail;
    detail.build(build_detail_ledger({m}).pages.front(), QString());
    EXPECT_EQ(digits_at(detail, 10, 12), millions);
    EXPECT_EQ(digits_at(detail, 10, 34), millions);
    EXPECT_EQ(digits_at(detail, 11, 12), marks);
    EXPECT_EQ(digits_at(detail, 11, 34), marks);
    // The stock-out of 1 at 1 still shows its own 1.00 credit amount, while the balance after the
    // marked row stays marked.
    EXPECT_EQ(digits_at(detail, 12, 23), QStringLiteral("0 0 0 0 0 1 0 0"));
    EXPECT_EQ(digits_at(detail, 12, 34), marks);

    tongji_yuemingxizhang_doc monthly;
    monthly.build(build_monthly_ledger({m}, 31).pages.front(), QString());
    EXPECT_EQ(digits_at(monthly, 10, 12), millions);
    EXPECT_EQ(digits_at(monthly, 10, 34), millions);
    EXPECT_EQ(digits_at(monthly, 11, 12), marks);
    EXPECT_EQ(digits_at(monthly, 12, 34), marks);
    for (const int total : {13, 14}) { // 本月合计, 累计
        EXPECT_EQ(digits_at(monthly, total, 12), marks) << total;
        // The credit total, untouched by the marked stock-in, stays 1.00.
        EXPECT_EQ(digits_at(monthly, total, 23), QStringLiteral("0 0 0 0 0 1 0 0")) << total;
        EXPECT_EQ(digits_at(monthly, total, 34), marks) << total;
    }
}

TEST(LedgerForm, MonthlyTotalsAndTheNineteenRowLimit)
{
    // Two stock-ins of 2.5 at 4.35 in one month.
    const monthly_ledger_book book =
        build_monthly_ledger({material(QStringLiteral("面粉"), 2, 4.35)}, 31);
    tongji_yuemingxizhang_doc page;
    page.build(book.pages.front(), QStringLiteral("第一中学"));
    EXPECT_EQ(text_at(page, 10, 6), QStringLiteral("入库"));
    EXPECT_EQ(text_at(page, 10, 9), QStringLiteral("2.50"));
    EXPECT_EQ(page.get_cell_style(10, 9).format, 37);
    EXPECT_EQ(digits_at(page, 10, 12), QStringLiteral("0 0 0 0 1 0 8 8")); // 2.5 x 4.35 = 10.875
    EXPECT_EQ(text_at(page, 12, 6), QStringLiteral("本月合计"));
    // The 本月合计 row leaves its date and unit-price cells empty.
    EXPECT_EQ(text_at(page, 12, 2), QString());
    EXPECT_EQ(text_at(page, 12, 10), QString());
    // The month's total of 21.76 is the two shown 10.88 amounts added, one cent above 2 x 10.875 =
    // 21.75.
    EXPECT_EQ(digits_at(page, 12, 12), QStringLiteral("0 0 0 0 2 1 7 6"));
    EXPECT_EQ(text_at(page, 13, 6), QStringLiteral("累计"));

    // Twenty rows are forced onto one page. Rows 10 to 28 hold 19, so the twentieth is dropped and
    // the grid keeps its 29 rows.
    monthly_ledger_page crowded = book.pages.front();
    crowded.rows.resize(20, crowded.rows.front());
    crowded.rows[19].zhaiyao = QStringLiteral("第二十行");
    tongji_yuemingxizhang_doc full;
    full.build(crowded, QString());
    EXPECT_EQ(full.row_count(), 29);
    for (const auto& r : full.ranges())
        EXPECT_NE(r.text, QStringLiteral("第二十行"));
}

TEST(LedgerBookPages, ContentsFirstThenLedgerPagesWithTotals)
{
    std::vector<ledger_material> materials;
    // 93 materials, with 物资1 given 20 rows and the rest one each. 物资1 needs two ledger pages,
    // making 94 in all, and two contents pages bring the book to 96.
    for (int i = 0; i < 93; ++i)
        materials.push_back(material(QStringLiteral("物资%1").arg(i + 1), i == 0 ? 20 : 1));
    tongji_mingxizhang_docs docs;
    set_up(docs);
    docs.build(build_detail_ledger(materials), QStringLiteral("一年级"), QStringLiteral("第一中学"));

    ASSERT_EQ(docs.contents_page_count(), 2);
    ASSERT_EQ(docs.ledger_page_count(), 94);
    EXPECT_EQ(docs.page_count(), 96);
    const tongji_mingxi_mulu_doc& mulu = docs.mulu_doc;
    EXPECT_EQ(text_at(mulu, 0, 7), QStringLiteral("第一中学一年级明细账目录"));
    // Contents entries show their index and first-last page: 1-2 for the first entry and 3-3 for
    // the entry on row 3.
    EXPECT_EQ(text_at(mulu, 2, 0), QStringLiteral(" 1"));
    EXPECT_EQ(text_at(mulu, 2, 2), QStringLiteral("1-2"));
    EXPECT_EQ(text_at(mulu, 3, 2), QStringLiteral("3-3"));
    EXPECT_EQ(text_at(mulu, 2, 5), QStringLiteral("物资24"));
    // Each contents page ends with its own footer, 1/2 at row 25 and 2/2 at row 49.
    EXPECT_EQ(text_at(mulu, 25, 3), QStringLiteral("1/2"));
    EXPECT_EQ(text_at(mulu, 26, 1), QStringLiteral("物资93"));
    EXPECT_EQ(text_at(mulu, 49, 0), QStringLiteral("2/2"));
    // The model's own page breaks fall right after each footer row.
    ASSERT_EQ(mulu.pages().size(), 2u);
    EXPECT_EQ(mulu.pages()[0].last_row, 25);
    EXPECT_EQ(mulu.pages()[1].first_row, 26);

    const tongji_mingxizhang_doc& last = docs.ledger_page(93);
    // ledger_page indices start at 0 and the printed numbers at 1, so index 93 shows 94 and index
    // 1 shows 2.
    EXPECT_EQ(text_at(last, 3, 34), QStringLiteral("94"));
    EXPECT_EQ(text_at(last, 3, 38), QStringLiteral("94"));
    EXPECT_EQ(text_at(docs.ledger_page(1), 3, 34), QStringLiteral("2"));

    // Book pages are numbered 1 to 96, so 0 and 97 draw nothing.
    EXPECT_FALSE(has_ink(picture(docs, 0)));
    EXPECT_FALSE(has_ink(picture(docs, 97)));
    const QImage contents = picture(docs, 1);
    EXPECT_TRUE(has_ink(contents));
    save(contents, QStringLiteral("ledger_contents_page.png"));
    // At each zoom, no text is cut on the first contents page or on the first ledger page, which
    // is book page 3.
    for (const double zoom : {1.0, 1.45, 1.5}) {
        EXPECT_EQ(text_fit::cut_texts(docs, 1, zoom), std::string()) << "contents at " << zoom;
        EXPECT_EQ(text_fit::cut_texts(docs, 3, zoom), std::string()) << "ledger page at " << zoom;
    }
    const QImage ledger = picture(docs, 3);
    EXPECT_TRUE(has_ink(ledger));
    save(ledger, QStringLiteral("detail_ledger_page.png"));
    // The form, 1.4 times its grid, stays inside the landscape page.
    for (int y = 0; y < ledger.height(); ++y)
        ASSERT_EQ(ledger.pixel(ledger.width() - 60, y), qRgb(255, 255, 255)) << y;
}

TEST(LedgerBookPages, MonthlyBook)
{
    tongji_yuemingxizhang_docs docs;
    set_up(docs);
    // Two materials of 17 and 18 rows, with month totals added, fill at least three ledger pages
    // but only one contents page.
    docs.build(build_monthly_ledger({material(QStringLiteral("面粉"), 17, 4.35),
                                     material(QStringLiteral("大米"), 18, 0.29)},
                                    25),
               QStringLiteral("一年级"), QStringLiteral("第一中学"));
    EXPECT_EQ(docs.contents_page_count(), 1);
    EXPECT_GE(docs.ledger_page_count(), 3);
    // The second contents entry shows the page range the book computed for that material.
    EXPECT_EQ(text_at(docs.mulu_doc, 3, 2),
              QStringLiteral("%1-%2").arg(docs.mulu[1].qi_ye).arg(docs.mulu[1].zhi_ye));
    // Book page 2 is the first ledger page, after the single contents page.
    save(picture(docs, 2), QStringLiteral("monthly_ledger_page.png"));
    for (const double zoom : {1.0, 1.45, 1.5})
        EXPECT_EQ(text_fit::cut_texts(docs, 2, zoom), std::string()) << "monthly page at " << zoom;
}

// The pages show quantities and unit prices to two decimals at most: the export holds the
// stored figures under the shown format (the ledger pages are the second sheet), in both books.
TEST(LedgerBookPages, ExportedPagesHoldTheStoredQuantitiesAndPrices)
{
    // The first row's quantity of 27.703 and every price of 3.456 carry three decimals, one more
    // than the pages show.
    ledger_material m = material(QStringLiteral("大米"), 2, 3.456);
    m.rows[0].ru_num = 27.703;
    // The column's figures, by the sheet's row, of a figure column (J debit quantity, K unit
    // price).
    const auto column = [](const QJsonObject& cells, QChar letter) {
        // Parses each A1 key as its first letter and row number. A key with two letters fails the
        // number parse and is skipped, and only numeric values are kept.
        std::map<int, double> out;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString a1 = it.key();
            bool row = false;
            const int n = a1.mid(1).toInt(&row);
            if (a1[0] == letter && row && it.value()[QStringLiteral("value")].isDouble())
                out[n] = it.value()[QStringLiteral("value")].toDouble();
        }
        return out;
    };
    const auto check = [&](const char* name, const page_source& book) {
        SCOPED_TRACE(name);
        const QJsonObject cells = exported_report_cells(book, 1);
        const std::map<int, double> prices = column(cells, u'K');
        const std::map<int, double> quantities = column(cells, u'J');
        ASSERT_FALSE(prices.empty());
        // Each price cell keeps 3.456 while its format shows two decimals.
        for (const auto& [row, price] : prices) {
            EXPECT_EQ(price, 3.456) << row;
            EXPECT_EQ(cells[QStringLiteral("K%1").arg(row)][QStringLiteral("format")].toString(),
                      QStringLiteral("0.00"));
        }
        // The first price row is the first stock-in, whose quantity keeps 27.703.
        EXPECT_EQ(quantities.at(prices.begin()->first), 27.703);
    };
    tongji_mingxizhang_docs detail;
    set_up(detail);
    detail.build(build_detail_ledger({m}), QStringLiteral("一年级"), QStringLiteral("第一中学"));
    check("detail ledger", detail);
    tongji_yuemingxizhang_docs monthly;
    set_up(monthly);
    monthly.build(build_monthly_ledger({m}, 25), QStringLiteral("一年级"), QStringLiteral("第一中学"));
    check("monthly ledger", monthly);
}
