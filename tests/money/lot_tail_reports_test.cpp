/*
 * Loads the rice tail book and checks how rice closes on the account reports. The first test reads
 * the stocktaking and the statement at both prices for March, April and both months together, then
 * May, when a new lot sits beside the emptied one. The second test requires the consumption report
 * and the detail and monthly ledgers to agree on the opening and closing for each month from March
 * to May.
 */
#include "closings.h"
#include "typed_book.h"

#include "support/doc_fixture.h"

using ado::ole_date;

namespace {

const QString rice = QStringLiteral("大米");
using typed_book::project;

// The balance day stays 1 March, before the lot is taken in on 2 March. The period ends on the
// 28th so that every month fits.
account_query period(int first_month, int last_month)
{
    account_query q;
    q.xiangmu = project;
    q.balance_day = ole_date(2024, 3, 1);
    q.first_day = ole_date(2024, first_month, 1);
    q.last_day = ole_date(2024, last_month, 28);
    return q;
}

// Copies the account query's project and days so that the ledgers cover exactly the span the
// account reports do.
ledger_inputs ledger_period(int first_month, int last_month)
{
    const account_query q = period(first_month, last_month);
    ledger_inputs in;
    in.xiangmu = q.xiangmu;
    in.first_day = q.first_day;
    in.last_day = q.last_day;
    in.balance_day = q.balance_day;
    return in;
}

} // namespace

// March sees the first two stock-outs of the 大米 lot; April's empties it with the tail; in May,
// with a new lot of the material, the old lot opens at 0.00.
class LotTailReports : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        typed_book::add_rice_tail_book(doc, conn);
    }
};
STOREROOM_BOTH_DIALECTS(LotTailReports);

TEST_P(LotTailReports, StocktakingAndStatementAtBothPrices)
{
    // In the March case, 33 fen is 101 - 34 - 34 at the purchase price and 51 is 151 - 50 - 50 at
    // the sale price. The 0.335 left is 1.005 - 0.335 - 0.335. Once the tail is issued, every
    // field is 0.
    const struct {
        const char* why;
        int first, last;
        closings::balance closing;
    } cases[] = {
        {"March: 1.01 - 0.68, 1.51 - 1.00", 3, 3, {33, 51, 0.335}},
        {"April: the tail empties it", 4, 4, {0, 0, 0}},
        {"March to April", 3, 4, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto taking = closings::stocktaking(compute_chaoshi_pandian(doc, period(c.first, c.last)), rice);
        ASSERT_TRUE(taking) << c.why;
        EXPECT_EQ(taking->jinjia, c.closing.jinjia) << c.why;
        EXPECT_EQ(taking->shoujia, c.closing.shoujia) << c.why;
        EXPECT_EQ(taking->num, c.closing.num) << c.why;

        const wuzi_mingxizhang_report statement = compute_wuzi_mingxizhang(doc, period(c.first, c.last));
        // The statement's result is compared with the text "OK" before any of its rows are read.
        ASSERT_EQ(statement.result, QStringLiteral("OK"));
        const auto s = closings::statement(statement, rice);
        ASSERT_TRUE(s) << c.why;
        EXPECT_EQ(s->jinjia, c.closing.jinjia) << c.why;
        EXPECT_EQ(s->shoujia, c.closing.shoujia) << c.why;
    }

    // May opens with the emptied lot at 0.00 and the new lot taken in during the month.
    const auto may = closings::stocktaking(compute_chaoshi_pandian(doc, period(5, 5)), rice, true);
    ASSERT_TRUE(may);
    EXPECT_EQ(may->jinjia, 0);
    EXPECT_EQ(may->shoujia, 0);
    const wuzi_mingxizhang_report statement = compute_wuzi_mingxizhang(doc, period(5, 5));
    ASSERT_EQ(statement.result, QStringLiteral("OK"));
    const auto s = closings::statement(statement, rice, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->jinjia, 0);
}

TEST_P(LotTailReports, ConsumptionAndLedgersOpenAtZeroAfterTheTail)
{
    // Values are in fen at the purchase price. April opens at March's 33 and the 33-fen tail
    // closes it at 0. May's closing of 200 is the new lot of 2 at 1.00.
    const struct {
        const char* why;
        int month;
        std::int64_t opening, closing;
    } cases[] = {
        {"March", 3, 0, 33},
        {"April: opens at 0.33, the tail closes it", 4, 33, 0},
        {"May: the emptied lot opens at 0.00, the new lot closes at 2.00", 5, 0, 200},
    };
    // Each month's opening and closing must be the same on all three reports.
    for (const auto& c : cases) {
        const wuzi_yuemingxizhang_report consumption =
            compute_wuzi_yuemingxizhang(doc, period(c.month, c.month));
        ASSERT_EQ(consumption.result, QStringLiteral("OK"));
        const auto row = closings::consumption(consumption, rice);
        ASSERT_TRUE(row) << c.why;
        EXPECT_EQ(row->first, c.opening) << c.why;
        EXPECT_EQ(row->second, c.closing) << c.why;

        const auto detail = closings::ledger(compute_detail_ledger(doc, ledger_period(c.month, c.month)).book, rice);
        ASSERT_TRUE(detail) << c.why;
        EXPECT_EQ(detail->first, c.opening) << c.why;
        EXPECT_EQ(detail->second, c.closing) << c.why;

        const auto monthly = closings::ledger(compute_monthly_ledger(doc, ledger_period(c.month, c.month)).book, rice);
        ASSERT_TRUE(monthly) << c.why;
        EXPECT_EQ(monthly->first, c.opening) << c.why;
        EXPECT_EQ(monthly->second, c.closing) << c.why;
    }
}
