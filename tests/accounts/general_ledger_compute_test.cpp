/*
 * Checks compute_tongji_zongzhang, which gives one amount per day and kind, and
 * compute_tongji_zongzhang_mingxi, which lists the lots and stock-outs behind those amounts. SetUp
 * builds the book for project 一食堂 from 2024-12-30 to 2025-01-02. It covers purchase day against
 * issue day, amounts rounded to the fen, a project whose name contains the chosen one, and a
 * deleted lot. lines_of reduces report rows to ledger_line so a whole row list compares in one
 * EXPECT_EQ, and PrintTo shows those lines when a check fails.
 */
#include "reports/accounts/model/tongji_zongzhang_compute.h"

#include "account_book.h"
#include "support/doc_fixture.h"

using namespace account_book;
using ado::ole_date;

namespace {

// Day, kind and amount of one ledger row; the defaulted == compares jine exactly, so the expected
// amounts are written as the rounded figures themselves.
struct ledger_line {
    QString day;
    int leixing;
    double jine;
    friend bool operator==(const ledger_line&, const ledger_line&) = default;
};

void PrintTo(const ledger_line& l, std::ostream* os)
{
    *os << l.day.toStdString() << ' ' << l.leixing << ' ' << l.jine;
}

// Works for any row type with riqi, leixing and jine. The day keeps its time of day, so the
// expected "00:00:00" also checks that rows are cut to midnight when a lot or issue had an hour.
template <typename Row>
std::vector<ledger_line> lines_of(const std::vector<Row>& rows)
{
    std::vector<ledger_line> out;
    for (const Row& r : rows)
        out.push_back({r.riqi.format(u"%Y-%m-%d %H:%M:%S"), r.leixing, r.jine});
    return out;
}

} // namespace

// A period from 2024-12-30 to 2025-01-02, across a month and a year.
class GeneralLedgerCompute : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        // doc_fixture::SetUp may skip the test, and then the book is not filled.
        if (IsSkipped()) return;
        query.xiangmu = QStringLiteral("一食堂");
        query.date_from = ole_date(2024, 12, 30);
        query.date_to = ole_date(2025, 1, 2);

        // Bought before the period, issued in it: counted on the issue day.
        const auto before = add_lot(doc, {QStringLiteral("大米"), 10, 2.5, 3.0, ole_date(2024, 12, 20, 8),
                                          ole_date(2024, 12, 21)});
        // 3 × 2.5 = 7.5 becomes the 2024-12-31 stock-out line, although both of the lot's days
        // fall before the period.
        issue(doc, before, 3, ole_date(2024, 12, 31, 15));
        // Bought in the period, taken in later: counted on the purchase day.
        flour = add_lot(doc, {QStringLiteral("面粉"), 4, 3.333, 4.0, ole_date(2024, 12, 30, 9),
                              ole_date(2025, 1, 1)});
        // 2 × 5.005 = 10.01 joins 面粉's 4 × 3.333 = 13.332, rounded to 13.33, on 2024-12-30; its
        // category 调料 is what the type filter matches later.
        add_lot(doc, {QStringLiteral("菜油"), 2, 5.005, 6.0, ole_date(2024, 12, 30, 17),
                      ole_date(2024, 12, 30, 18), QStringLiteral("一食堂"), QStringLiteral("调料")});
        issue(doc, flour, 1, ole_date(2025, 1, 2, 10));
        // Amounts of half a fen: each is rounded before the day's total is taken.
        ids.push_back(add_lot(doc, {QStringLiteral("大米"), 1, 0.125, 0.2, ole_date(2025, 1, 2, 9),
                                    ole_date(2025, 1, 2, 9)}).ruku_id);
        // Bought at 08:00, an hour before the 大米 lot above, yet listed after it in the detail
        // rows, which follow the id.
        ids.push_back(add_lot(doc, {QStringLiteral("面粉"), 1, 0.125, 0.2, ole_date(2025, 1, 2, 8),
                                    ole_date(2025, 1, 2, 9)}).ruku_id);
        // Another project whose name contains this one's.
        const auto other = add_lot(doc, {QStringLiteral("大米"), 9, 1.0, 1.0, ole_date(2024, 12, 31),
                                         ole_date(2024, 12, 31), QStringLiteral("一食堂二部")});
        // Must not appear anywhere: rows are taken for project 一食堂 itself, not for names
        // containing it.
        issue(doc, other, 2, ole_date(2025, 1, 1));
        // A lot deleted, with its stock-out.
        auto gone = add_lot(doc, {QStringLiteral("大米"), 5, 1.0, 1.0, ole_date(2024, 12, 31),
                                  ole_date(2024, 12, 31)});
        issue(doc, gone, 1, ole_date(2025, 1, 1));
        // Reloads gone from the store, so the record handed to delete_shipin_ruku is the one
        // stored after its stock-out. Neither the lot nor its 2025-01-01 stock-out gives a line,
        // which is why no 2025-01-01 row is expected.
        ASSERT_EQ(doc.load_stored(gone), result_ok); // as listed after its stock-out
        EXPECT_EQ(doc.delete_shipin_ruku(&gone), result_ok);
    }

    tongji_zongzhang_query query;
    jgshipin_ruku flour;
    // ruku ids of the two half-fen lots.
    std::vector<int> ids;
};
STOREROOM_BOTH_DIALECTS(GeneralLedgerCompute);

TEST_P(GeneralLedgerCompute, DayTotalsAtPurchasePrices)
{
    const tongji_zongzhang_report r = compute_tongji_zongzhang(doc, query);
    ASSERT_EQ(r.result, result_ok);
    // The 2025-01-02 stock-in is 0.13 + 0.13 = 0.26; summing 0.125 + 0.125 first would give 0.25.
    EXPECT_EQ(lines_of(r.rows), (std::vector<ledger_line>{
                                    {QStringLiteral("2024-12-30 00:00:00"), 0, 13.33 + 10.01},
                                    {QStringLiteral("2024-12-31 00:00:00"), 1, 7.5},
                                    {QStringLiteral("2025-01-02 00:00:00"), 0, 0.26},
                                    {QStringLiteral("2025-01-02 00:00:00"), 1, 3.33},
                                }));
    // What is left of the lots bought in the period: 3 x 3.333, 2 x 5.005, 1 x 0.125 twice.
    EXPECT_DOUBLE_EQ(r.params.kucun_jine, 10.0 + 10.01 + 0.13 + 0.13);
    // The params echo the query's project and start day.
    EXPECT_EQ(r.params.xiangmu, QStringLiteral("一食堂"));
    EXPECT_TRUE(r.params.riqi_from == query.date_from);
}

TEST_P(GeneralLedgerCompute, DetailRowsPerLotAndStockOut)
{
    const tongji_zongzhang_mingxi_report r = compute_tongji_zongzhang_mingxi(doc, query);
    ASSERT_EQ(r.result, result_ok);
    // Two lots on 12-30, one stock-out on 12-31, then two lots and one stock-out on 01-02.
    ASSERT_EQ(r.rows.size(), 6u);
    EXPECT_EQ(r.rows[0].name, QStringLiteral("面粉"));
    EXPECT_DOUBLE_EQ(r.rows[0].jine, 13.33);
    EXPECT_EQ(r.rows[1].name, QStringLiteral("菜油"));
    // The stock-out of the lot bought on 2024-12-20, valued at that lot's purchase price of 2.5.
    EXPECT_EQ(r.rows[2].leixing, 1);
    EXPECT_DOUBLE_EQ(r.rows[2].num, 3);
    EXPECT_DOUBLE_EQ(r.rows[2].price, 2.5);
    // The day's lots by ascending id, then its stock-outs.
    EXPECT_EQ(r.rows[3].name, QStringLiteral("大米"));
    EXPECT_EQ(r.rows[4].name, QStringLiteral("面粉"));
    EXPECT_DOUBLE_EQ(r.rows[3].jine, 0.13);
    EXPECT_EQ(r.rows[5].leixing, 1);
    EXPECT_DOUBLE_EQ(r.rows[5].jine, 3.33);
    EXPECT_EQ(r.rows[5].danwei, QStringLiteral("公斤"));
    EXPECT_EQ(r.rows[5].guige, QStringLiteral("袋装"));
}

TEST_P(GeneralLedgerCompute, NameAndCategoryMatchAnywhere)
{
    // "粉" matches 面粉 anywhere in the name, so 2024-12-30 loses 菜油's 10.01 and 2025-01-02 keeps one
    // 0.13.
    query.shipin_name = QStringLiteral("粉");
    tongji_zongzhang_report r = compute_tongji_zongzhang(doc, query);
    EXPECT_EQ(lines_of(r.rows), (std::vector<ledger_line>{
                                    {QStringLiteral("2024-12-30 00:00:00"), 0, 13.33},
                                    {QStringLiteral("2025-01-02 00:00:00"), 0, 0.13},
                                    {QStringLiteral("2025-01-02 00:00:00"), 1, 3.33},
                                }));
    query.shipin_name.clear();
    query.type_filter = QStringLiteral("调");
    r = compute_tongji_zongzhang(doc, query);
    EXPECT_EQ(lines_of(r.rows), (std::vector<ledger_line>{
                                    {QStringLiteral("2024-12-30 00:00:00"), 0, 10.01}}));
    // The stock value follows the filter too: only 菜油's 2 × 5.005.
    EXPECT_DOUBLE_EQ(r.params.kucun_jine, 10.01);
}

TEST_P(GeneralLedgerCompute, ReversedPeriodIsEmptyAndAFailedLoadStops)
{
    // With from after to there are no rows and no stock value, yet the result is still result_ok.
    std::swap(query.date_from, query.date_to);
    tongji_zongzhang_report r = compute_tongji_zongzhang(doc, query);
    ASSERT_EQ(r.result, result_ok);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_DOUBLE_EQ(r.params.kucun_jine, 0);

    std::swap(query.date_from, query.date_to);
    // Dropping the stock-out table makes a load fail; both computations report it and return no
    // partial rows.
    conn.execute(QStringLiteral("DROP TABLE shipin_chuku"));
    r = compute_tongji_zongzhang(doc, query);
    EXPECT_NE(r.result, result_ok);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_NE(compute_tongji_zongzhang_mingxi(doc, query).result, result_ok);
}
