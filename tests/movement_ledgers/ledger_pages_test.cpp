/*
 * Tests for the page builders of the movement ledgers: the purchase, stock-in and stock-out
 * ledgers (taizhang_doc with one layout each), the purchase list, the triplicate and monthly
 * forms, and the daily ledger. Each test builds movement lines in memory with line or
 * lines_of_day, groups them with the matching function (ledger_pages over by_date, list_pages,
 * triplicate_forms, monthly_categories or daily_ledger_of), gives the page builder its page setup
 * and then builds it. Assertions read cell text by row and column through text_at. The two export
 * tests write the built pages to an xlsx workbook and read back each cell's stored value and
 * number format.
 */
#include "data/money.h"
#include "reports/movement_ledgers/pages/pad_right.h"
#include "reports/movement_ledgers/movement_reports.h"
#include "reports/movement_ledgers/pages/caigou_dan_doc.h"
#include "reports/movement_ledgers/pages/form_page_sets.h"
#include "reports/movement_ledgers/pages/ledger_cells.h"
#include "reports/movement_ledgers/pages/meiri_taizhang_doc.h"
#include "reports/movement_ledgers/pages/taizhang_doc.h"
#include "reports/engine/page_setup.h"
#include "reports/engine/views/report_export.h"

#include "platform/sheet/file_opener.h"

#include "support/report_readback.h"
#include "support/temp_dir.h"
#include "support/xlsx_readback.h"

#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using ado::ole_date;

namespace {

QString text_at(const qzv_table& t, int row, int col)
{
    const int i = t.find_cell(row, col);
    return i < 0 ? QStringLiteral("<none>") : t.range(i).text;
}

movement_line line(int id, ole_date date, double quantity, double price,
                   const QString& type = QStringLiteral("蔬菜"))
{
    movement_line l;
    l.id = id;
    l.date = date;
    l.name = QStringLiteral("白菜");
    l.danwei = QStringLiteral("公斤");
    l.type = type;
    l.quantity = quantity;
    l.unit_price = price;
    // The amount comes from the same amount_fen that the export test checks the sheet's 金额 cells
    // against, so the page amount and the expected amount are rounded alike.
    l.amount_fen = amount_fen(quantity, price);
    return l;
}

// n lines of one day, newest first, 2 x 1.00 each.
std::vector<movement_line> lines_of_day(int n, ole_date day, int first_id = 0)
{
    std::vector<movement_line> out;
    // Counting down gives descending ids, newest first: lines_of_day(3, d, 100) makes ids 103,
    // 102, 101. Every line is 2 x 1.00, which is 200 fen.
    for (int i = n; i >= 1; --i)
        out.push_back(line(first_id + i, day, 2, 1.0));
    return out;
}

paged_report ledger_of(const std::vector<movement_line>& newest_first)
{
    // Each ledger test shares this frame, the project 一食堂 over March 2024; only the lines differ.
    // The lines pass through by_date before ledger_pages splits them into pages.
    paged_report r;
    r.result = QStringLiteral("OK");
    r.params.xiangmu = QStringLiteral("一食堂");
    r.params.date_from = ole_date(2024, 3, 1);
    r.params.date_to = ole_date(2024, 3, 31);
    r.pages = ledger_pages(by_date(newest_first));
    return r;
}

// Row index of the first footer row of ledger page k (0-based): after the title block and the
// k earlier pages of 24 lines and 4 footer rows.
int footer_row(int k, int lines = 24, int title = 3)
{
    // For example, footer_row(1) = 3 + 1 * 28 + 24 = 55: the title block, then one full page of 28
    // rows, then that page's 24 line rows.
    return title + k * (lines + 4) + lines;
}

QString capitals_field(qint64 fen)
{
    // The footers show the capitals in a field padded to 20 characters, so the expected text pads
    // them the same way.
    return pad_right(fen_capitals(fen), 20);
}

} // namespace

TEST(LedgerPages, PurchaseLedgerClosesPagesByDayAndFootsEveryPage)
{
    // 25 lines on 1 March (one over a page), then one on 2 March.
    std::vector<movement_line> lines = lines_of_day(1, ole_date(2024, 3, 2, 8, 0, 0), 100);
    for (const movement_line& l : lines_of_day(25, ole_date(2024, 3, 1, 9, 0, 0)))
        lines.push_back(l);
    // The 26 lines make three pages: 24 lines of 1 March, the 25th line of 1 March alone, then the
    // single line of 2 March. That gives 3 + 3 * 28 = 87 rows.
    taizhang_doc doc(caigou_taizhang_layout());
    doc.set_page_setup(report::ledger_page_setup());
    doc.build(ledger_of(lines), QStringLiteral("阳光学校"));

    EXPECT_EQ(text_at(doc, 0, 0), QStringLiteral("阳光学校一食堂采购台账"));
    EXPECT_EQ(doc.row_count(), 3 + 3 * 28);
    EXPECT_EQ(doc.page_count(), 3); // one ledger page is one printed page
    EXPECT_EQ(text_at(doc, 3, 4), QStringLiteral("2"));
    EXPECT_EQ(text_at(doc, 3, 5), QStringLiteral("1.00"));
    EXPECT_EQ(text_at(doc, 3, 6), QStringLiteral("2.00"));
    // The first line row holds 1 March although the input lists 2 March first, so the pages run
    // oldest day first.
    EXPECT_EQ(text_at(doc, 3, 0), QStringLiteral("2024-03-01"));

    EXPECT_EQ(text_at(doc, footer_row(0), 0),
              QStringLiteral("  本页小计:￥48.00   当日合计:￥48.00"));
    // The capitals row carries 4800 fen, the 24 lines at 200 fen each.
    EXPECT_EQ(text_at(doc, footer_row(0) + 1, 0), QStringLiteral("  合计金额大写：") +
                                                      capitals_field(4800) +
                                                      QStringLiteral("     ￥48.00  "));
    EXPECT_EQ(text_at(doc, footer_row(0) + 2, 0),
              QStringLiteral("  操作人：          验收人：           保管人：          负责人："));
    EXPECT_EQ(text_at(doc, footer_row(0) + 3, 0), QStringLiteral("1"));
    // The 25th line of the day: its own page, the day sum running on.
    EXPECT_EQ(text_at(doc, footer_row(1), 0),
              QStringLiteral("  本页小计:￥2.00   当日合计:￥50.00"));
    // Row 55 - 22 = 33 is the third line slot of the second page. That page holds one line, so the
    // slot is an empty filler row.
    EXPECT_EQ(text_at(doc, footer_row(1) - 22, 0), QString()); // filler line
    // The next day: the closing wording, the running total of everything.
    EXPECT_EQ(text_at(doc, footer_row(2), 0),
              QStringLiteral("  本页小计:￥2.00    当日合计:￥2.00"));
    // The last page's capitals carry the whole ledger, 26 lines x 200 = 5200 fen, while its 本页小计
    // shows only that page's 2.00.
    EXPECT_EQ(text_at(doc, footer_row(2) + 1, 0), QStringLiteral("  合计金额大写：") +
                                                      capitals_field(5200) +
                                                      QStringLiteral("     ￥52.00  "));
    // The fourth footer row of each page holds that page's number alone.
    EXPECT_EQ(text_at(doc, footer_row(2) + 3, 0), QStringLiteral("3"));
}

TEST(LedgerPages, ALedgerThatEndsOnAFullPageHasNoClosingPage)
{
    taizhang_doc doc(caigou_taizhang_layout());
    doc.set_page_setup(report::ledger_page_setup());
    doc.build(ledger_of(lines_of_day(24, ole_date(2024, 3, 1))), QString());
    // Exactly 24 lines fill one page, 3 + 28 rows, and no closing page follows. A ledger with no
    // lines keeps only its 3 title rows and still counts as one page.
    EXPECT_EQ(doc.row_count(), 3 + 28);
    EXPECT_EQ(doc.page_count(), 1);
    EXPECT_EQ(text_at(doc, footer_row(0), 0),
              QStringLiteral("  本页小计:￥48.00   当日合计:￥48.00"));

    taizhang_doc empty(caigou_taizhang_layout());
    empty.set_page_setup(report::ledger_page_setup());
    empty.build(ledger_of({}), QString());
    EXPECT_EQ(empty.row_count(), 3);
    EXPECT_EQ(empty.page_count(), 1);
}

TEST(LedgerPages, StockOutAndStockInLedgersUseTheirOwnWordsAndColumns)
{
    std::vector<movement_line> lines = lines_of_day(2, ole_date(2024, 3, 1));
    // Only the first line given (id 2) has a note; the stock-out layout shows it in column 8,
    // under 出库项目, on the first line row.
    lines[0].note = QStringLiteral("午餐");
    taizhang_doc out(chuku_taizhang_layout());
    out.set_page_setup(report::ledger_page_setup());
    out.build(ledger_of(lines), QString());
    EXPECT_EQ(text_at(out, 0, 0), QStringLiteral("一食堂出库台账"));
    EXPECT_EQ(text_at(out, 2, 8), QStringLiteral("出库项目"));
    EXPECT_EQ(text_at(out, 3, 8), QStringLiteral("午餐"));
    // The spacing between the two sums differs by layout (compare the stock-in footer below), so
    // each layout's footer text is checked exactly.
    EXPECT_EQ(text_at(out, footer_row(0), 0),
              QStringLiteral("  本页小计:￥4.00     当日合计:￥4.00"));
    EXPECT_EQ(text_at(out, footer_row(0) + 1, 0), QStringLiteral("  合计金额大写：") +
                                                      capitals_field(400) +
                                                      QStringLiteral("    ￥4.00  "));

    taizhang_doc in(ruku_taizhang_layout());
    in.set_page_setup(report::ledger_page_setup());
    in.build(ledger_of(lines_of_day(2, ole_date(2024, 3, 1))), QString());
    EXPECT_EQ(text_at(in, 0, 0), QStringLiteral("一食堂入库台账"));
    // The stock-in layout has its own column widths; column 7 is 150 wide.
    EXPECT_DOUBLE_EQ(in.col(7).width, 150.0);
    EXPECT_EQ(text_at(in, footer_row(0), 0),
              QStringLiteral("  本页小计:￥4.00    当日合计:￥4.00"));
    EXPECT_EQ(in.page_count(), 1);
}

// The ledgers show quantities and prices to two decimals at most while the amounts come from
// the stored ones: the exported sheet holds each as stored under the shown format, so 数量 x
// 单价 gives 金额 and a column's sum is the book's.
TEST(LedgerPages, ExportedLedgersHoldTheStoredQuantities)
{
    // Quantities with more than two decimals. The page shows two decimals unless the rounded value
    // is whole: 27.703 shows as 27.70 under the format "0.00", but 12.0049 rounds to 12.00 and
    // shows as "12" under the format "0".
    const double quantities[] = {27.703, 0.333, 1.5, 12.0049};
    // The page's text, and the number format that shows the stored quantity as it.
    const char* const shown[][2] = {{"27.70", "0.00"}, {"0.33", "0.00"}, {"1.50", "0.00"}, {"12", "0"}};
    const double prices[] = {43.24, 3.456, 0.125, 2.5};
    // Prices always show two decimals: 3.456 becomes 3.46, and 0.125 becomes 0.13.
    const char* const shown_prices[] = {"43.24", "3.46", "0.13", "2.50"};
    std::vector<movement_line> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(line(4 - i, ole_date(2024, 3, 1, 9, 0, 0), quantities[i], prices[i]));
    const struct {
        const char* name;
        const taizhang_layout& layout;
    } ledgers[] = {{"purchases", caigou_taizhang_layout()},
                   {"stock-ins", ruku_taizhang_layout()},
                   {"stock-outs", chuku_taizhang_layout()}};
    for (const auto& ledger : ledgers) {
        SCOPED_TRACE(ledger.name);
        taizhang_doc doc(ledger.layout);
        doc.set_page_setup(report::ledger_page_setup());
        doc.build(ledger_of(lines), QString());

        temp_dir dir;
        QString saved;
        // The file opener is replaced so that the export records the path of the file it wrote
        // instead of opening it. It is reset before the ASSERT, so a failed export does not leave
        // the capture in place for later tests.
        sheet::set_file_opener([&](const QString& file) {
            saved = file;
            return true;
        });
        const bool ok = report::export_report(doc, QStringLiteral("台账"), nullptr, dir.path());
        sheet::set_file_opener({});
        ASSERT_TRUE(ok);
        const QJsonObject cells = read_xlsx(saved)[QStringLiteral("cells")].toObject();
        double sum = 0;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(text_at(doc, 3 + i, 4), QString::fromLatin1(shown[i][0]));
            // Table column 4 is sheet column E, column 5 is F and column 6 is G. Table rows count
            // from 0 and sheet rows from 1.
            const QJsonObject c = cells[QStringLiteral("E%1").arg(4 + i)].toObject();
            EXPECT_EQ(c[QStringLiteral("value")].toDouble(), quantities[i]);
            EXPECT_EQ(c[QStringLiteral("format")].toString(), QString::fromLatin1(shown[i][1]));
            sum += c[QStringLiteral("value")].toDouble();
            EXPECT_EQ(text_at(doc, 3 + i, 5), QString::fromLatin1(shown_prices[i]));
            const QJsonObject price = cells[QStringLiteral("F%1").arg(4 + i)].toObject();
            EXPECT_EQ(price[QStringLiteral("value")].toDouble(), prices[i]);
            EXPECT_EQ(price[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
            const QJsonObject amount = cells[QStringLiteral("G%1").arg(4 + i)].toObject();
            // The amount cell holds the rounded amount in yuan, amount_fen / 100, not quantity
            // times price, so the sheet's 金额 matches the book's amount.
            EXPECT_EQ(amount[QStringLiteral("value")].toDouble(),
                      double(amount_fen(quantities[i], prices[i])) / 100);
        }
        // An exact comparison of doubles: the sum of the exported cells equals the sum of the
        // stored quantities only if each cell holds the stored value unrounded.
        EXPECT_EQ(sum, quantities[0] + quantities[1] + quantities[2] + quantities[3]);
    }
}

// Every form shows quantities and prices to two decimals at most: its export holds them as
// stored under the shown format, whatever order the form puts its lines in, and the sheet's sum
// of a quantity column is the book's.
TEST(LedgerPages, ExportedFormsHoldTheStoredQuantitiesAndPrices)
{
    const double quantities[] = {27.703, 0.333, 1.5, 12.0049};
    const double prices[] = {3.456, 43.24, 0.125, 2.5};
    std::vector<movement_line> lines;
    // The forms may put their lines in any order, so the stored (quantity, price) pairs are sorted
    // here and the exported pairs are sorted before the two are compared.
    std::vector<std::pair<double, double>> stored;
    for (int i = 0; i < 4; ++i) {
        lines.push_back(line(4 - i, ole_date(2024, 3, 1, 9, 0, 0), quantities[i], prices[i]));
        stored.emplace_back(quantities[i], prices[i]);
    }
    std::sort(stored.begin(), stored.end());

    caigou_dan_params list;
    list.xiangmu = QStringLiteral("一食堂");
    list.date_from = list.date_to = ole_date(2024, 3, 1);
    paged_report forms;
    forms.params.xiangmu = QStringLiteral("一食堂");
    forms.pages = triplicate_forms(lines);
    monthly_report months;
    months.params.xiangmu = QStringLiteral("一食堂");
    months.params.date_from = months.params.date_to = ole_date(2024, 3, 1);
    months.categories = monthly_categories(lines);
    jgmeiri_taizhang day;
    day.xiangmu = QStringLiteral("一食堂");

    const struct {
        const char* name;
        std::function<std::unique_ptr<page_source>()> build;
        // first_row and the column letters are in sheet terms, counting rows from 1. The monthly
        // form puts the price column (D) before the quantity column (E), and the daily ledger
        // starts one row higher than the others.
        int first_row;        // the sheet row of the first line
        char quantity, price; // the columns
    } cases[] = {
        {"purchase list",
         [&] {
             auto doc = std::make_unique<caigou_dan_doc>();
             doc->set_page_setup(report::caigou_dan_page_setup());
             doc->build(list, list_pages(lines));
             return std::unique_ptr<page_source>(std::move(doc));
         },
         4, 'C', 'D'},
        {"purchase form",
         [&] {
             auto set = std::make_unique<sanlian_dan_docs>(caigou_sanlian_layout());
             set->set_page_setup(report::form_page_setup());
             set->build(forms, QString());
             return std::unique_ptr<page_source>(std::move(set));
         },
         4, 'E', 'F'},
        {"stock-in form",
         [&] {
             auto set = std::make_unique<sanlian_dan_docs>(ruku_sanlian_layout());
             set->set_page_setup(report::form_page_setup());
             set->build(forms, QString());
             return std::unique_ptr<page_source>(std::move(set));
         },
         4, 'E', 'F'},
        {"stock-out form",
         [&] {
             auto set = std::make_unique<sanlian_dan_docs>(chuku_sanlian_layout());
             set->set_page_setup(report::form_page_setup());
             set->build(forms, QString());
             return std::unique_ptr<page_source>(std::move(set));
         },
         4, 'E', 'F'},
        {"monthly stock-out form",
         [&] {
             auto set = std::make_unique<yue_dan_docs>(yue_chuku_dan_layout());
             set->set_page_setup(report::yue_dan_page_setup());
             set->build(months, QString());
             return std::unique_ptr<page_source>(std::move(set));
         },
         4, 'E', 'D'},
        {"daily ledger",
         [&] {
             auto doc = std::make_unique<meiri_taizhang_doc>();
             doc->set_page_setup(report::meiri_taizhang_page_setup());
             doc->build(daily_ledger_of(day, lines), QString());
             return std::unique_ptr<page_source>(std::move(doc));
         },
         3, 'C', 'F'},
    };
    std::vector<std::unique_ptr<page_source>> reports;
    for (const auto& c : cases)
        reports.push_back(c.build());
    // One cell map is returned per report, in the order of cases, so books[i] belongs to cases[i].
    const std::vector<QJsonObject> books = exported_reports_cells(reports);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const QJsonObject& cells = books[i];
        std::vector<std::pair<double, double>> exported;
        double sum = 0;
        for (int row = c.first_row; row < c.first_row + 4; ++row) {
            const QJsonObject q = cells[QStringLiteral("%1%2").arg(QChar(c.quantity)).arg(row)].toObject();
            const QJsonObject p = cells[QStringLiteral("%1%2").arg(QChar(c.price)).arg(row)].toObject();
            exported.emplace_back(q[QStringLiteral("value")].toDouble(), p[QStringLiteral("value")].toDouble());
            // A quantity's format is either "0" or "0.00", as the ledger test shows, so only its
            // leading '0' is checked.
            EXPECT_TRUE(q[QStringLiteral("format")].toString().startsWith(u'0')) << row;
            EXPECT_EQ(p[QStringLiteral("format")].toString(), QStringLiteral("0.00")) << row;
            sum += q[QStringLiteral("value")].toDouble();
        }
        std::sort(exported.begin(), exported.end());
        EXPECT_EQ(exported, stored);
        // 27.703 + 0.333 + 1.5 + 12.0049 = 41.5409. The sum is compared as fixed six-decimal text
        // because it is added in a different order from any expected double.
        EXPECT_EQ(QString::number(sum, 'f', 6), QStringLiteral("41.540900"));
    }
}

TEST(LedgerPages, PurchaseListTenToAPageWithPageOfPages)
{
    caigou_dan_params params;
    params.xiangmu = QStringLiteral("一食堂");
    params.org = QStringLiteral("阳光学校");
    params.date_from = ole_date(2024, 3, 1);
    params.date_to = ole_date(2024, 3, 1);

    caigou_dan_doc one;
    one.set_page_setup(report::caigou_dan_page_setup());
    // A single day's list with one line: 12 x 3.50 = 42.00. The date line uses the one-day form,
    // and column 5 is 备注.
    one.build(params, list_pages({line(1, ole_date(2024, 3, 1), 12, 3.5)}));
    EXPECT_EQ(text_at(one, 0, 0), QStringLiteral("一食堂采购单"));
    EXPECT_EQ(text_at(one, 1, 0),
              QStringLiteral("  单位：阳光学校        2024 年 3 月 1 日             单位：元"));
    EXPECT_EQ(text_at(one, 2, 5), QStringLiteral("备注"));
    EXPECT_EQ(text_at(one, 3, 2), QStringLiteral("12"));
    EXPECT_EQ(text_at(one, 3, 3), QStringLiteral("3.50"));
    EXPECT_EQ(text_at(one, 3, 4), QStringLiteral("42.00"));
    EXPECT_EQ(text_at(one, 3, 5), QString());
    EXPECT_EQ(one.range(one.find_cell(3, 1)).font.height, report_font().height); // 12 points
    // A list page holds 10 line rows, 3 to 12; the subtotal is on row 13, the capitals on row 14
    // and the page number on row 16. That makes 14 rows per page.
    EXPECT_EQ(text_at(one, 13, 0), QStringLiteral("  本页小计:￥42.00"));
    EXPECT_EQ(text_at(one, 14, 0), QStringLiteral("  合计金额大写：") + capitals_field(4200) +
                                       QStringLiteral("    ￥42.00  "));
    EXPECT_EQ(text_at(one, 16, 0), QStringLiteral("1/1"));
    EXPECT_EQ(one.page_count(), 1);

    params.date_to = ole_date(2024, 3, 31);
    caigou_dan_doc many;
    many.set_page_setup(report::caigou_dan_page_setup());
    // Over a date range, column 5 becomes 日期 and shows each line's date. The 25 lines fill pages
    // of 10, 10 and 5, so there are 3 pages.
    many.build(params, list_pages(lines_of_day(25, ole_date(2024, 3, 2))));
    EXPECT_EQ(text_at(many, 1, 0),
              QStringLiteral("  单位：阳光学校        2024年3月1日─2024年3月31日   单位：元"));
    EXPECT_EQ(text_at(many, 2, 5), QStringLiteral("日期"));
    EXPECT_EQ(text_at(many, 3, 5), QStringLiteral("2024-03-02"));
    EXPECT_EQ(many.page_count(), 3);
    // Row 3 + 14 + 11 is the capitals row of page 2. It carries 4000 fen, the 20 lines so far, not
    // that page's own 2000.
    EXPECT_EQ(text_at(many, 3 + 14 + 11, 0), QStringLiteral("  合计金额大写：") +
                                                 capitals_field(4000) +
                                                 QStringLiteral("    ￥40.00  "));
    EXPECT_EQ(text_at(many, 3 + 14 + 13, 0), QStringLiteral("2/3"));
    // 3 + 3 * 14 - 1 = 44 is the last row of the third page, where its page number sits.
    EXPECT_EQ(text_at(many, 3 + 3 * 14 - 1, 0), QStringLiteral("3/3"));

    caigou_dan_doc header;
    header.set_page_setup(report::caigou_dan_page_setup());
    // A header built from default parameters, with no lines, still makes one page.
    header.build_header(caigou_dan_params{});
    EXPECT_EQ(header.page_count(), 1);
}

TEST(LedgerPages, TriplicateFormsOfSixSevenAndThirteenRecords)
{
    paged_report r;
    r.params.xiangmu = QStringLiteral("一食堂");
    // Each form holds up to 6 records: 6 need 1 form, 7 need 2 and 13 need 3. Each form is one
    // document and one page.
    for (const auto& [records, forms] : {std::pair{6, 1}, std::pair{7, 2}, std::pair{13, 3}}) {
        SCOPED_TRACE(records);
        r.pages = triplicate_forms(lines_of_day(records, ole_date(2024, 3, 1)));
        sanlian_dan_docs set(caigou_sanlian_layout());
        set.set_page_setup(report::form_page_setup());
        set.build(r, QStringLiteral("阳光学校"));
        EXPECT_EQ(set.document_count(), forms);
        EXPECT_EQ(set.page_count(), forms);
        const qzv_table& last = set.document(forms - 1);
        EXPECT_EQ(last.row_count(), 10);
        // The last form totals only its own records. For 13 records, 13 - 6 * 2 = 1 record is
        // left, which is 200 fen.
        const int left = records - 6 * (forms - 1);
        // In the purchase layout the amount comes before ￥, as it does in the stock-in form below;
        // the stock-out form puts ￥ first.
        EXPECT_EQ(text_at(last, 9, 0), QStringLiteral("  合计: %1￥          大写：%2     ")
                                           .arg(fen_text(200 * left), capitals_field(200 * left)));
    }

    sanlian_dan_docs set(chuku_sanlian_layout());
    set.set_page_setup(report::form_page_setup());
    r.pages = triplicate_forms({line(1, ole_date(2024, 3, 1), 3, 2.5)});
    set.build(r, QString());
    const qzv_table& f = set.document(0);
    // The stock-out form has 12 columns; its last column holds the vertical strip checked at the
    // end of the test.
    EXPECT_EQ(f.col_count(), 12);
    EXPECT_EQ(text_at(f, 0, 0), QStringLiteral("一食堂物资出库清单"));
    EXPECT_EQ(text_at(f, 1, 0),
              QStringLiteral("   单位:                编号：                 单位：元   "));
    EXPECT_EQ(text_at(f, 3, 4), QStringLiteral("3"));
    EXPECT_EQ(text_at(f, 3, 5), QStringLiteral("2.50"));
    EXPECT_EQ(text_at(f, 3, 6), QStringLiteral("7.50"));
    EXPECT_EQ(text_at(f, 9, 0), QStringLiteral("  合计: ￥7.50          大写：") +
                                    capitals_field(750) + QStringLiteral("     "));
    // The stock-in form: 13 columns with the expiry date, the strip ending 验货人.
    sanlian_dan_docs in(ruku_sanlian_layout());
    in.set_page_setup(report::form_page_setup());
    std::vector<movement_line> lots = {line(1, ole_date(2024, 3, 1), 3, 2.5)};
    lots[0].baozhi_riqi = ole_date(2024, 9, 1);
    r.pages = triplicate_forms(lots);
    in.build(r, QString());
    const qzv_table& g = in.document(0);
    EXPECT_EQ(g.col_count(), 13);
    EXPECT_EQ(text_at(g, 0, 0), QStringLiteral("一食堂物资入库清单"));
    EXPECT_EQ(text_at(g, 2, 7), QStringLiteral("保质日期"));
    EXPECT_EQ(text_at(g, 3, 7), QStringLiteral("2024-09-01"));
    // The stock-in form puts the amount before ￥, as the purchase form does, unlike the stock-out
    // form checked above.
    EXPECT_EQ(text_at(g, 9, 0), QStringLiteral("  合计: 7.50￥          大写：") +
                                    capitals_field(750) + QStringLiteral("     "));
    EXPECT_TRUE(text_at(g, 2, 12).endsWith(QStringLiteral("验\r\n货\r\n人")));
    EXPECT_EQ(in.page_count(), 1);

    const QString strip = text_at(f, 2, 11);
    // The strip is one cell of 52 characters, with its words broken onto lines by CR LF; it ends
    // with 领, 料 and 人, each on its own line.
    EXPECT_EQ(strip.size(), 52);
    EXPECT_TRUE(strip.endsWith(QStringLiteral("领\r\n料\r\n人")));
    EXPECT_EQ(set.page_count(), 1);
}

TEST(LedgerPages, MonthlyFormsOfTwentyFourAndTwentyFiveRecords)
{
    monthly_report r;
    r.params.xiangmu = QStringLiteral("一食堂");
    r.params.date_from = r.params.date_to = ole_date(2013, 5, 1);
    // All lines have the type 蔬菜, so monthly_categories yields one category and one document. 24
    // lines fit its first page: 3 + 28 rows, with the page number on row 30.
    r.categories = monthly_categories(lines_of_day(24, ole_date(2013, 5, 1)));
    yue_dan_docs set(yue_ruku_dan_layout());
    set.set_page_setup(report::yue_dan_page_setup());
    set.build(r, QString());
    ASSERT_EQ(set.document_count(), 1);
    const qzv_table& d = set.document(0);
    EXPECT_EQ(text_at(d, 1, 0), QStringLiteral(" 日期:2013年5月1日    物资类别：蔬菜"));
    EXPECT_EQ(d.row_count(), 3 + 28);
    EXPECT_EQ(text_at(d, 30, 0), QStringLiteral("1/1"));
    EXPECT_EQ(set.page_count(), 1);

    r.categories = monthly_categories(lines_of_day(25, ole_date(2013, 5, 1)));
    yue_dan_docs out(yue_chuku_dan_layout());
    out.set_page_setup(report::yue_dan_page_setup());
    out.build(r, QString());
    const qzv_table& o = out.document(0);
    // 25 lines take two pages, 3 + 56 rows. Each page has its own signature row (rows 29 and 57,
    // which differ by one space) and its own page number (rows 30 and 58).
    EXPECT_EQ(o.row_count(), 3 + 56);
    EXPECT_EQ(text_at(o, 30, 0), QStringLiteral("1/2"));
    EXPECT_EQ(text_at(o, 29, 0),
              QStringLiteral("  领料人：            保管人：        食堂责人："));
    EXPECT_EQ(text_at(o, 57, 0),
              QStringLiteral("  领料人：             保管人：        食堂责人："));
    // The capitals on the second page carry all 25 lines, 25 x 200 = 5000 fen.
    EXPECT_EQ(text_at(o, 56, 0), QStringLiteral("  合计金额大写：") + capitals_field(5000) +
                                     QStringLiteral("    ￥50.00  "));
    EXPECT_EQ(text_at(o, 58, 0), QStringLiteral("2/2"));
    EXPECT_EQ(out.page_count(), 2);
}

TEST(LedgerPages, DailyLedgerWithAndWithoutTheSubsidy)
{
    jgmeiri_taizhang day;
    day.xiangmu = QStringLiteral("一食堂");
    day.yinggai_renshu = 10;
    day.shiji_renshu = 9;
    day.price = 1.0;
    day.shipu = QStringLiteral("米饭");
    // Due is 10 diners x 1.00 = 10.00. Spent is 3 x 4.50 + 1 x 0.01 = 13.51. The remainder is
    // 10.00 - 13.51 = -3.51, so overspending shows as a negative 余.
    std::vector<movement_line> lines = {line(2, ole_date(2024, 3, 5), 3, 4.5),
                                        line(1, ole_date(2024, 3, 5), 1, 0.01)};
    lines[0].note = QStringLiteral("损耗");
    meiri_taizhang_doc doc;
    doc.set_page_setup(report::meiri_taizhang_page_setup());
    doc.build(daily_ledger_of(day, lines), QStringLiteral("阳光学校"));
    EXPECT_EQ(text_at(doc, 0, 0), QStringLiteral("阳光学校一食堂日使用台账"));
    EXPECT_EQ(text_at(doc, 2, 7), QStringLiteral("损耗"));
    EXPECT_EQ(text_at(doc, 4, 0), QStringLiteral("合计"));
    EXPECT_EQ(text_at(doc, 4, 6), QStringLiteral("13.51"));
    EXPECT_EQ(text_at(doc, 5, 0), QStringLiteral("  应用餐 10 人       实际用餐  9 人。"));
    EXPECT_EQ(text_at(doc, 6, 0), QStringLiteral("  食谱：米饭"));
    EXPECT_EQ(text_at(doc, 7, 0),
              QStringLiteral("  应支付 10.00 元  、   实际支付 13.51 元   、   余 -3.51 元。"));
    // Nine rows: the title, the header, the two lines (rows 2 and 3), the 合计 row (row 4), then the
    // rows for diners, menu and payment.
    EXPECT_EQ(doc.row_count(), 9);
    EXPECT_EQ(doc.page_count(), 1);

    // With the subsidy off and no lines, the diner row and the due and remainder figures are not
    // shown. The menu row moves up to row 3 with a visible top border, a 备注 row appears because
    // beizhu is set, and only 实际支付 remains, for 7 rows.
    day.buzhu_qiyong = 0;
    day.beizhu = QStringLiteral("晴");
    meiri_taizhang_doc off;
    off.set_page_setup(report::meiri_taizhang_page_setup());
    off.build(daily_ledger_of(day, {}), QString());
    EXPECT_EQ(text_at(off, 2, 6), QStringLiteral("0.00"));
    EXPECT_EQ(text_at(off, 3, 0), QStringLiteral("  食谱：米饭"));
    EXPECT_EQ(off.range(off.find_cell(3, 0)).style.top.visible, 1);
    EXPECT_EQ(text_at(off, 4, 0), QStringLiteral("  备注：晴"));
    EXPECT_EQ(text_at(off, 5, 0), QStringLiteral("  实际支付 0.00 元。"));
    EXPECT_EQ(off.row_count(), 7);
}
