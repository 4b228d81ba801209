/*
 * Tests the movement report computations end to end against the ledger fixture, which
 * STOREROOM_BOTH_DIALECTS instantiates as a parameterised suite. Each test seeds records through
 * the fixture helpers in order: bought for purchases, stocked for stock-ins of a purchase, and
 * issued for stock-outs of a lot. It then calls a compute_ function with the fixture's doc and a
 * movement_report_inputs. It checks the returned pages, their fen sums and, for overflow, the
 * texts that taizhang_doc and sanlian_dan_doc place on a built page.
 */
#include "data/money.h"
#include "reports/movement_ledgers/movement_reports.h"
#include "reports/movement_ledgers/pages/pad_right.h"
#include "reports/movement_ledgers/pages/sanlian_dan_doc.h"
#include "reports/movement_ledgers/pages/taizhang_doc.h"

#include "ledger_fixture.h"

using ado::ole_date;

class MovementReports : public ledger_fixture {};
STOREROOM_BOTH_DIALECTS(MovementReports);

TEST_P(MovementReports, PurchaseLedgerPagesByCalendarDayWithFenTotals)
{
    // 25 purchases on 1 March at different hours, then one on 2 March; one of 0.01 and one
    // whose amount ends in .995 before rounding.
    for (int i = 0; i < 25; ++i)
        bought(purchase(QStringLiteral("大米"), 1, 2.0, ole_date(2024, 3, 1, 6 + i % 12, i, 0)));
    bought(purchase(QStringLiteral("葱"), 1, 0.01, ole_date(2024, 3, 2, 7, 0, 0)));
    bought(purchase(QStringLiteral("姜"), 3, 0.335, ole_date(2024, 3, 2, 8, 0, 0)));

    // The range starts at 15:00 on 1 March, yet all 25 purchases of that day from 06:00 on are
    // counted, and params.date_from comes back as the bare day. So the start is taken by calendar
    // day.
    const paged_report r =
        compute_purchase_ledger(doc, inputs(ole_date(2024, 3, 1, 15, 0, 0), ole_date(2024, 3, 2)));
    ASSERT_TRUE(r.ok()) << r.result.toStdString();
    // 25 lines on 1 March split 24 and 1, and 2 March starts its own page of 2.
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.pages[0].lines.size(), 24u);
    EXPECT_EQ(r.pages[1].lines.size(), 1u);
    EXPECT_EQ(r.pages[2].lines.size(), 2u);
    // The second page holds only the 25th line of 1 March: its page sum is 200 fen, while the day
    // sum runs on to 25 x 200 = 5000.
    EXPECT_EQ(r.pages[1].page_fen, 200);
    EXPECT_EQ(r.pages[1].day_fen, 5000);
    EXPECT_EQ(r.pages[2].day_fen, 1 + 101); // 3 x 0.335 = 1.005, printed and summed as 1.01
    EXPECT_EQ(r.pages[2].running_fen, 5102);
    EXPECT_EQ(fen_capitals(r.pages[2].running_fen), QStringLiteral("伍拾壹元贰分"));
    EXPECT_TRUE(r.params.date_from == ole_date(2024, 3, 1));
    // Called without a project, inputs carries 一食堂 into the report's params.
    EXPECT_EQ(r.params.xiangmu, QStringLiteral("一食堂"));
}

// Only the 1-yuan purchase of 一食堂 counts. 一食堂教工 is not a prefix match, and a project literally
// named 一食% is matched only when asked for by that exact text, so % is no wildcard here.
TEST_P(MovementReports, TheProjectIsMatchedExactly)
{
    bought(purchase(QStringLiteral("大米"), 1, 1, ole_date(2024, 3, 1), QStringLiteral("一食堂")));
    bought(
        purchase(QStringLiteral("大米"), 1, 2, ole_date(2024, 3, 1), QStringLiteral("一食堂教工")));
    bought(purchase(QStringLiteral("大米"), 1, 4, ole_date(2024, 3, 1), QStringLiteral("一食%")));
    const paged_report r =
        compute_purchase_list(doc, inputs(ole_date(2024, 3, 1), ole_date(2024, 3, 1)));
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].page_fen, 100);

    movement_report_inputs wild =
        inputs(ole_date(2024, 3, 1), ole_date(2024, 3, 1), QStringLiteral("一食%"));
    EXPECT_EQ(compute_purchase_list(doc, wild).pages[0].page_fen, 400);
}

// Name and supplier filters match substrings (大米 in 东北大米, 西城 in 西城供货), and a line must pass both.
// Only b at 2 yuan remains.
TEST_P(MovementReports, OtherFiltersMatchAnywhereAndAllApply)
{
    jgshipin_caigou a = purchase(QStringLiteral("东北大米"), 1, 1, ole_date(2024, 3, 1));
    jgshipin_caigou b = purchase(QStringLiteral("东北大米"), 1, 2, ole_date(2024, 3, 1));
    b.gonghuoshang = QStringLiteral("西城供货");
    jgshipin_caigou c = purchase(QStringLiteral("菜油"), 1, 4, ole_date(2024, 3, 1));
    bought(a);
    bought(b);
    bought(c);
    movement_report_inputs in = inputs(ole_date(2024, 3, 1), ole_date(2024, 3, 1));
    in.name = QStringLiteral("大米");
    in.gonghuoshang = QStringLiteral("西城");
    const paged_report r = compute_purchase_forms(doc, in);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].page_fen, 200);

    // A start after the end matches nothing.
    EXPECT_TRUE(compute_purchase_forms(doc, inputs(ole_date(2024, 3, 2), ole_date(2024, 3, 1)))
                    .pages.empty());
}

// One lot bought at 30.00 and stocked at 32.50 is issued 2 and then 1, under two projects. Each
// report's total shows which price it uses.
TEST_P(MovementReports, StockOutReportsPriceByReportAndMatchTheStockOutProjectExactly)
{
    const jgshipin_caigou p =
        bought(purchase(QStringLiteral("牛肉"), 10, 30.0, ole_date(2024, 3, 1)));
    const jgshipin_ruku lot = stocked(p, ole_date(2024, 3, 1, 9, 0, 0), 32.5);
    issued(lot, 2, ole_date(2024, 3, 3, 11, 0, 0), QStringLiteral("午餐"));
    issued(lot, 1, ole_date(2024, 3, 3, 17, 0, 0), QStringLiteral("午餐加菜"));

    movement_report_inputs in = inputs(ole_date(2024, 3, 1), ole_date(2024, 3, 31));
    const paged_report ledger = compute_stock_out_ledger(doc, in);
    ASSERT_EQ(ledger.pages.size(), 1u);
    EXPECT_EQ(ledger.pages[0].page_fen, 9000); // 3 at the purchase price 30.00
    EXPECT_EQ(ledger.pages[0].lines[0].note, QStringLiteral("午餐"));

    const paged_report forms = compute_stock_out_forms(doc, in);
    ASSERT_EQ(forms.pages.size(), 1u);
    EXPECT_EQ(forms.pages[0].page_fen, 9750); // at the stock-out price 32.50

    // Exact project match drops 午餐加菜: 2 x 3000 = 6000 fen. The monthly report prices the same 2 at
    // 32.50, giving 6500.
    in.ck_xiangmu = QStringLiteral("午餐");
    EXPECT_EQ(compute_stock_out_ledger(doc, in).pages[0].page_fen, 6000);

    const monthly_report monthly = compute_monthly_stock_out(doc, in);
    ASSERT_EQ(monthly.categories.size(), 1u);
    EXPECT_EQ(monthly.categories[0].type, QStringLiteral("粮油"));
    EXPECT_EQ(monthly.categories[0].pages[0].running_fen, 6500);
}

namespace {

// True when any range of the built page has exactly this text.
bool shows(const qzv_table& page, const QString& text)
{
    for (const auto& r : page.ranges())
        if (r.text == text)
            return true;
    return false;
}

} // namespace

// Figures stored beyond what the dialogs take (by another tool): the line's amount, and every
// total and capitals text that takes it in, show the mark; what came before keeps its figures.
TEST_P(MovementReports, AnAmountBeyondHoldingIsMarkedInItsLineAndEveryTotalAfterIt)
{
    // The 1 March purchase is the only line on page one. The 1e20 purchase and the oil both fall
    // on 2 March, so they share page two.
    bought(purchase(QStringLiteral("大米"), 1, 2.0, ole_date(2024, 3, 1, 8, 0, 0)));
    bought(purchase(QStringLiteral("大米"), 1e20, 2.0, ole_date(2024, 3, 2, 8, 0, 0)));
    const jgshipin_caigou oil = bought(purchase(QStringLiteral("菜油"), 10, 3.0, ole_date(2024, 3, 2, 9, 0, 0)));
    const jgshipin_ruku lot = stocked(oil, ole_date(2024, 3, 2, 10, 0, 0), 1e20);
    issued(lot, 2, ole_date(2024, 3, 3, 11, 0, 0));
    const movement_report_inputs in = inputs(ole_date(2024, 3, 1), ole_date(2024, 3, 31));
    const QString mark = fen_overflow_mark;

    const paged_report ledger = compute_purchase_ledger(doc, in);
    ASSERT_EQ(ledger.pages.size(), 2u);
    EXPECT_EQ(ledger.pages[0].running_fen, 200);
    EXPECT_EQ(ledger.pages[1].lines[0].amount_fen, fen_overflow);
    EXPECT_EQ(ledger.pages[1].lines[1].amount_fen, 3000);
    for (const std::int64_t total : {ledger.pages[1].page_fen, ledger.pages[1].day_fen,
                                     ledger.pages[1].running_fen})
        EXPECT_EQ(total, fen_overflow);
    // The first page's subtotal keeps its real 2.00 figures, while the last subtotal and the grand
    // total, which take in the overflowing line, print the mark.
    taizhang_doc ledger_page(caigou_taizhang_layout());
    ledger_page.build(ledger, QString());
    EXPECT_TRUE(shows(ledger_page, caigou_taizhang_layout().subtotal.arg(QStringLiteral("2.00"),
                                                                        QStringLiteral("2.00"))));
    EXPECT_TRUE(shows(ledger_page, caigou_taizhang_layout().last_subtotal.arg(mark, mark)));
    EXPECT_TRUE(shows(ledger_page, caigou_taizhang_layout().total.arg(pad_right(mark, 20), mark)));

    // At the stock-out price the triplicate form cannot hold it; at the purchase price the
    // stock-out ledger can.
    const paged_report forms = compute_stock_out_forms(doc, in);
    ASSERT_EQ(forms.pages.size(), 1u);
    EXPECT_EQ(forms.pages[0].page_fen, fen_overflow);
    // The oil was stocked at 1e20 a unit, so its two issued units overflow on the form. The ledger
    // prices them at the purchase price of 3.00, giving 600 fen.
    sanlian_dan_doc form(chuku_sanlian_layout());
    form.build(forms.pages[0], in.xiangmu, QString());
    EXPECT_TRUE(shows(form, chuku_sanlian_layout().total.arg(mark, pad_right(mark, 20))));
    EXPECT_EQ(compute_stock_out_ledger(doc, in).pages.at(0).page_fen, 600);
}

// The purchases are dated 20 February and the stock-ins on 1 March (i 0..3) and 2 March (i 4..6).
// The ledger therefore pages 4 and 3 by stock-in day, and forms of six give 2 pages.
TEST_P(MovementReports, StockInReportsReadTheStockInDates)
{
    for (int i = 0; i < 7; ++i) {
        const jgshipin_caigou p =
            bought(purchase(QStringLiteral("鸡蛋"), 1, 1.5, ole_date(2024, 2, 20)));
        stocked(p, ole_date(2024, 3, 1 + i / 4, 8, i, 0), 1.5);
    }
    const movement_report_inputs in = inputs(ole_date(2024, 3, 1), ole_date(2024, 3, 2));
    const paged_report ledger = compute_stock_in_ledger(doc, in);
    ASSERT_EQ(ledger.pages.size(), 2u);
    EXPECT_EQ(ledger.pages[0].lines.size(), 4u);
    EXPECT_EQ(ledger.pages[1].lines.size(), 3u);
    EXPECT_EQ(compute_stock_in_forms(doc, in).pages.size(), 2u);
    EXPECT_EQ(compute_monthly_stock_in(doc, in).categories.at(0).pages.at(0).lines.size(), 7u);
    // A range covering only the purchase dates finds nothing, since the stock-in dates are what is
    // read.
    EXPECT_TRUE(compute_stock_in_ledger(doc, inputs(ole_date(2024, 2, 20), ole_date(2024, 2, 28)))
                    .pages.empty());
}

TEST_P(MovementReports, AFailedLoadGivesItsMessageAndNoPages)
{
    bought(purchase(QStringLiteral("大米"), 1, 1, ole_date(2024, 3, 1)));
    // Closing the connection after seeding makes every load fail.
    conn.close();
    const movement_report_inputs in = inputs(ole_date(2024, 3, 1), ole_date(2024, 3, 1));
    for (const paged_report& r :
         {compute_purchase_ledger(doc, in), compute_stock_in_ledger(doc, in),
          compute_stock_out_ledger(doc, in), compute_purchase_list(doc, in),
          compute_purchase_forms(doc, in), compute_stock_in_forms(doc, in),
          compute_stock_out_forms(doc, in)}) {
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.result, QStringLiteral("当前连接已断开,请重新连接。"));
        EXPECT_TRUE(r.pages.empty());
    }
    // A failed monthly load shows as not ok; for the stock-out one, only its empty category list
    // is checked.
    EXPECT_FALSE(compute_monthly_stock_in(doc, in).ok());
    EXPECT_TRUE(compute_monthly_stock_out(doc, in).categories.empty());
}
