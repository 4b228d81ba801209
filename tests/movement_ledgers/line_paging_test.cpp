#include "reports/movement_ledgers/ledger_money.h"
#include "reports/movement_ledgers/line_paging.h"
#include "reports/movement_ledgers/movement_reports.h"

#include <gtest/gtest.h>

using ado::ole_date;

namespace {

movement_line line(int id, ole_date date, qint64 fen, const QString& type = QStringLiteral("蔬菜"))
{
    movement_line l;
    l.id = id;
    l.date = date;
    l.amount_fen = fen;
    l.type = type;
    return l;
}

// n lines of one day, ids n..1 (newest first), 100 fen each.
std::vector<movement_line> one_day(int n, ole_date day = {2024, 3, 1, 9, 0, 0}, int first_id = 0)
{
    std::vector<movement_line> out;
    for (int i = n; i >= 1; --i)
        out.push_back(line(first_id + i, day, 100));
    return out;
}

std::vector<int> sizes(const std::vector<ledger_page>& pages)
{
    std::vector<int> out;
    for (const ledger_page& p : pages)
        out.push_back(int(p.lines.size()));
    return out;
}

} // namespace

TEST(LedgerMoney, RowAmountsAreWholeFenAndTheWordsComeFromTheSameFen)
{
    EXPECT_EQ(amount_fen(3, 0.01), 3);
    EXPECT_EQ(amount_fen(12, 3.5), 4200);
    // An amount ending in .995 rounds up to the next fen in figures and in words alike.
    EXPECT_EQ(amount_fen(1, 0.995), 100);
    EXPECT_EQ(fen_text(100), QStringLiteral("1.00"));
    EXPECT_EQ(fen_capitals(100), QStringLiteral("壹元"));
    EXPECT_EQ(amount_fen(3, 2.665), 800);
    EXPECT_EQ(fen_capitals(99), QStringLiteral("零元玖角玖分"));
    EXPECT_EQ(amount_fen(2, 100.005), 20001);
    EXPECT_EQ(fen_text(20001), QStringLiteral("200.01"));
    EXPECT_EQ(fen_capitals(20001), QStringLiteral("贰佰元壹分"));
    EXPECT_EQ(fen_text(-5), QStringLiteral("-0.05"));
    EXPECT_EQ(fen_text(0), QStringLiteral("0.00"));

    // Three lines of 0.335 each print 0.34 three times; the total that foots is 1.02, where the
    // sum of the raw amounts would print 1.00 or 1.01.
    const qint64 each = amount_fen(1, 0.335);
    EXPECT_EQ(fen_text(each), QStringLiteral("0.34"));
    EXPECT_EQ(fen_text(3 * each), QStringLiteral("1.02"));
}

TEST(LedgerMoney, PaddingCountsCharactersNotBytes)
{
    const QString capitals = fen_capitals(4200);
    EXPECT_EQ(capitals, QStringLiteral("肆拾贰元"));
    EXPECT_EQ(pad_right(capitals, 20).size(), 20);
    EXPECT_TRUE(pad_right(capitals, 20).startsWith(capitals));
    EXPECT_EQ(pad_right(QStringLiteral("壹"), 20), QStringLiteral("壹") + QString(19, u' '));
    const QString longer(25, u'玖');
    EXPECT_EQ(pad_right(longer, 20), longer);
}

TEST(LinePaging, TwentyFourLinesFillOnePageAndTheTwentyFifthStartsAnother)
{
    struct row {
        const char* why;
        int lines;
        std::vector<int> expected;
    } rows[] = {
        {"no lines, no pages", 0, {}},
        {"a full page and nothing after it", 24, {24}},
        {"one line over", 25, {24, 1}},
        {"thirty lines of one day", 30, {24, 6}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        const std::vector<ledger_page> pages = ledger_pages(by_date(one_day(r.lines)));
        EXPECT_EQ(sizes(pages), r.expected);
        if (!pages.empty()) {
            EXPECT_TRUE(pages.back().last);
            EXPECT_EQ(pages.back().number, int(pages.size()));
            EXPECT_EQ(pages.back().running_fen, 100 * r.lines);
        }
    }
    // A day running over two pages: the page sum restarts, the day sum runs on.
    const std::vector<ledger_page> pages = ledger_pages(by_date(one_day(30)));
    EXPECT_EQ(pages[0].page_fen, 2400);
    EXPECT_EQ(pages[0].day_fen, 2400);
    EXPECT_EQ(pages[1].page_fen, 600);
    EXPECT_EQ(pages[1].day_fen, 3000);
    EXPECT_FALSE(pages[0].last);
}

TEST(LinePaging, ANewCalendarDayStartsANewPageAndANewDaySum)
{
    // Five lines on 1 March, the third of them at another hour, then two lines on 2 March just
    // after midnight: times of day do not split a day.
    std::vector<movement_line> lines = one_day(2, {2024, 3, 2, 0, 0, 1}, 10);
    for (movement_line& l : one_day(5, {2024, 3, 1, 8, 0, 0}))
        lines.push_back(l);
    lines[4].date = ole_date(2024, 3, 1, 23, 59, 59);
    const std::vector<ledger_page> pages = ledger_pages(by_date(lines));
    EXPECT_EQ(sizes(pages), (std::vector<int>{5, 2}));
    EXPECT_EQ(pages[0].day_fen, 500);
    EXPECT_EQ(pages[1].day_fen, 200);
    EXPECT_EQ(pages[1].running_fen, 700);

    // Exactly 24 lines on one day, then the next day: no empty page between, the day sum of the
    // second day starts from 0.
    std::vector<movement_line> full = one_day(1, {2024, 3, 2}, 100);
    for (movement_line& l : one_day(24, {2024, 3, 1}))
        full.push_back(l);
    const std::vector<ledger_page> two = ledger_pages(by_date(full));
    EXPECT_EQ(sizes(two), (std::vector<int>{24, 1}));
    EXPECT_EQ(two[1].day_fen, 100);
}

TEST(LinePaging, SameCalendarDay)
{
    EXPECT_TRUE(same_calendar_day(ole_date(2024, 3, 1, 0, 0, 0), ole_date(2024, 3, 1, 23, 59, 59)));
    EXPECT_FALSE(same_calendar_day(ole_date(2024, 3, 1, 23, 59, 59), ole_date(2024, 3, 2)));
    EXPECT_TRUE(same_calendar_day(ole_date::null_date(), ole_date::null_date()));
    EXPECT_FALSE(same_calendar_day(ole_date::invalid_date(), ole_date::invalid_date()));
    EXPECT_FALSE(same_calendar_day(ole_date::null_date(), ole_date(2024, 3, 1)));
}

TEST(LinePaging, TriplicateFormsTakeSixNewestFirstAndListEachByDate)
{
    struct row {
        int records;
        std::vector<int> expected;
    } rows[] = {{0, {}}, {6, {6}}, {7, {6, 1}}, {13, {6, 6, 1}}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.records);
        EXPECT_EQ(sizes(triplicate_forms(one_day(r.records))), r.expected);
    }
    // Seven records, newest (highest id) with the earliest date: the first form holds ids 7..2
    // by date, the last form the oldest record.
    std::vector<movement_line> lines;
    for (int id = 7; id >= 1; --id)
        lines.push_back(line(id, ole_date(2024, 3, 10 - id), id * 100));
    const std::vector<ledger_page> forms = triplicate_forms(lines);
    ASSERT_EQ(forms.size(), 2u);
    std::vector<int> ids;
    for (const movement_line& l : forms[0].lines)
        ids.push_back(l.id);
    EXPECT_EQ(ids, (std::vector<int>{7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(forms[0].page_fen, 2700);
    EXPECT_EQ(forms[1].lines.front().id, 1);
    EXPECT_EQ(forms[1].page_fen, 100);
}

TEST(LinePaging, PurchaseListTakesTenNewestFirstWithRunningTotals)
{
    const std::vector<ledger_page> pages = list_pages(one_day(25));
    EXPECT_EQ(sizes(pages), (std::vector<int>{10, 10, 5}));
    EXPECT_EQ(pages[1].running_fen, 2000);
    EXPECT_EQ(pages[0].lines.front().id, 25);
    EXPECT_EQ(sizes(list_pages(one_day(20))), (std::vector<int>{10, 10}));
}

TEST(LinePaging, MonthlyFormsOneDocumentPerCategoryInOrderOfFirstAppearance)
{
    const QString veg = QStringLiteral("蔬菜"), meat = QStringLiteral("肉类"),
                  spice = QStringLiteral("调料");
    std::vector<movement_line> lines = {
        line(9, {2024, 5, 3}, 1, veg), line(8, {2024, 5, 2}, 2, meat),
        line(7, {2024, 5, 1}, 4, veg), line(6, {2024, 5, 1}, 8, spice),
        line(5, {2024, 5, 1}, 16, veg + u' ')};
    const std::vector<category_pages> cats = monthly_categories(lines);
    ASSERT_EQ(cats.size(), 4u);
    EXPECT_EQ(cats[0].type, veg);
    EXPECT_EQ(cats[1].type, meat);
    EXPECT_EQ(cats[2].type, spice);
    EXPECT_EQ(cats[3].type, veg + u' '); // a trailing blank is another category
    ASSERT_EQ(cats[0].pages.size(), 1u);
    EXPECT_EQ(cats[0].pages[0].lines.front().id, 7); // by date within the category
    EXPECT_EQ(cats[0].pages[0].running_fen, 5);

    // 25 records of one category: 24 and 1, no day breaks.
    EXPECT_EQ(sizes(monthly_categories(one_day(25))[0].pages), (std::vector<int>{24, 1}));
    std::vector<movement_line> days;
    for (int i = 24; i >= 1; --i)
        days.push_back(line(i, ole_date(2024, 5, 1 + i % 3), 1));
    EXPECT_EQ(sizes(monthly_categories(days)[0].pages), (std::vector<int>{24}));
}
