/*
 * Tests the ordering used after a column heading click. sorted_order returns an index order over
 * cell texts, keyed as numbers, leading-digit integers or plain text, and stable for equal keys in
 * either direction. The file also checks that the stock bound typed into a movement filter row
 * reaches both stock queries with its decimals.
 */
#include "movements/column_sort.h"
#include "movements/movement_filters.h"

#include <gtest/gtest.h>

namespace {

// The order of cells after a heading click, as the texts in that order.
QStringList sorted(sort_kind kind, const QStringList& cells, bool descending)
{
    // sorted_order yields indices into cells, so the indices are mapped back to texts that the
    // expectations can compare directly.
    QStringList out;
    for (const int i : sorted_order(kind, cells, descending))
        out << cells[i];
    return out;
}

TEST(ColumnSort, KeysOfEachKindAndStableOrderInBothDirections)
{
    // Each case carries its reason, which is streamed on failure. For example, 5a and 5b both key
    // as 5 by their leading digits, so they keep their input order both ascending and descending,
    // while kg has no number and so sorts as 0, between -1 and 2.
    const struct {
        const char* why;
        sort_kind kind;
        QStringList cells;
        bool descending;
        QStringList expected;
    } cases[] = {
        {"prices as numbers, not text", sort_kind::number, {"10.00", "9.50", "100.00"}, false,
         {"9.50", "10.00", "100.00"}},
        {"decimals count under a decimal-comma locale", sort_kind::number, {"9.50", "9.20", "9.35"},
         false, {"9.20", "9.35", "9.50"}},
        {"a text without a number reads 0", sort_kind::number, {"2", "kg", "-1"}, false, {"-1", "kg", "2"}},
        {"ids by their leading digits", sort_kind::integer, {"0000000012", "0000000003", "x"}, true,
         {"0000000012", "0000000003", "x"}},
        {"equal keys keep their order ascending", sort_kind::integer, {"5a", "3", "5b"}, false,
         {"3", "5a", "5b"}},
        {"and descending", sort_kind::integer, {"5a", "3", "5b"}, true, {"5a", "5b", "3"}},
        {"dates by their text", sort_kind::text, {"2024-10-01", "2024-09-30", "2023-12-31"}, false,
         {"2023-12-31", "2024-09-30", "2024-10-01"}},
        {"a prefix first", sort_kind::text, {"abc", "ab", "b"}, false, {"ab", "abc", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorted(c.kind, c.cells, c.descending), c.expected) << c.why;
}

TEST(ColumnSort, TheStockBoundKeepsItsDecimals)
{
    movement_filter_row row;
    row.stock = QStringLiteral("0.5");
    EXPECT_EQ(stock_in_query(row).kucun_num.value, 0.5);
    // A leading space and a trailing unit do not stop the bound being read, and the decimals
    // survive, so the value is 12.75 rather than 12.
    row.stock = QStringLiteral(" 12.75kg");
    EXPECT_EQ(lots_with_stock_query(row).kucun_num.value, 12.75);
}

} // namespace
