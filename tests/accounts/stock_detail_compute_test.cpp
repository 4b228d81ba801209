/*
 * Checks the stock-detail computation for a project and a range of days. It lists lots that still
 * hold stock, highest ruku id first, and with a threshold set, only those holding strictly more.
 * Each lot is valued in fen from its remaining quantity and sale price.
 */
#include "reports/accounts/model/kucun_mingxi_compute.h"

#include "account_book.h"
#include "support/doc_fixture.h"

using namespace account_book;
using ado::ole_date;

class StockDetailCompute : public doc_fixture {};
STOREROOM_BOTH_DIALECTS(StockDetailCompute);

TEST_P(StockDetailCompute, LotsOfTheDaysWithStockAboveTheThreshold)
{
    const auto a = add_lot(doc, {QStringLiteral("大米"), 10, 2.0, 2.5, ole_date(2024, 12, 30),
                                 ole_date(2024, 12, 31, 18)});
    const auto b = add_lot(doc, {QStringLiteral("面粉"), 4, 3.0, 3.5, ole_date(2024, 12, 30),
                                 ole_date(2025, 1, 1, 8)});
    issue(doc, b, 4, ole_date(2025, 1, 1, 9)); // nothing left
    const auto c = add_lot(doc, {QStringLiteral("菜油"), 5, 3.0, 3.3, ole_date(2024, 12, 30),
                                 ole_date(2025, 1, 2, 8)});
    issue(doc, c, 2, ole_date(2025, 1, 2, 9));
    // Three lots are not listed: one belongs to another project, one was taken in before the
    // range, and the flour was wholly issued.
    add_lot(doc, {QStringLiteral("大米"), 7, 2.0, 2.5, ole_date(2024, 12, 30), ole_date(2025, 1, 3),
                  QStringLiteral("一食堂二部")});
    add_lot(doc, {QStringLiteral("大米"), 7, 2.0, 2.5, ole_date(2024, 12, 1), ole_date(2024, 12, 2)});

    kucun_mingxi_query q;
    q.xiangmu = QStringLiteral("一食堂");
    q.date_from = ole_date(2024, 12, 31);
    q.date_to = ole_date(2025, 1, 3);
    kucun_mingxi_report r = compute_kucun_mingxi(doc, q);
    ASSERT_EQ(r.result, result_ok);
    ASSERT_EQ(r.lots.size(), 2u);
    EXPECT_EQ(r.lots[0].ruku_id, c.ruku_id); // descending id
    EXPECT_EQ(r.lots[1].ruku_id, a.ruku_id);
    EXPECT_EQ(kucun_mingxi_value_fen(r.lots[0]), 990); // 3 x 3.30

    q.threshold = 3; // strictly above
    r = compute_kucun_mingxi(doc, q);
    ASSERT_EQ(r.lots.size(), 1u);
    EXPECT_EQ(r.lots[0].ruku_id, a.ruku_id);

    // With the lots table gone, the computation reports a failure and lists no lots.
    conn.execute(QStringLiteral("DROP TABLE shipin_ruku"));
    r = compute_kucun_mingxi(doc, q);
    EXPECT_NE(r.result, result_ok);
    EXPECT_TRUE(r.lots.empty());
}
