/*
 * Tests that `insert_chaoshi_pandian_data` keeps rows sorted by date, then stock-in id, then type,
 * then stock-out id. Dates a fraction of a second apart count as the same moment. A row whose key
 * equals an existing one goes before it. `get_chaoshi_pandian_data_at` returns a default record
 * for an index outside the array.
 */
#include "reports/accounts/statements/chaoshi_pandian_records.h"

#include <gtest/gtest.h>

namespace {

// Sets only the fields that take part in ordering; every other field keeps its default.
jgchaoshi_pandian_data row(double day, int ruku_id, int leixing, int chuku_id)
{
    jgchaoshi_pandian_data r;
    r.riqi = ado::ole_date(day);
    r.ruku_id = ruku_id;
    r.leixing = leixing;
    r.chuku_id = chuku_id;
    return r;
}

// The defaulted `operator==` lets `EXPECT_EQ` compare whole vectors of keys.
struct key {
    int ruku_id, leixing, chuku_id;
    bool operator==(const key&) const = default;
};

std::vector<key> keys(const std::vector<jgchaoshi_pandian_data>& rows)
{
    std::vector<key> out;
    for (const auto& r : rows)
        out.push_back({r.ruku_id, r.leixing, r.chuku_id});
    return out;
}

// An OLE date counts days, and the fraction .5 is noon of that day.
constexpr double day = 45000.5;
// 0.3 seconds expressed as a fraction of a day, the unit OLE dates use.
constexpr double a_third_of_a_second = 0.3 / 86400.0;

struct order_case {
    const char* why;
    std::vector<jgchaoshi_pandian_data> inserted;
    std::vector<key> expected;
};

class PandianOrder : public ::testing::TestWithParam<order_case> {};

// Inserts the rows one by one in the listed order, starting from an empty array. The sorted
// position therefore comes from the insert function alone.
TEST_P(PandianOrder, RowsEndInKeyOrder)
{
    std::vector<jgchaoshi_pandian_data> rows;
    for (const auto& r : GetParam().inserted)
        insert_chaoshi_pandian_data(r, rows);
    EXPECT_EQ(keys(rows), GetParam().expected) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PandianOrder,
    ::testing::Values(
        order_case{"one row into an empty array", {row(day, 1, 0, 0)}, {{1, 0, 0}}},
        order_case{"the stock-in of a lot comes before its stock-out of the same day",
                   {row(day, 7, 1, 3), row(day, 7, 0, 0)}, {{7, 0, 0}, {7, 1, 3}}},
        order_case{"stock-outs of one lot and day by stock-out id",
                   {row(day, 7, 1, 9), row(day, 7, 1, 4)}, {{7, 1, 4}, {7, 1, 9}}},
        order_case{"a third of a second later is the same moment, so the lot id decides",
                   {row(day, 5, 0, 0), row(day + a_third_of_a_second, 2, 0, 0)},
                   {{2, 0, 0}, {5, 0, 0}}},
        order_case{"dates first",
                   {row(day + 1, 1, 0, 0), row(day, 9, 1, 9)}, {{9, 1, 9}, {1, 0, 0}}}));

TEST(PandianRecords, EqualKeyGoesBeforeAndOutOfRangeReadsDefault)
{
    std::vector<jgchaoshi_pandian_data> rows;
    // `first` and `second` differ only in `chu_num`, so `rows[0].chu_num == 2` shows that the
    // later row went before the earlier one.
    auto first = row(day, 3, 1, 4);
    first.chu_num = 1;
    auto second = first;
    second.chu_num = 2;
    insert_chaoshi_pandian_data(first, rows);
    insert_chaoshi_pandian_data(second, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].chu_num, 2);

    // With two rows, −1 lies below the range and 2 lies one past its end.
    for (int index : {-1, 2}) {
        const auto r = get_chaoshi_pandian_data_at(index, rows);
        EXPECT_EQ(r.ruku_id, 0);
        EXPECT_EQ(r.chu_num, 0);
        EXPECT_TRUE(r.shipin.name.isEmpty());
    }
}

} // namespace
