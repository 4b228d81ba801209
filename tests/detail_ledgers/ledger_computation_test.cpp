// Both ledgers computed from real database files: opening balances, rows, materials, projects,
// years, settlement months and failures.

#include "ledger_fixture.h"

#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/ledger_contents_layout.h"
#include "reports/accounts/detail_ledgers/ledger_digits.h"
#include "reports/accounts/detail_ledgers/monthly_ledger.h"

#include "data/doc/result_text.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// Renders an amount as its digit cells joined by spaces, so one string compares the whole block:
// 4.35 gives "0 0 0 0 0 4 3 5", with the last two cells as cents.
QString digits(double amount)
{
    const auto cells = ledger_amount_digits(amount);
    return QStringList(cells.begin(), cells.end()).join(u' ');
}

// Turns each contents entry into its material name and first-last page, e.g. "大米 1-1", so the
// order and page ranges of a whole contents list compare in one assertion.
QStringList names(const std::vector<jgtongji_mingxizhang_docs_mulu>& mulu)
{
    QStringList out;
    for (const auto& e : mulu)
        out << QStringLiteral("%1 %2-%3").arg(e.kemu).arg(e.qi_ye).arg(e.zhi_ye);
    return out;
}

} // namespace

class LedgerComputation : public ledger_fixture {};
// Instantiates the parameterized suite, so every TEST_P of LedgerComputation runs once for each
// parameter the macro supplies.
STOREROOM_BOTH_DIALECTS(LedgerComputation);

TEST_P(LedgerComputation, OpeningBalanceRowsAndBalanceCrossingZero)
{
    // 1 March is the balance day, 10 March the first day.
    lot(1, QStringLiteral("大米"), {2024, 3, 1, 9, 0, 0}, 10, 2.0);
    issue(1, 1, {2024, 3, 5, 9, 0, 0}, 4);              // opening: 6 left, 12.00
    // Lot 2 is stocked in before the balance day, so it adds nothing to the opening balance, whose
    // 6 comes from lot 1 alone.
    lot(2, QStringLiteral("大米"), {2024, 2, 20}, 50, 3.0); // before the balance day
    issue(2, 2, {2024, 3, 12}, 5);                      // from that lot: no row
    lot(3, QStringLiteral("大米"), {2024, 3, 11, 8, 0, 0}, 1, 4.35);
    issue(3, 3, {2024, 3, 11, 8, 0, 0}, 1);             // same moment: after its stock-in
    issue(4, 1, {2024, 3, 15}, 6.5);                    // the balance goes below zero
    lot(5, QStringLiteral("大米"), {2024, 3, 20}, 10, 0.99);
    lot(6, QStringLiteral("油"), {2024, 3, 8}, 3, 1.0); // opening stock only: no page

    // The first day, 10 March, follows the balance day, 1 March, so the 4 issued on 5 March count
    // toward the opening balance instead of giving a row.
    const auto result = compute_detail_ledger(
        doc, inputs({2024, 3, 10}, {2024, 3, 31}, {2024, 3, 1}));
    ASSERT_EQ(result.result, result_ok);
    ASSERT_EQ(names(result.book.mulu), QStringList({"大米 1-1"}));
    const detail_ledger_page& page = result.book.pages.front();
    EXPECT_DOUBLE_EQ(page.head.qichu_num, 6);
    EXPECT_DOUBLE_EQ(page.head.qichu_jine, 12.0);
    // The heading's type and guige come from the fixture's default lot fields.
    EXPECT_EQ(page.head.type, QStringLiteral("粮油"));
    EXPECT_EQ(page.head.guige, QStringLiteral("袋装"));
    // The four rows come in time order: lot 3's stock-in, its same-moment stock-out, the 6.5
    // issued on the 15th, and lot 5 on the 20th. Neither the issue from lot 2 on the 12th nor the
    // oil gives a row.
    ASSERT_EQ(page.rows.size(), 4u);
    EXPECT_EQ(page.rows[0].ruku_id, 3);
    EXPECT_EQ(page.rows[0].leixing, 0);
    EXPECT_EQ(page.rows[1].chuku_id, 3);
    EXPECT_EQ(page.rows[2].chuku_id, 4);
    EXPECT_EQ(page.rows[3].ruku_id, 5);
    EXPECT_EQ(digits(page.rows[0].ru_num * page.rows[0].ru_price), "0 0 0 0 0 4 3 5");
    // 6 + 1 - 1 - 6.5 = -0.5; 12.00 + 4.35 - 4.35 - 13.00 = -1.00; then + 10 x 0.99.
    EXPECT_DOUBLE_EQ(page.rows[2].yu_num, -0.5);
    // A negative balance carries its minus sign on the units cell, so -1.00 reads "-1 0 0" in the
    // last three cells.
    EXPECT_EQ(digits(page.rows[2].yu_jine), "0 0 0 0 0 -1 0 0");
    EXPECT_DOUBLE_EQ(page.rows[3].yu_num, 9.5);
    // The stock-in worth 9.90 lifts the money balance from -1.00 to 8.90.
    EXPECT_EQ(digits(page.rows[3].yu_jine), "0 0 0 0 0 8 9 0");
    // The heading year matches the March 2024 range.
    EXPECT_EQ(page.head.riqi.year(), 2024);
}

TEST_P(LedgerComputation, ProjectAndMaterialNamesMatchExactly)
{
    // Five lots on one day: lot 2 belongs to another project, and lots 3 to 5 have names that
    // differ from 大米 by an extra character or only by case.
    lot(1, QStringLiteral("大米"), {2024, 3, 10}, 1, 1.0);
    lot(2, QStringLiteral("大米"), {2024, 3, 10}, 1, 1.0, QStringLiteral("一食堂分部"));
    lot(3, QStringLiteral("大米粉"), {2024, 3, 10}, 1, 1.0);
    lot(4, QStringLiteral("Rice"), {2024, 3, 10}, 1, 1.0);
    lot(5, QStringLiteral("rice"), {2024, 3, 10}, 1, 1.0);

    const auto all = compute_detail_ledger(doc, inputs({2024, 3, 1}, {2024, 3, 31}, {2024, 3, 1}));
    ASSERT_EQ(all.result, result_ok);
    // The contents list the lots' materials from the highest id down, one page each. Lot 2 is left
    // out by project, and "Rice" and "rice" stay two materials, so names compare case by case.
    EXPECT_EQ(names(all.book.mulu), QStringList({"rice 1-1", "Rice 2-2", "大米粉 3-3", "大米 4-4"}));
    // The last page is 大米, holding lot 1's row only; the other project's lot 2 is not merged in.
    EXPECT_EQ(all.book.pages.back().rows.size(), 1u);

    const auto one = compute_detail_ledger(
        doc, inputs({2024, 3, 1}, {2024, 3, 31}, {2024, 3, 1}, QStringLiteral("大米")));
    ASSERT_EQ(one.result, result_ok);
    ASSERT_EQ(one.book.pages.size(), 1u);
    EXPECT_EQ(one.book.pages.front().rows.size(), 1u);
    // With a material chosen, the heading leaves type empty but still fills guige from the lot.
    EXPECT_TRUE(one.book.pages.front().head.type.isEmpty());
    EXPECT_EQ(one.book.pages.front().head.guige, QStringLiteral("袋装"));

    const auto none = compute_detail_ledger(
        doc, inputs({2024, 3, 1}, {2024, 3, 31}, {2024, 3, 1}, QStringLiteral("米")));
    // A name that matches no material is not an error: 米 is only part of other names, so the
    // result is ok with an empty book.
    EXPECT_EQ(none.result, result_ok);
    EXPECT_TRUE(none.book.pages.empty());
}

TEST_P(LedgerComputation, MovementsInTwoYearsAndAMonthWithoutMovement)
{
    // One lot of 100 at 2.5 on 20 November, then one unit issued on each of 1 to 17 December, and
    // 2 on each of 3 and 4 February.
    lot(1, QStringLiteral("面粉"), {2023, 11, 20}, 100, 2.5);
    for (int i = 0; i < 17; ++i)
        issue(i + 1, 1, {2023, 12, 1 + i}, 1);
    issue(18, 1, {2024, 2, 3}, 2); // nothing in January
    issue(19, 1, {2024, 2, 4}, 2);

    // The balance day and first day are both 1 November, so the opening is zero and the lot itself
    // gives the first row.
    const auto in = inputs({2023, 11, 1}, {2024, 2, 29}, {2023, 11, 1});
    const auto detail = compute_detail_ledger(doc, in);
    ASSERT_EQ(detail.result, result_ok);
    ASSERT_EQ(detail.book.pages.size(), 2u); // 20 rows
    // The detail book's second page holds the last of its 20 rows and is headed 2024.
    EXPECT_EQ(detail.book.pages[0].head.riqi.year(), 2023);
    EXPECT_EQ(detail.book.pages[1].head.riqi.year(), 2024);

    const auto monthly = compute_monthly_ledger(doc, in);
    ASSERT_EQ(monthly.result, result_ok);
    // 20 movements and totals after November, December and February: 26 rows on two pages.
    ASSERT_EQ(monthly.book.pages.size(), 2u);
    const auto& first = monthly.book.pages[0].rows;
    // Page 1 runs November's stock-in, its 本月合计 and 累计, then 16 December stock-outs: 19 rows.
    EXPECT_EQ(first[1].zhaiyao, QStringLiteral("本月合计"));
    EXPECT_EQ(first[2].zhaiyao, QStringLiteral("累计"));
    EXPECT_EQ(monthly.book.pages[0].head.riqi.year(), 2023);
    const auto& second = monthly.book.pages[1].rows;
    // 26 rows less the 19 on page 1 leaves 7; January, with no movement, gets no totals.
    ASSERT_EQ(second.size(), 7u);
    // Page 2: the last December movement and December's totals, then February's two
    // movements and totals. It is headed by the year of its first movement.
    EXPECT_EQ(second[0].zhaiyao, QStringLiteral("出库"));
    EXPECT_EQ(second[1].zhaiyao, QStringLiteral("本月合计"));
    EXPECT_DOUBLE_EQ(second[1].chu_num, 17);
    EXPECT_EQ(monthly.book.pages[1].head.riqi.year(), 2023);
    EXPECT_EQ(second[3].riqi.year(), 2024);
    EXPECT_EQ(second[3].riqi.month(), 2);
    // February's 本月合计 is the 2 + 2 issued.
    EXPECT_DOUBLE_EQ(second[5].chu_num, 4);
    // 累计 counts from the first day across both pages: 17 + 4 = 21 out, 21 x 2.5 = 52.50 out, and
    // the 100 stocked in November, leaving 79.
    EXPECT_DOUBLE_EQ(second[6].chu_num, 21);
    EXPECT_DOUBLE_EQ(second[6].chu_jine, 52.5);
    EXPECT_DOUBLE_EQ(second[6].ru_num, 100);
    EXPECT_DOUBLE_EQ(second[6].yu_num, 100 - 21);
}

TEST_P(LedgerComputation, OpeningLotsGiveTheDetailHeadingItsGuigeButNotTheMonthly)
{
    // Each case names a material, the guige of its opening lot and of its in-range lot, and the
    // guige each book's heading is expected to show.
    struct material_case {
        const char* name;
        const char* opening_guige;
        const char* row_guige;
        const char* detail_guige;
        const char* monthly_guige;
    };
    // Detail headings take the opening lot's guige when it is non-empty and the in-range lot's
    // otherwise. Monthly headings take the in-range lot's guige in each case, which is empty for
    // 面粉.
    const material_case cases[] = {
        {"大米", "500克", "1公斤", "500克", "1公斤"},
        {"面粉", "500克", "", "500克", ""},
        {"油", "", "5升", "5升", "5升"},
    };
    int id = 0;
    for (const material_case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // The 1 March lot falls on the balance day, before the 10 March first day, so it is
        // opening stock (qichu_num 10). The 12 March lot gives the page's one row.
        lot(++id, name, {2024, 3, 1}, 10, 2.0, QStringLiteral("一食堂"), QString::fromUtf8(c.opening_guige));
        lot(++id, name, {2024, 3, 12}, 1, 1.0, QStringLiteral("一食堂"), QString::fromUtf8(c.row_guige));
    }
    const auto in = inputs({2024, 3, 10}, {2024, 3, 31}, {2024, 3, 1});
    const auto detail = compute_detail_ledger(doc, in);
    const auto monthly = compute_monthly_ledger(doc, in);
    ASSERT_EQ(detail.result, result_ok);
    ASSERT_EQ(monthly.result, result_ok);
    ASSERT_EQ(detail.book.pages.size(), std::size(cases));
    ASSERT_EQ(monthly.book.pages.size(), std::size(cases));
    // Pages need not follow the order of the cases, so each page looks up its case by name and
    // checks that the monthly page at the same index carries that name.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QString name = detail.book.pages[i].head.shipin_name;
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [&](const material_case& x) { return name == QString::fromUtf8(x.name); });
        ASSERT_NE(c, std::end(cases)) << name.toStdString();
        EXPECT_EQ(detail.book.pages[i].head.guige, QString::fromUtf8(c->detail_guige)) << c->name;
        EXPECT_DOUBLE_EQ(detail.book.pages[i].head.qichu_num, 10) << c->name;
        ASSERT_EQ(monthly.book.pages[i].head.shipin_name, name);
        EXPECT_EQ(monthly.book.pages[i].head.guige, QString::fromUtf8(c->monthly_guige)) << c->name;
        EXPECT_DOUBLE_EQ(monthly.book.pages[i].head.qichu_num, 10) << c->name;
    }
}

TEST_P(LedgerComputation, ContentsRunPastOnePage)
{
    // 93 materials, named with zero padding from 物资000 to 物资092, each with one lot and so one row.
    for (int i = 0; i < 93; ++i)
        lot(i + 1, QStringLiteral("物资%1").arg(i, 3, 10, QLatin1Char('0')), {2024, 3, 10}, 1, 1.0);
    const auto result =
        compute_monthly_ledger(doc, inputs({2024, 3, 1}, {2024, 3, 31}, {2024, 3, 1}));
    ASSERT_EQ(result.result, result_ok);
    ASSERT_EQ(result.book.mulu.size(), 93u);
    // 93 entries need two contents pages.
    EXPECT_EQ(ledger_contents::page_count(int(result.book.mulu.size())), 2);
    // The materials come in the order the lots are walked, the highest id first.
    EXPECT_EQ(result.book.mulu.front().kemu, QStringLiteral("物资092"));
    // With one ledger page per material, the last entry starts on page 93.
    EXPECT_EQ(result.book.mulu.back().qi_ye, 93);
}

TEST_P(LedgerComputation, RefusedInputsAndFailedLoadsStopWithTheirMessage)
{
    lot(1, QStringLiteral("大米"), {2024, 3, 10}, 1, 1.0);
    auto in = inputs({2024, 3, 10, 10, 0, 0}, {2024, 3, 10, 8, 0, 0}, {2024, 3, 10});
    EXPECT_EQ(compute_detail_ledger(doc, in).result, result_ok); // one day, times dropped
    // A balance day after the first day is refused.
    in.balance_day = {2024, 3, 11};
    EXPECT_EQ(compute_detail_ledger(doc, in).result,
              QStringLiteral("余额统计日期必须小于等于记录开始日期!"));
    // The balance day is still wrong here, yet the monthly ledger reports the broken range, so it
    // checks the range first.
    in.last_day = {2024, 3, 9};
    EXPECT_EQ(compute_monthly_ledger(doc, in).result,
              QStringLiteral("记录开始日期必须小于等于结束日期!"));
    // With both dates wrong, the empty project is the message reported, so the project is checked
    // before the dates.
    in.xiangmu.clear();
    EXPECT_EQ(compute_detail_ledger(doc, in).result, QStringLiteral("请选择一个项目."));

    // The stock-outs fail to load after the lots loaded: no book from half the data.
    conn.execute(QStringLiteral("DROP TABLE shipin_chuku"));
    const auto failed = compute_detail_ledger(doc, inputs({2024, 3, 1}, {2024, 3, 31}, {2024, 3, 1}));
    // The load error's message passes through as the result, with its prefix.
    EXPECT_TRUE(failed.result.startsWith(QStringLiteral("ADO访问出错:"))) << failed.result.toStdString();
    EXPECT_TRUE(failed.book.pages.empty());
    EXPECT_TRUE(failed.book.mulu.empty());

    // Once the connection is closed, the result is the shared closed-connection text.
    conn.close();
    EXPECT_EQ(compute_monthly_ledger(doc, inputs({2024, 3, 1}, {2024, 3, 31}, {2024, 3, 1})).result,
              text_connection_closed);
}
