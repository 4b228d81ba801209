#include "data/records/jgxiangmu_info.h"
#include "reports/movement_ledgers/daily_ledger_session.h"

#include "ledger_fixture.h"

using ado::ole_date;

class DailyLedgerSession : public ledger_fixture {
protected:
    void SetUp() override
    {
        ledger_fixture::SetUp();
        jgxiangmu_info p{QStringLiteral("一食堂"), 80, 5.0};
        ASSERT_EQ(doc.add_xiangmu_info(&p), result_ok);
        const jgshipin_caigou rice =
            bought(purchase(QStringLiteral("大米"), 100, 2.0, ole_date(2024, 3, 1)));
        lot = stocked(rice, ole_date(2024, 3, 1), 2.0);
    }
    jgshipin_ruku lot;
};
STOREROOM_BOTH_DIALECTS(DailyLedgerSession);

TEST_P(DailyLedgerSession, ReloadsOncePerRealChangeAndDropsTheOldDaysLedger)
{
    issued(lot, 5, ole_date(2024, 3, 5, 9, 0, 0));
    daily_ledger_session s(doc);
    EXPECT_TRUE(s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5, 8, 0, 0)));
    EXPECT_EQ(s.record().yinggai_renshu, 80);
    // The same calendar day at another time of day (the picker's second notification) is no
    // change.
    EXPECT_FALSE(s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5, 22, 0, 0)));

    jgmeiri_taizhang entered = s.record();
    entered.shiji_renshu = 77;
    const daily_ledger_session::outcome o = s.query(entered);
    EXPECT_TRUE(o.built);
    EXPECT_EQ(o.save_result, result_ok);
    ASSERT_TRUE(s.ledger());
    EXPECT_EQ(s.ledger()->spending_fen, 1000);
    EXPECT_DOUBLE_EQ(s.record().shengyu_num, 390.0);

    EXPECT_TRUE(s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 6)));
    EXPECT_FALSE(s.ledger()); // nothing of 5 March stays to be printed under 6 March
    EXPECT_EQ(s.record().shiji_renshu, 80);
    EXPECT_EQ(s.save_again(), result_ok); // no 统计 for 6 March: nothing stored
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), 1u);
    EXPECT_TRUE(s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5)));
    EXPECT_EQ(s.record().shiji_renshu, 77); // the stored day comes back
    EXPECT_DOUBLE_EQ(s.record().shengyu_num, 390.0);
}

TEST_P(DailyLedgerSession, AFailedLoadKeepsThePreviousLedgerAndStoresNothing)
{
    daily_ledger_session s(doc);
    s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5));
    ASSERT_TRUE(s.query(s.record()).built);
    conn.close();
    const daily_ledger_session::outcome o = s.query(s.record());
    EXPECT_FALSE(o.built);
    EXPECT_EQ(o.load_result, QStringLiteral("当前连接已断开,请重新连接。"));
    EXPECT_TRUE(s.ledger());
}
