/*
 * Tests the ordered inserts for stocktaking and ledger rows, their index getters and the account
 * date checks, all on plain vectors with no database. pandian tags each row in wenben1 with its
 * lot, kind and stock-out id, so an order can be checked as a list of strings.
 */
#include "reports/accounts/model/account_query.h"
#include "reports/accounts/model/chaoshi_pandian_records.h"
#include "reports/accounts/model/tongji_zongzhang_records.h"

#include <QStringList>

#include <gtest/gtest.h>

using ado::ole_date;

namespace {

jgchaoshi_pandian_data pandian(ole_date riqi, int ruku_id, int leixing, int chuku_id)
{
    jgchaoshi_pandian_data r;
    r.riqi = riqi;
    r.ruku_id = ruku_id;
    r.leixing = leixing;
    r.chuku_id = chuku_id;
    // For example, lot 5, kind 1 and stock-out 9 give "5/1/9".
    r.wenben1 = QString::number(ruku_id) + u'/' + QString::number(leixing) + u'/' +
                QString::number(chuku_id);
    return r;
}

QStringList tags(const std::vector<jgchaoshi_pandian_data>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.wenben1;
    return out;
}

} // namespace

TEST(StocktakingRows, SortedInsertKeepsDateLotKindStockOutOrder)
{
    const ole_date day(2024, 3, 1, 10);
    const ole_date later(2024, 3, 2, 10);
    // day_number counts days, so 0.3 / 86400 of a day is 0.3 s; the insert takes this as the same
    // date and orders by lot, which puts 6 before 7.
    const ole_date almost(day.day_number() + 0.3 / 86400.0); // 0.3 s later: the same moment
    const struct {
        const char* why;
        std::vector<jgchaoshi_pandian_data> inserted;
        QStringList expected;
    } cases[] = {
        {"stock-in before the stock-out of its lot", {pandian(day, 5, 1, 9), pandian(day, 5, 0, 0)},
         {"5/0/0", "5/1/9"}},
        {"stock-outs of one lot by id", {pandian(day, 5, 1, 9), pandian(day, 5, 1, 3)},
         {"5/1/3", "5/1/9"}},
        {"half a second is the same moment", {pandian(day, 7, 0, 0), pandian(almost, 6, 1, 2)},
         {"6/1/2", "7/0/0"}},
        {"dates first", {pandian(later, 1, 0, 0), pandian(day, 9, 1, 1)}, {"9/1/1", "1/0/0"}},
        {"a later stock-out of the first lot goes between the lots",
         {pandian(day, 4, 0, 0), pandian(day, 8, 0, 0), pandian(day, 4, 1, 2)},
         {"4/0/0", "4/1/2", "8/0/0"}},
    };
    // Each case starts from an empty vector and inserts in the order listed. The key is the date,
    // then the lot id, then the kind (stock-in 0 first), then the stock-out id, so 4/1/2 falls
    // between lots 4 and 8.
    for (const auto& c : cases) {
        std::vector<jgchaoshi_pandian_data> rows;
        for (const auto& r : c.inserted)
            insert_chaoshi_pandian_data(r, rows);
        EXPECT_EQ(tags(rows), c.expected) << c.why;
    }

    // An equal key lands before the first such row.
    std::vector<jgchaoshi_pandian_data> rows;
    insert_chaoshi_pandian_data(pandian(day, 5, 0, 0), rows);
    jgchaoshi_pandian_data twin = pandian(day, 5, 0, 0);
    twin.wenben2 = QStringLiteral("second");
    // Same key as the row already there, so the twin goes in front of it.
    insert_chaoshi_pandian_data(twin, rows);
    EXPECT_EQ(rows[0].wenben2, QStringLiteral("second"));

    // Indexes out of range, -1 and 2 on two rows, give a default-constructed row.
    EXPECT_EQ(get_chaoshi_pandian_data_at(-1, rows).ruku_id, 0);
    EXPECT_EQ(get_chaoshi_pandian_data_at(2, rows).wenben1, QString());
    EXPECT_EQ(get_chaoshi_pandian_data_at(1, rows).ruku_id, 5);
}

TEST(GeneralLedgerRows, EqualKeysInReverseInsertionOrder)
{
    const ole_date d1(2024, 3, 1);
    const ole_date d2(2024, 3, 2);
    std::vector<jgtongji_zongzhang> rows;
    const auto add = [&](ole_date d, int kind, double jine) {
        jgtongji_zongzhang r;
        r.riqi = d;
        r.leixing = kind;
        r.jine = jine;
        // The key is the date, then the kind; a new row goes before any row with an equal key.
        insert_tongji_zongzhang_sorted(rows, r);
    };
    add(d2, 0, 1);
    add(d1, 1, 2);
    add(d1, 0, 3);
    add(d1, 0, 4); // same key as the row before: goes first
    add(d1, 1, 5); // after the day's stock-ins, before its earlier stock-out
    std::vector<double> order;
    for (const auto& r : rows)
        order.push_back(r.jine);
    // Trace: [1], then [2,1], then [3,2,1], then [4,3,2,1], and 5 goes before 2, the first
    // stock-out of d1.
    EXPECT_EQ(order, (std::vector<double>{4, 3, 5, 2, 1}));
    // Index 5 on five rows is past the end, so a default row comes back.
    EXPECT_EQ(get_tongji_zongzhang_at(5, rows).jine, 0.0);
    EXPECT_EQ(get_tongji_zongzhang_mingxi_at(-1, {}).name, QString());
}

TEST(AccountDates, ChecksAfterCuttingToDays)
{
    // cut_to_day drops the hour: 10:00 and 08:00 of 2024-03-10 both become that day's midnight.
    const ole_date morning = cut_to_day(ole_date(2024, 3, 10, 10));
    const ole_date evening = cut_to_day(ole_date(2024, 3, 10, 8));
    EXPECT_TRUE(morning == ole_date(2024, 3, 10));
    EXPECT_EQ(check_account_dates(morning, evening, evening), QString());
    // The arguments are the start, the end and the balance day; an empty text means the dates
    // pass, otherwise the broken rule's message is returned.
    EXPECT_EQ(check_account_dates(ole_date(2024, 3, 11), morning, morning),
              QStringLiteral("记录开始日期必须小于等于结束日期!"));
    EXPECT_EQ(check_account_dates(morning, morning, ole_date(2024, 3, 11)),
              QStringLiteral("余额统计日期必须小于等于记录开始日期!"));
    // An invalid date stays invalid after cutting.
    EXPECT_FALSE(cut_to_day(ole_date::invalid_date()).is_valid());
}
