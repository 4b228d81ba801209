/*
 * Loads the rice tail book and checks each line amount, in fen, of the movement reports for March
 * and April. It also checks the spending the daily ledger counts on 10 April.
 */
#include "typed_book.h"

#include "reports/movement_ledgers/daily_ledger.h"
#include "reports/movement_ledgers/movement_reports.h"

#include "support/doc_fixture.h"

using ado::ole_date;

namespace {

using typed_book::project;

movement_report_inputs movements_of(int month)
{
    movement_report_inputs in;
    in.xiangmu = project;
    in.date_from = ole_date(2024, month, 1);
    // Ending on the 28th fits every month.
    in.date_to = ole_date(2024, month, 28);
    return in;
}

// Flattens the lines of every page, in order, into one list.
std::vector<qint64> line_fen(const paged_report& r)
{
    std::vector<qint64> out;
    for (const ledger_page& p : r.pages)
        for (const movement_line& l : p.lines)
            out.push_back(l.amount_fen);
    return out;
}

} // namespace

// March sees the first two stock-outs of the 大米 lot; April's empties it with the tail; in May,
// with a new lot of the material, the old lot opens at 0.00.
class LotTailMovements : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        typed_book::add_rice_tail_book(doc, conn);
    }
};
STOREROOM_BOTH_DIALECTS(LotTailMovements);

TEST_P(LotTailMovements, MovementReportsAndTheDailyLedger)
{
    // Each 0.335 at 1.00 is worth 34 fen, and April's tail takes the rest of the lot's 101: 101 -
    // 34 - 34 = 33. At the sale price the tail is 151 - 50 - 50 = 51.
    EXPECT_EQ(line_fen(compute_stock_out_ledger(doc, movements_of(3))), (std::vector<qint64>{34, 34}));
    EXPECT_EQ(line_fen(compute_stock_out_ledger(doc, movements_of(4))), (std::vector<qint64>{33}));
    EXPECT_EQ(line_fen(compute_stock_out_forms(doc, movements_of(4))), (std::vector<qint64>{51}));
    const monthly_report monthly = compute_monthly_stock_out(doc, movements_of(4));
    ASSERT_EQ(monthly.categories.size(), 1u);
    EXPECT_EQ(monthly.categories[0].pages.back().running_fen, 51);

    jgmeiri_taizhang day;
    day.xiangmu = project;
    day.riqi = ole_date(2024, 4, 10, 10, 0, 0);
    // The day holds only the tail's stock-out, counted at the purchase price.
    EXPECT_EQ(compute_daily_ledger(doc, day).spending_fen, 33);
}

