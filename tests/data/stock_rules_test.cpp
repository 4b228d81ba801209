/*
 * Unit tests of the stock rules: taking a quantity from a lot, changing an issued quantity,
 * shifting a lot when a purchase quantity changes, and the decimal helpers these use. take_stock
 * and change_stock_out compare quantities in thousandths after a sign test on the plain values,
 * and the tables below trace each edge of that rule, including NaN and infinity and quantities
 * whose thousandths exceed 32 bits. The remaining tests check that remainders are kept as
 * decimals, so a lot issued or bought back to its end reads exactly 0, neither a binary remainder
 * nor negative zero.
 */
#include "data/money.h"
#include "data/stock_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One take_stock case: lot stock, quantity asked, whether it is refused, and when it is not, the
// quantity recorded and the stock left.
struct take_case {
    const char* why;
    double stock;
    double wanted;
    bool refused;
    double taken;
    double left;
};

// The shortage rule compares in thousandths, after a sign test on the plain values.
const take_case take_cases[] = {
    {"part of the lot", 10, 4, false, 4, 6},
    {"exactly what is left", 6, 6, false, 6, 0},
    {"nothing left", 0, 0.5, true, 0, 0},
    {"a little more, same thousandth: takes the lot", 10, 10.0004, false, 10, 0},
    {"a little less, same thousandth: still takes the lot", 10, 9.9996, false, 10, 0},
    {"one thousandth less stays as asked", 10, 9.9994, false, 9.9994, 10 - 9.9994},
    {"more by over half a thousandth", 10, 10.0006, true, 0, 0},
    {"more by two thousandths", 10, 10.002, true, 0, 0},
    {"negative lot and a tiny quantity both scale to 0", -0.001, 0.0004, false, -0.001, 0},
    {"short by 0.0004 but equal in thousandths", 0.0006, 0.001, false, 0.0006, 0},
    {"short by 0.0004 and a thousandth apart", 0.0004, 0.0008, true, 0, 0},
    {"beyond the 32-bit range of thousandths", 3e6, 3e6 + 0.0004, false, 3e6, 0},
    {"beyond the 32-bit range, short by a unit", 3e6, 3e6 + 1, true, 0, 0},
};

// Thousandth traces for the trickier rows: 0.0006 and 0.001 both land on 1, so the lot's 0.0006 is
// taken; 0.0004 lands on 0 and 0.0008 on 1, so that pair is refused; 3e6 is 3e9 thousandths, past
// the 2147483647 an int32 holds, yet 3e6 + 0.0004 still counts as equal.
class TakeStock : public ::testing::TestWithParam<take_case> {};

TEST_P(TakeStock, FollowsTheThousandthsRule)
{
    const take_case& c = GetParam();
    const stock_out_result r = take_stock(c.stock, c.wanted);
    ASSERT_EQ(r.refused, c.refused);
    if (!c.refused) {
        EXPECT_DOUBLE_EQ(r.taken, c.taken);
        // left is compared with a tolerance because 10 - 9.9994 is not exact in binary, and it
        // must never go below zero.
        EXPECT_NEAR(r.left, c.left, 1e-12);
        EXPECT_GE(r.left, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeStock, ::testing::ValuesIn(take_cases));

TEST(StockRules, ScaledThousandthsTruncatesTowardZero)
{
    // 9.9996 lands on 10000 and 9.9994 on 9999, the split the take cases rely on.
    EXPECT_EQ(scaled_thousandths(10), 10000);
    EXPECT_EQ(scaled_thousandths(9.9996), 10000);
    EXPECT_EQ(scaled_thousandths(9.9994), 9999);
    // x * 1000 between -1.5 and 0.5 lands on 0.
    EXPECT_EQ(scaled_thousandths(-0.0014), 0);
    EXPECT_EQ(scaled_thousandths(0.00049), 0);
    EXPECT_EQ(scaled_thousandths(-0.0016), -1);
}

TEST(StockRules, QuantitiesThatAreNoNumberAreRefused)
{
    // A NaN or infinite quantity is refused whichever argument carries it, and a NaN shifted stock
    // never allows a purchase change.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(take_stock(10, nan).refused);
    EXPECT_TRUE(take_stock(nan, 1).refused);
    EXPECT_TRUE(take_stock(10, -inf).refused);
    EXPECT_TRUE(change_stock_out(10, 1, nan).refused);
    EXPECT_FALSE(purchase_change_allowed(nan));
}

// One change_stock_out case: lot stock, old and new quantities, and when accepted the quantity
// recorded, the amount given back to the lot (negative when more is taken) and the lot's new
// stock.
struct change_case {
    const char* why;
    double stock;
    double old_num;
    double new_num;
    bool refused;
    double chuku_num;
    double delta;
    double lot_stock;
};

const change_case change_cases[] = {
    {"less gives back", 6, 4, 3, false, 3, 1, 7},
    {"same quantity moves nothing", 6, 4, 4, false, 4, 0, 6},
    {"more within the lot", 2, 4, 6, false, 6, -2, 0},
    {"more than the lot holds is refused", 2, 4, 9, true, 0, 0, 0},
    {"more by a hair over the lot takes the lot", 2, 4, 6.0004, false, 6, -2, 0},
    {"more by over half a thousandth is refused", 2, 4, 6.0006, true, 0, 0, 0},
    {"giving back is never refused, even from a lot below 0", -1, 4, 3, false, 3, 1, 0},
    {"the lot is written with seven decimals", 1.0 / 3, 1, 0.5, false, 0.5, 0.5, 0.8333333},
};

class ChangeStockOut : public ::testing::TestWithParam<change_case> {};

TEST_P(ChangeStockOut, NeverTakesTheLotBelowZero)
{
    const change_case& c = GetParam();
    // Traces: 4 to 6 from a lot of 2 takes 2, delta -2, lot 0; 6.0004 needs 2.0004, equal to the
    // lot's 2 in thousandths, so 6 is recorded; giving 1 back to a lot at -1 lands on 0; 1/3 plus
    // 0.5 is written as 0.8333333.
    const stock_out_change r = change_stock_out(c.stock, c.old_num, c.new_num);
    ASSERT_EQ(r.refused, c.refused);
    if (!c.refused) {
        EXPECT_DOUBLE_EQ(r.chuku_num, c.chuku_num);
        EXPECT_DOUBLE_EQ(r.delta, c.delta);
        EXPECT_DOUBLE_EQ(r.lot_stock, c.lot_stock);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeStockOut, ::testing::ValuesIn(change_cases));

TEST(StockRules, PurchaseQuantityShiftsStockByTheDifference)
{
    // 10 bought, 4 issued: raising to 12 then 15 moves the lot by 2 and then 3.
    EXPECT_DOUBLE_EQ(shifted_stock(12, 10, 6), 8);
    // shifted_stock adds new less old to the stock: 6 + 2 = 8, then 8 + 3 = 11.
    EXPECT_DOUBLE_EQ(shifted_stock(15, 12, 8), 11);
    // Lowering by exactly what is left passes; by more does not.
    EXPECT_TRUE(purchase_change_allowed(shifted_stock(4, 10, 6)));
    EXPECT_FALSE(purchase_change_allowed(shifted_stock(3.999, 10, 6)));
    // What a lot has issued, bought: exactly 0 is left, never the binary sum's remainder.
    EXPECT_EQ(shifted_stock(78.816, 114.225, exact_difference(114.225, 78.816)), 0.0);
    // 10.3 less 3.1 less 4.07 is kept as a decimal remainder, so buying back 7.17 of 10.3 lands
    // exactly on 0, without a negative sign.
    const double left = exact_difference(exact_difference(10.3, 3.1), 4.07);
    EXPECT_EQ(shifted_stock(7.17, 10.3, left), 0.0);
    EXPECT_FALSE(std::signbit(shifted_stock(7.17, 10.3, left)));
    // The binary sum 0.1 + 0.2 is not 0.3; the decimal sum is.
    EXPECT_EQ(moved_stock(0.1, 0.2), 0.3);
    EXPECT_TRUE(std::isnan(moved_stock(std::nan(""), 1)));
    // Rounding to seven decimals turns -0.00000001 into plain 0.0, not negative zero.
    EXPECT_EQ(seven_decimals(-0.00000001), 0.0);
    EXPECT_FALSE(std::signbit(seven_decimals(0.1 + 0.2 - 0.3)));
}

} // namespace

// A lot issued in parts keeps the decimal left, so the part that takes the rest records the
// quantity typed and the lot ends at exactly 0.
TEST(StockRules, ALotIssuedInPartsKeepsTheDecimalLeft)
{
    // 1.005 less 0.335 compares equal to the literal 0.67, and 0.67 less 0.335 to 0.335, so the
    // last part of 0.335 equals the lot and is taken whole, leaving 0.
    const stock_out_result first = take_stock(1.005, 0.335);
    EXPECT_EQ(first.left, 0.67);
    const stock_out_result second = take_stock(first.left, 0.335);
    EXPECT_EQ(second.left, 0.335);
    const stock_out_result last = take_stock(second.left, 0.335);
    EXPECT_FALSE(last.refused);
    EXPECT_EQ(last.taken, 0.335);
    EXPECT_EQ(last.left, 0.0);
}
