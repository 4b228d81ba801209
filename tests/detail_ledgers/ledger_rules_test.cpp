// The pure rules of the two ledgers: row order, digit cells, settlement months, pages and
// contents entries.

#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/ledger_contents_layout.h"
#include "data/money.h"
#include "reports/accounts/detail_ledgers/ledger_row_order.h"
#include "reports/accounts/detail_ledgers/month_split.h"
#include "reports/accounts/detail_ledgers/monthly_ledger.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <random>

namespace {

// One second as a fraction of a day, the unit of an ole_date day number.
constexpr double second = 1.0 / 86400.0;

// In these tests leixing 0 is a stock-in and 1 a stock-out; chuku_id stays 0 for stock-ins.
jgtongji_mingxizhang_data row(double day, int ruku_id, int leixing, int chuku_id = 0)
{
    jgtongji_mingxizhang_data r;
    r.riqi = ado::ole_date(day);
    r.ruku_id = ruku_id;
    r.leixing = leixing;
    r.chuku_id = chuku_id;
    return r;
}

jgtongji_mingxizhang_data stock_in(ado::ole_date day, double num, double price, int id = 1)
{
    jgtongji_mingxizhang_data r;
    r.riqi = day;
    r.ruku_id = id;
    r.ru_num = num;
    r.ru_price = price;
    return r;
}

jgtongji_mingxizhang_data stock_out(ado::ole_date day, double num, double price, int id = 1)
{
    jgtongji_mingxizhang_data r;
    r.riqi = day;
    r.ruku_id = id;
    r.leixing = 1;
    r.chuku_id = id;
    r.chu_num = num;
    r.chu_price = price;
    return r;
}

// Writes each row as ruku_id/leixing/chuku_id, space-separated, e.g. "4/0/0 4/1/9", so that a
// whole order compares as one string.
QString keys(const std::vector<jgtongji_mingxizhang_data>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << QStringLiteral("%1/%2/%3").arg(r.ruku_id).arg(r.leixing).arg(r.chuku_id);
    return out.join(u' ');
}

// Joins the eight cells with spaces, e.g. 4.35 gives "0 0 0 0 0 4 3 5".
QString digits(double amount)
{
    const auto cells = amount_digit_cells(amount);
    return QStringList(cells.begin(), cells.end()).join(u' ');
}

QStringList zhaiyao(const std::vector<jgtongji_yuemingxizhang_data>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.zhaiyao;
    return out;
}

} // namespace

TEST(LedgerRowOrder, SameMomentWithinHalfASecondThenIdsThenKind)
{
    // Day 45356 at 10:00; the cases below sit fractions of a second away from it.
    const double ten = 45356 + 10.0 / 24;
    struct order_case {
        const char* why;
        std::vector<jgtongji_mingxizhang_data> inserted;
        const char* expected;
    };
    // Times less than half a second apart count as one moment: 0.2 s and 0.6 s are 0.4 s apart,
    // but 0 s and 0.6 s are not. Within one moment the rows order by ruku_id, then by kind, then
    // by chuku_id.
    const order_case cases[] = {
        {"0.2 s and 0.6 s are one moment: the lot's stock-in before its stock-out",
         {row(ten + 0.6 * second, 4, 1, 9), row(ten + 0.2 * second, 4, 0)}, "4/0/0 4/1/9"},
        {"one moment, different lots: the smaller ruku_id first",
         {row(ten + 0.2 * second, 5, 0), row(ten + 0.6 * second, 4, 1, 9)}, "4/1/9 5/0/0"},
        {"0.6 s apart: by time whatever the ids",
         {row(ten + 0.6 * second, 1, 0), row(ten, 9, 1, 9)}, "9/1/9 1/0/0"},
        {"two stock-outs of one lot at one moment: by chuku_id",
         {row(ten, 4, 1, 12), row(ten, 4, 1, 11)}, "4/1/11 4/1/12"},
        {"before day 0 the time of day counts on from the day: 06:00 (-1.25) before 18:00 (-1.75)",
         {row(-1.75, 1, 0), row(-1.25, 2, 0)}, "2/0/0 1/0/0"},
        {"a date that is not valid goes last",
         {row(ten, 8, 0),
          [] { auto r = row(0, 7, 0); r.riqi = ado::ole_date::invalid_date(); return r; }()},
         "8/0/0 7/0/0"},
    };
    // Each case must give the same order whether inserted one row at a time or sorted all at once.
    for (const auto& c : cases) {
        std::vector<jgtongji_mingxizhang_data> one_by_one;
        for (const auto& r : c.inserted)
            insert_tongji_mingxizhang_data(r, one_by_one);
        EXPECT_EQ(keys(one_by_one), QString::fromLatin1(c.expected)) << c.why;
        auto sorted = c.inserted;
        sort_ledger_rows(sorted);
        EXPECT_EQ(keys(sorted), QString::fromLatin1(c.expected)) << c.why;
    }

    // One by one only: two null dates are one moment, so a null row goes among the null rows
    // by its ids, passing over the valid rows that it cannot be ordered with.
    const auto null_row = [](int ruku_id) {
        auto r = row(0, ruku_id, 0);
        r.riqi = ado::ole_date::null_date();
        return r;
    };
    // These cases are run through insertion only.
    const order_case inserted_only[] = {
        {"two null dates: by ids", {null_row(7), null_row(3)}, "3/0/0 7/0/0"},
        {"a null row before the null row with the larger lot, ahead of a valid row",
         {null_row(7), row(ten, 8, 0), null_row(3)}, "3/0/0 7/0/0 8/0/0"},
    };
    for (const auto& c : inserted_only) {
        std::vector<jgtongji_mingxizhang_data> one_by_one;
        for (const auto& r : c.inserted)
            insert_tongji_mingxizhang_data(r, one_by_one);
        EXPECT_EQ(keys(one_by_one), QString::fromLatin1(c.expected)) << c.why;
    }

    // Index 1 on a one-row vector is out of range and yields a default row: hang_leixing 0, empty
    // zhaiyao.
    const auto none = get_tongji_yuemingxizhang_data_at(1, {jgtongji_yuemingxizhang_data{}});
    EXPECT_EQ(none.hang_leixing, 0);
    EXPECT_TRUE(none.zhaiyao.isEmpty());
    // Index -1 likewise yields a default row with ruku_id 0, while index 0 returns the stored row.
    EXPECT_EQ(get_tongji_mingxizhang_data_at(-1, {row(1, 3, 0)}).ruku_id, 0);
    EXPECT_EQ(get_tongji_mingxizhang_data_at(0, {row(1, 3, 0)}).ruku_id, 3);
}

TEST(LedgerRowOrder, SortingMatchesOneByOneInsertionOnWholeSeconds)
{
    // The fixed seed 7 makes every run draw the same 50 rounds.
    std::mt19937 gen(7);
    // With 30 rows spread over only 41 seconds and ids from 1 to 4, equal times are common, so the
    // id and kind tie-breaks are all exercised.
    std::uniform_int_distribution<int> seconds(0, 40), ids(1, 4), kind(0, 1);
    for (int round = 0; round < 50; ++round) {
        std::vector<jgtongji_mingxizhang_data> rows;
        for (int i = 0; i < 30; ++i)
            rows.push_back(row(45000 + seconds(gen) * second, ids(gen), kind(gen), ids(gen)));
        std::vector<jgtongji_mingxizhang_data> one_by_one;
        for (const auto& r : rows)
            insert_tongji_mingxizhang_data(r, one_by_one);
        sort_ledger_rows(rows);
        // ASSERT stops at the first round in which the two orders differ.
        ASSERT_EQ(keys(rows), keys(one_by_one));
        // Rows with equal keys but different times could still be swapped while the keys match;
        // comparing day numbers too catches that.
        for (std::size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i].riqi.day_number(), one_by_one[i].riqi.day_number());
    }
}

TEST(LedgerDigits, WholeFenIntoEightCells)
{
    struct digit_case {
        double amount;
        const char* cells;
    };
    const digit_case cases[] = {
        {4.35, "0 0 0 0 0 4 3 5"},
        {0.29, "0 0 0 0 0 0 2 9"},
        {10.00 - 9.90, "0 0 0 0 0 0 1 0"},
        {1 * 4.35, "0 0 0 0 0 4 3 5"},
        {12.34, "0 0 0 0 1 2 3 4"},
        {8.0, "0 0 0 0 0 8 0 0"},
        {-12.5, "0 0 0 0 -1 -2 -5 0"},
        {-12.34, "0 0 0 0 -1 -2 -3 -4"},
        {999999.99, "9 9 9 9 9 9 9 9"},
        {-0.001, "0 0 0 0 0 0 0 0"},
        {1000000.0, "10 0 0 0 0 0 0 0"},
        {1234567.8, "12 3 4 5 6 7 8 0"},
        {11402000.0, "114 0 2 0 0 0 0 0"},
        {-1000000.0, "-10 0 0 0 0 0 0 0"},
        {21474836.47, "214 7 4 8 3 6 4 7"},
        {-21474836.47, "-214 -7 -4 -8 -3 -6 -4 -7"},
        {21474836.48, "# # # # # # # #"},
        {-21474836.48, "-214 -7 -4 -8 -3 -6 -4 -8"},
        {-21474836.49, "# # # # # # # #"},
        {std::nan(""), "# # # # # # # #"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(digits(c.amount), QString::fromLatin1(c.cells)) << c.amount;
}

TEST(MonthSplit, SettlementBoundaries)
{
    struct boundary_case {
        const char* why;
        int jiesuanri;
        ado::ole_date previous, current;
        bool boundary;
    };
    // With jiesuanri 25, a day after the 25th belongs to the next month's settlement, so 28
    // December and 5 January share January's settlement across the year change. Stored values of 0
    // and 40 both act as 31.
    const boundary_case cases[] = {
        {"same calendar month", 31, {2024, 3, 1}, {2024, 3, 31}, false},
        {"next calendar month", 31, {2024, 3, 31}, {2024, 4, 1}, true},
        {"26 March and 10 April share the April settlement", 25, {2024, 3, 26}, {2024, 4, 10}, false},
        {"20 and 26 March do not", 25, {2024, 3, 20}, {2024, 3, 26}, true},
        {"28 December and 5 January share one", 25, {2023, 12, 28}, {2024, 1, 5}, false},
        {"24 May then 26 May", 25, {2024, 5, 24}, {2024, 5, 26}, true},
        {"January then March", 31, {2024, 1, 10}, {2024, 3, 10}, true},
        {"15 January of two years", 31, {2023, 1, 15}, {2024, 1, 15}, true},
        {"a stored 0 counts as 31", 0, {2024, 3, 1}, {2024, 3, 30}, false},
        {"a stored 40 counts as 31", 40, {2024, 3, 1}, {2024, 3, 30}, false},
    };
    // A boundary lies between two dates whose positions fall in different settlement months.
    for (const auto& c : cases)
        EXPECT_EQ(settlement_boundary(settlement_position_of(c.previous, c.jiesuanri),
                                      settlement_position_of(c.current, c.jiesuanri)),
                  c.boundary)
            << c.why;
}

TEST(MonthSplit, TotalsCloseEverySettlementMonthAndAMonthWithoutMovementHasNone)
{
    jgtongji_yuemingxizhang_head head;
    head.qichu_num = 6;
    head.qichu_jine = 12.0;
    // The rows fall in January and March only, so February gets no rows at all, not even totals.
    const auto rows = with_settlement_totals(
        head, {stock_in({2024, 1, 5}, 10, 4.35, 1), stock_out({2024, 1, 20}, 3, 4.35, 1),
               stock_out({2024, 3, 2}, 20, 0.29, 2)});
    EXPECT_EQ(zhaiyao(rows), QStringList({"入库", "出库", "本月合计", "累计", "出库", "本月合计",
                                          "累计"}));
    // hang_leixing marks the row kind: 1 for a stock-in, 2 for a stock-out and 0 for a totals row.
    EXPECT_EQ(rows[0].hang_leixing, 1);
    EXPECT_EQ(rows[1].hang_leixing, 2);
    EXPECT_EQ(rows[2].hang_leixing, 0);
    // January: in 10 for 43.50, out 3 for 13.05; balance 6 + 10 - 3 = 13, 12 + 43.50 - 13.05.
    EXPECT_DOUBLE_EQ(rows[2].ru_jine, 43.5);
    EXPECT_DOUBLE_EQ(rows[2].chu_jine, 13.05);
    EXPECT_DOUBLE_EQ(rows[2].yu_num, 13);
    EXPECT_DOUBLE_EQ(rows[2].yu_jine, 42.45);
    // The totals row is dated in the month it closes.
    EXPECT_EQ(rows[2].riqi.month(), 1);
    // March alone; the running total leaves the opening balance out. 20 x 0.29 = 5.80.
    EXPECT_DOUBLE_EQ(rows[5].ru_num, 0);
    EXPECT_DOUBLE_EQ(rows[5].chu_jine, 5.8);
    EXPECT_DOUBLE_EQ(rows[6].ru_jine, 43.5);
    EXPECT_DOUBLE_EQ(rows[6].chu_jine, 18.85);
    // The balance crosses zero: 13 - 20 = -7, 42.45 - 5.80 = 36.65.
    EXPECT_DOUBLE_EQ(rows[6].yu_num, -7);
    EXPECT_DOUBLE_EQ(rows[6].yu_jine, 36.65);
}

TEST(LedgerBook, PagesEntriesBalancesAndHeadings)
{
    // Every material opens with 1 at 0.50, and every stock-in adds 1 at 0.29; rows from
    // year_change_at onward move to 2 January 2024.
    auto material = [](const QString& name, int count, int year_change_at = -1) {
        ledger_material m;
        m.head.shipin_name = name;
        m.head.qichu_num = 1;
        m.head.qichu_jine = 0.5;
        for (int i = 0; i < count; ++i) {
            const ado::ole_date day =
                year_change_at >= 0 && i >= year_change_at ? ado::ole_date(2024, 1, 2)
                                                           : ado::ole_date(2023, 12, 1 + i % 28);
            m.rows.push_back(stock_in(day, 1, 0.29, i + 1));
            if (i == 18)
                m.rows.back().guige = QStringLiteral("袋装");
        }
        return m;
    };
    // A detail page holds 18 rows: 乙 has 20 rows, which go 18 on page 2 and 2 on page 3.
    const detail_ledger_book book =
        build_detail_ledger({material("甲", 5), material("乙", 20), material("丙", 36, 18),
                             material("丁", 37)});
    ASSERT_EQ(book.mulu.size(), 4u);
    // 甲's 5 rows fill page 1; 乙 takes pages 2-3; 丙's 36 rows take two pages, 4-5; 丁's 37 rows go
    // 18 + 18 + 1 on pages 6-8.
    const int expected[4][2] = {{1, 1}, {2, 3}, {4, 5}, {6, 8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(book.mulu[std::size_t(i)].qi_ye, expected[i][0]);
        EXPECT_EQ(book.mulu[std::size_t(i)].zhi_ye, expected[i][1]);
    }
    ASSERT_EQ(book.pages.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(book.pages[std::size_t(i)].number, i + 1);
    // The last page holds 丁's 37th row alone.
    EXPECT_EQ(book.pages[7].rows.size(), 1u);

    // 乙: the balance runs on from page 2 to page 3 and starts from its own opening balance.
    EXPECT_DOUBLE_EQ(book.pages[1].rows.front().yu_num, 2);
    EXPECT_DOUBLE_EQ(book.pages[1].rows.back().yu_num, 19);
    EXPECT_DOUBLE_EQ(book.pages[2].rows.front().yu_num, 20);
    EXPECT_DOUBLE_EQ(book.pages[2].rows.back().yu_jine, 0.5 + 20 * 0.29);
    // Its 规格 first appears on row 19, so page 2 shows none and page 3 shows it.
    EXPECT_TRUE(book.pages[1].head.guige.isEmpty());
    EXPECT_EQ(book.pages[2].head.guige, QStringLiteral("袋装"));

    // 丙 moves in two years: each page is headed by the year of its own movements.
    EXPECT_EQ(book.pages[3].head.riqi.year(), 2023);
    EXPECT_EQ(book.pages[4].head.riqi.year(), 2024);
}

// A monthly page holds 19 rows.
TEST(LedgerBook, MonthlyPagesOfNineteenRows)
{
    auto material = [](int movements) {
        ledger_material m;
        m.head.shipin_name = QStringLiteral("米");
        // Stock-ins fall on consecutive May days starting from the 1st.
        for (int i = 0; i < movements; ++i)
            m.rows.push_back(stock_in(ado::ole_date(2024, 5, 1 + i), 1, 1, i + 1));
        return m;
    };
    // With jiesuanri 31, all of May is one settlement month. material(17) gives 17 stock-ins plus
    // 本月合计 and 累计, exactly 19 rows and one full page. material(18) gives 20 rows, so its second
    // page holds 累计 alone.
    const monthly_ledger_book book = build_monthly_ledger({material(17), material(18)}, 31);
    ASSERT_EQ(book.pages.size(), 3u);
    EXPECT_EQ(book.pages[0].rows.size(), 19u);
    EXPECT_EQ(book.pages[0].rows.back().zhaiyao, QStringLiteral("累计"));
    EXPECT_EQ(book.pages[2].rows.size(), 1u);
    EXPECT_EQ(book.pages[2].rows.front().zhaiyao, QStringLiteral("累计"));
    EXPECT_EQ(book.pages[2].head.riqi.year(), 2024);
    EXPECT_EQ(book.pages[2].head.jiesuanri, 31);
    EXPECT_EQ(book.mulu[1].qi_ye, 2);
    EXPECT_EQ(book.mulu[1].zhi_ye, 3);

    // With jiesuanri 2, any day after the 2nd falls in the next settlement month.
    const monthly_ledger_book late = build_monthly_ledger({material(3)}, 2);
    // 1 and 2 May fall in May, 3 May in June.
    EXPECT_EQ(zhaiyao(late.pages[0].rows),
              QStringList({"入库", "入库", "本月合计", "累计", "入库", "本月合计", "累计"}));
}

TEST(LedgerContents, EntriesRunDownFourGroupsAndOverThePage)
{
    using namespace ledger_contents;
    // A contents page holds 92 entries, so 93 entries need a second page, and no entries need no
    // page.
    EXPECT_EQ(page_count(0), 0);
    EXPECT_EQ(page_count(30), 1);
    EXPECT_EQ(page_count(92), 1);
    EXPECT_EQ(page_count(93), 2);
    struct place {
        int entry, row, column;
    };
    // Entries run down rows 2 to 24, 23 to a group, in four groups at columns 0, 4, 8 and 12.
    // Entry 29 is the 7th of the second group, so it lands at row 8, column 4. Entry 92 starts the
    // next page, 24 rows lower, at row 26.
    const place places[] = {{0, 2, 0}, {22, 24, 0}, {23, 2, 4}, {29, 8, 4}, {91, 24, 12}, {92, 26, 0}};
    for (const auto& p : places) {
        EXPECT_EQ(entry_cell(p.entry).row, p.row) << p.entry;
        EXPECT_EQ(entry_cell(p.entry).column, p.column) << p.entry;
    }
    // Each page's footer sits on the row below its last entry row, and the next page's footer sits
    // 24 rows lower.
    EXPECT_EQ(footer_row(0), 25);
    EXPECT_EQ(footer_row(1), 49);
    // Entry numbers are one-based and padded to two characters; 100 keeps all three digits.
    EXPECT_EQ(entry_number(6), QStringLiteral(" 7"));
    EXPECT_EQ(entry_number(11), QStringLiteral("12"));
    EXPECT_EQ(entry_number(99), QStringLiteral("100"));
    EXPECT_EQ(page_span(3, 5), QStringLiteral("3-5"));
    EXPECT_EQ(footer_text(1, 2), QStringLiteral("2/2"));
}
