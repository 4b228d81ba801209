/*
 * Checks every account report for each of three periods, all ending 31 December, against the
 * generated book. A material the book empties must show zero quantity and zero value at both
 * prices wherever a report lists it. A material that keeps stock must still show a quantity on the
 * stocktaking.
 */
#include "closings.h"
#include "typed_book.h"

#include "support/doc_fixture.h"

using namespace typed_book;
using ado::ole_date;

class GeneratedBookAccounts : public doc_fixture {};
INSTANTIATE_TEST_SUITE_P(Dialects, GeneratedBookAccounts, ::testing::Values(0), dialect_name);

// Whatever the period, a material with no stock on hand at its end is worth 0.00 on every
// account report, at both prices; a material that keeps stock is not.
TEST_P(GeneratedBookAccounts, AMaterialWithNoStockClosesAtZero)
{
    const generated_book book = generate(doc, conn);

    // Periods starting in January, June and November differ in how much movement lies before the
    // first day, while the balance day stays 1 January.
    for (const int first_month : {1, 6, 11}) {
        account_query q;
        q.xiangmu = project;
        q.balance_day = ole_date(2024, 1, 1);
        q.first_day = ole_date(2024, first_month, 1);
        q.last_day = ole_date(2024, 12, 31);
        ledger_inputs in;
        in.xiangmu = project;
        in.first_day = q.first_day;
        in.last_day = q.last_day;
        in.balance_day = q.balance_day;

        const chaoshi_pandian_report taking = compute_chaoshi_pandian(doc, q);
        ASSERT_EQ(taking.result, result_ok);
        const wuzi_mingxizhang_report statement = compute_wuzi_mingxizhang(doc, q);
        ASSERT_EQ(statement.result, result_ok);
        const wuzi_yuemingxizhang_report consumption = compute_wuzi_yuemingxizhang(doc, q);
        ASSERT_EQ(consumption.result, result_ok);
        const auto detail = compute_detail_ledger(doc, in);
        const auto monthly = compute_monthly_ledger(doc, in);
        ASSERT_EQ(detail.result, result_ok);
        ASSERT_EQ(monthly.result, result_ok);

        int checked = 0;
        for (const QString& name : materials) {
            const std::string why = name.toStdString() + " from month " + std::to_string(first_month);
            const bool empty = book.emptied.contains(name);
            const auto taken = closings::stocktaking(taking, name);
            // Only an emptied material may be missing from the stocktaking.
            if (!taken) {
                EXPECT_TRUE(empty) << why << ": no stock and no movement, so not listed";
                continue;
            }
            // A zero quantity and being emptied must go together, in both directions.
            EXPECT_EQ(taken->num == 0, empty) << why;
            if (!empty)
                continue;
            ++checked;
            EXPECT_EQ(taken->jinjia, 0) << why;
            EXPECT_EQ(taken->shoujia, 0) << why;
            // The other reports are checked only where they list the material. For the pairs,
            // second is the closing value.
            if (const auto b = closings::statement(statement, name)) {
                EXPECT_EQ(b->jinjia, 0) << why;
                EXPECT_EQ(b->shoujia, 0) << why;
            }
            if (const auto c = closings::consumption(consumption, name)) {
                EXPECT_EQ(c->second, 0) << why;
            }
            if (const auto l = closings::ledger(detail.book, name)) {
                EXPECT_EQ(l->second, 0) << why;
            }
            if (const auto l = closings::ledger(monthly.book, name)) {
                EXPECT_EQ(l->second, 0) << why;
            }
        }
        // At least one emptied material must reach the zero checks in each period, so the test
        // cannot pass vacuously.
        EXPECT_GT(checked, 0);
    }
}
