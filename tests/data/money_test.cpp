#include "data/money.h"
#include "data/records/jgshipin_chuku.h"
#include "data/stock_out_amounts.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

namespace {

QString cells_text(const std::array<QString, 8>& cells)
{
    return QStringList(cells.begin(), cells.end()).join(u' ');
}

} // namespace

// Every figure here is the decimal the user typed, worked out by hand: a binary product or sum
// lies just below the half fen in each of these cases and would round the other way.
TEST(Money, StoredDecimalsRoundHalfAwayFromZero)
{
    const struct {
        double value;
        const char* plain;
        const char* trimmed;
    } shown[] = {
        {19.775, "19.78", "19.78"},
        {8.665, "8.67", "8.67"},
        {-8.665, "-8.67", "-8.67"},
        {78.195, "78.20", "78.20"},
        {1.005, "1.01", "1.01"},
        {40.005, "40.01", "40.01"},
        {2643.735, "2643.74", "2643.74"},
        {-0.004, "0.00", "0"},
        {0.005, "0.01", "0.01"},
    };
    for (const auto& c : shown) {
        EXPECT_EQ(format_amount(c.value), QLatin1String(c.plain)) << c.value;
        EXPECT_EQ(format_amount_trimmed(c.value), QLatin1String(c.trimmed)) << c.value;
    }

    const struct {
        double quantity, price;
        std::int64_t fen;
    } products[] = {
        {23, 114.945, 264374}, // 2643.735
        {0.335, 1.00, 34},     // 0.335
        {1.005, 1.00, 101},    // 1.005
        {1.005, 1.50, 151},    // 1.5075
        {0.335, 1.50, 50},     // 0.5025
        {3, 0.335, 101},       // 1.005
        {-3, 0.335, -101},     // -1.005
        {0.1, 0.2, 2},         // 0.02
    };
    for (const auto& c : products)
        EXPECT_EQ(amount_fen(c.quantity, c.price), c.fen) << c.quantity << " x " << c.price;
}

TEST(Money, QuantitiesAddUpExactly)
{
    // A running quantity of 10.001 + 30.004 is 40.005 and shows 40.01.
    const double running = exact_sum(10.001, 30.004);
    EXPECT_EQ(running, 40.005);
    EXPECT_EQ(format_amount_trimmed(running), QStringLiteral("40.01"));
    EXPECT_EQ(exact_sum(0.1, 0.2), 0.3);
    double left = 1.005;
    for (int i = 0; i < 3; ++i)
        left = exact_difference(left, 0.335);
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(exact_difference(exact_sum(1e6, 0.001), 1e6), 0.001);
}

TEST(Money, CapitalsAndDigitCellsOfHalfFen)
{
    const struct {
        double amount;
        const char16_t* capitals;
        const char* cells;
    } cases[] = {
        {2643.735, u"贰仟陆佰肆拾叁元柒角肆分", "0 0 2 6 4 3 7 4"},
        {19.775, u"壹拾玖元柒角捌分", "0 0 0 0 1 9 7 8"},
        {8.665, u"捌元陆角柒分", "0 0 0 0 0 8 6 7"},
        {1.005, u"壹元壹分", "0 0 0 0 0 1 0 1"},
        {0.005, u"零元壹分", "0 0 0 0 0 0 0 1"},
        {-8.665, u"负捌元陆角柒分", "0 0 0 0 0 -8 -6 -7"},
        {999999.995, u"壹佰万元", "10 0 0 0 0 0 0 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_money_capitals(c.amount), QString::fromUtf16(c.capitals)) << c.amount;
        EXPECT_EQ(cells_text(amount_digit_cells(c.amount)), QLatin1String(c.cells)) << c.amount;
    }
    EXPECT_EQ(fen_capitals(amount_fen(23, 114.945)), QStringLiteral("贰仟陆佰肆拾叁元柒角肆分"));
    EXPECT_EQ(cells_text(amount_digit_cells(std::nan(""))), QStringLiteral("# # # # # # # #"));
    EXPECT_EQ(fen_text(-5), QStringLiteral("-0.05"));
    EXPECT_EQ(fen_text_trimmed(1200), QStringLiteral("12"));
}

// An amount too large to hold never reads as 0: it shows the mark, and so does every sum,
// difference and running total that takes it in, however it was kept.
TEST(Money, AnAmountBeyondHoldingIsMarkedThroughEverySum)
{
    const std::int64_t beyond[] = {amount_fen(1e20, 2.0), amount_fen(2.0, 1e308),
                                   amount_fen(std::nan(""), 1.0), fen::of(1e17),
                                   fen::of(std::nan("")), fen_sum(INT64_MAX, 1),
                                   fen_difference(INT64_MIN + 1, 2)};
    for (const std::int64_t f : beyond) {
        EXPECT_EQ(f, fen_overflow);
        EXPECT_EQ(fen_sum(f, 100), fen_overflow);
        EXPECT_EQ(fen_sum(-100, f), fen_overflow);
        EXPECT_EQ(fen_difference(100, f), fen_overflow);
        EXPECT_EQ(fen_negated(f), fen_overflow);
        double kept = 12.5;
        fen::add(kept, f);
        fen::add(kept, 100);
        EXPECT_EQ(fen::of(kept), fen_overflow);
        EXPECT_EQ(format_amount(kept), fen_overflow_mark);
        EXPECT_EQ(fen_text(f), fen_overflow_mark);
        EXPECT_EQ(fen_text_trimmed(f), fen_overflow_mark);
        EXPECT_EQ(fen_capitals(f), fen_overflow_mark);
        EXPECT_EQ(cells_text(fen_digit_cells(f)), QStringLiteral("# # # # # # # #"));
    }
    // The largest quantity and price a dialog takes still give an amount that is held.
    EXPECT_EQ(amount_fen(largest_figure, largest_figure), 1000000000000000000LL);
    EXPECT_EQ(fen_sum(-250, 100), -150);
    EXPECT_EQ(fen_difference(100, -250), 350);
}

namespace {

jgshipin_chuku stock_out(int chuku_id, double chuku_num, double price, double chuku_price)
{
    jgshipin_chuku c;
    c.chuku_id = chuku_id;
    c.chuku_num = chuku_num;
    c.price = price;
    c.chuku_price = chuku_price;
    return c;
}

} // namespace

// The stock-out that empties its lot takes the lot's tail; the others are worth quantity x price.
TEST(StockOutAmounts, TheStockOutThatEmptiesItsLotTakesTheTail)
{
    // Lot 7: 1.005 at 1.00 (sale price 1.50), worth 1.01 (1.51 at the sale price), issued as
    // three stock-outs of 0.335 (0.34 each, 0.50 each at the sale price).
    // Lot 8: 23 at 114.945 (sale 120), emptied by one stock-out.
    // Lot 9: 1 at 0.335, overdrawn by two stock-outs of 0.6: no tail, 0.201 -> 0.20 each.
    // Lot 10: 1.005 at 1.00 issued by ids 23 (day 1), 21 and 22 (both day 2): by date, then id,
    // so 22 empties it.
    std::vector<stock_out_step> steps = {
        {13, 7, 3.0, 0.335, 1.005, 1.00, 1.50}, {11, 7, 1.0, 0.335, 1.005, 1.00, 1.50},
        {12, 7, 2.0, 0.335, 1.005, 1.00, 1.50}, {14, 8, 1.0, 23, 23, 114.945, 120},
        {15, 9, 1.0, 0.6, 1, 0.335, 0.5},       {16, 9, 2.0, 0.6, 1, 0.335, 0.5},
        {22, 10, 2.0, 0.335, 1.005, 1.00, 1.00}, {23, 10, 1.0, 0.335, 1.005, 1.00, 1.00},
        {21, 10, 2.0, 0.335, 1.005, 1.00, 1.00},
    };
    stock_out_amounts amounts;
    amounts.take_lots(steps);

    const struct {
        const char* why;
        jgshipin_chuku c;
        std::int64_t at_price, at_chuku_price;
    } cases[] = {
        {"lot 7, first", stock_out(11, 0.335, 1.00, 1.50), 34, 50},
        {"lot 7, second", stock_out(12, 0.335, 1.00, 1.50), 34, 50},
        {"lot 7, the tail: 1.01 - 0.68, and 1.51 - 1.00", stock_out(13, 0.335, 1.00, 1.50), 33, 51},
        {"lot 8, emptied at once: 2643.735 and 2760", stock_out(14, 23, 114.945, 120), 264374,
         276000},
        {"lot 9, overdrawn", stock_out(15, 0.6, 0.335, 0.5), 20, 30},
        {"lot 9, overdrawn, no tail", stock_out(16, 0.6, 0.335, 0.5), 20, 30},
        {"lot 10, day 1", stock_out(23, 0.335, 1.00, 1.00), 34, 34},
        {"lot 10, day 2, lower id", stock_out(21, 0.335, 1.00, 1.00), 34, 34},
        {"lot 10, day 2, the tail", stock_out(22, 0.335, 1.00, 1.00), 33, 33},
        {"a stock-out of no lot taken", stock_out(99, 0.335, 1.00, 1.50), 34, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amounts.at_price(c.c), c.at_price) << c.why;
        EXPECT_EQ(amounts.at_chuku_price(c.c), c.at_chuku_price) << c.why;
    }
    // Lot 7 issued in full is worth what it was taken in at: 1.01 - 0.34 - 0.34 - 0.33 = 0.00.
    EXPECT_EQ(amount_fen(1.005, 1.00) - 34 - 34 - 33, 0);
}
