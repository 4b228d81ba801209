#include "reports/accounts/model/wuzi_mingxizhang_compute.h"
#include "reports/accounts/model/wuzi_yuemingxizhang_compute.h"

#include "statement_fixture.h"

namespace {

class StatementCompute : public statement_fixture {
protected:
    // 大米: a lot in February with 4 issued before March, 1 issued and a new lot in March.
    // 面粉: taken in before the balance day, issued in March. 盐: in stock, never moved.
    // 木耳: its category was deleted. 酱油: a project whose name contains the chosen one's.
    void book()
    {
        add_category(QStringLiteral("粮油"));
        add_category(QStringLiteral("调料"));
        const auto rice = take_in(QStringLiteral("大米"), QStringLiteral("粮油"), 10, 2.0, 3.0, on(2, 10));
        issue(rice, 4, on(2, 20));
        issue(rice, 1, on(3, 5));
        take_in(QStringLiteral("大米"), QStringLiteral("粮油"), 5, 2.1, 3.0, on(3, 10));
        const auto flour = take_in(QStringLiteral("面粉"), QStringLiteral("粮油"), 8, 1.5, 2.0, ado::ole_date(2023, 12, 1, 9, 0, 0));
        issue(flour, 2, on(3, 6));
        take_in(QStringLiteral("盐"), QStringLiteral("调料"), 3, 1.0, 1.5, on(1, 15));
        take_in(QStringLiteral("木耳"), QStringLiteral("干货"), 2, 30.0, 40.0, on(3, 12));
        take_in(QStringLiteral("酱油"), QStringLiteral("调料"), 6, 5.0, 6.0, on(3, 12), QStringLiteral("一食堂二部"));
    }
};
STOREROOM_BOTH_DIALECTS(StatementCompute);

TEST_P(StatementCompute, MaterialStatementOpensFromCountedLotsAndListsThePeriodInOrder)
{
    book();
    const wuzi_mingxizhang_report statement = compute_wuzi_mingxizhang(doc, march());
    ASSERT_EQ(statement.result, result_ok);
    const auto& out = statement.materials;

    // 面粉's stock-out comes from a lot before the balance day: no line, so no document; 盐 did
    // not move; 酱油 belongs to another project.
    ASSERT_EQ(out.size(), 2u);
    const auto& rice = out[0];
    EXPECT_EQ(rice.params.shipin_name, QStringLiteral("大米"));
    EXPECT_EQ(rice.params.leibie, QStringLiteral("粮油"));
    EXPECT_EQ(rice.params.xiangmu, QStringLiteral("一食堂"));
    EXPECT_DOUBLE_EQ(rice.params.yu_num, 6);
    EXPECT_DOUBLE_EQ(rice.params.yu_jinjia, 12.0);
    EXPECT_DOUBLE_EQ(rice.params.yu_shoujia, 18.0);
    ASSERT_EQ(rice.rows.size(), 2u);
    EXPECT_EQ(rice.rows[0].leixing, 1);
    EXPECT_DOUBLE_EQ(rice.rows[0].chu_num, 1);
    EXPECT_DOUBLE_EQ(rice.rows[0].ru_price, 2.0);
    EXPECT_EQ(rice.rows[1].leixing, 0);
    EXPECT_DOUBLE_EQ(rice.rows[1].ru_num, 5);
    EXPECT_DOUBLE_EQ(rice.rows[1].ru_price, 2.1);
    EXPECT_EQ(out[1].params.shipin_name, QStringLiteral("木耳"));

    // A named material only; its heading shows no category.
    auto q = march();
    q.shipin_name = QStringLiteral("木耳");
    const wuzi_mingxizhang_report named = compute_wuzi_mingxizhang(doc, q);
    ASSERT_EQ(named.result, result_ok);
    ASSERT_EQ(named.materials.size(), 1u);
    EXPECT_TRUE(named.materials[0].params.leibie.isEmpty());
}

TEST_P(StatementCompute, BalanceDayOnTheFirstDayMeansNoOpeningStock)
{
    book();
    auto q = march();
    q.balance_day = q.first_day;
    const wuzi_mingxizhang_report statement = compute_wuzi_mingxizhang(doc, q);
    ASSERT_EQ(statement.result, result_ok);
    const auto& out = statement.materials;
    ASSERT_FALSE(out.empty());
    EXPECT_DOUBLE_EQ(out[0].params.yu_num, 0);
    // Without the February lot in the window, its March stock-out is not counted either.
    for (const auto& r : out[0].rows)
        EXPECT_EQ(r.leixing, 0);
}

TEST_P(StatementCompute, MonthlyConsumptionValuesAtPurchasePriceAndKeepsDeletedCategories)
{
    book();
    wuzi_yuemingxizhang_report out = compute_wuzi_yuemingxizhang(doc, march());
    ASSERT_EQ(out.result, result_ok);

    QStringList leibie;
    for (const auto& c : out.categories)
        leibie << c.leibie;
    ASSERT_EQ(leibie.size(), 3) << leibie.join(u',').toStdString();
    EXPECT_EQ(leibie.last(), QStringLiteral("干货"));

    const auto find = [&](const QString& name) -> const jgchaoshi_pandian_data* {
        for (const auto& c : out.categories)
            for (const auto& r : c.rows)
                if (r.yu_wenben == name)
                    return &r;
        return nullptr;
    };
    const auto* rice = find(QStringLiteral("大米"));
    ASSERT_NE(rice, nullptr);
    EXPECT_DOUBLE_EQ(rice->yu_num, 6);
    EXPECT_DOUBLE_EQ(rice->fu_jine, 12.0); // 10 x 2.00 - 4 x 2.00, at the purchase price
    EXPECT_DOUBLE_EQ(rice->ru_num, 5);
    EXPECT_DOUBLE_EQ(rice->ru_jine, 10.5);
    EXPECT_DOUBLE_EQ(rice->ru_price, 2.1);
    EXPECT_DOUBLE_EQ(rice->chu_num, 1);
    EXPECT_DOUBLE_EQ(rice->chu_jine, 2.0);

    const auto* salt = find(QStringLiteral("盐"));
    ASSERT_NE(salt, nullptr); // stock on hand at the start, no movement
    EXPECT_DOUBLE_EQ(salt->yu_num, 3);
    EXPECT_EQ(find(QStringLiteral("面粉")), nullptr);
    EXPECT_EQ(find(QStringLiteral("酱油")), nullptr);

    // A named material takes its category from its own records.
    auto q = march();
    q.shipin_name = QStringLiteral("木耳");
    out = compute_wuzi_yuemingxizhang(doc, q);
    ASSERT_EQ(out.result, result_ok);
    ASSERT_EQ(out.categories.size(), 1u);
    EXPECT_EQ(out.categories[0].leibie, QStringLiteral("干货"));
}

TEST_P(StatementCompute, AFailedLoadStopsBothReports)
{
    book();
    conn.execute(QStringLiteral("DROP TABLE shipin_chuku"));
    const wuzi_mingxizhang_report statement = compute_wuzi_mingxizhang(doc, march());
    EXPECT_NE(statement.result, result_ok);
    EXPECT_TRUE(statement.materials.empty());
    const wuzi_yuemingxizhang_report consumption = compute_wuzi_yuemingxizhang(doc, march());
    EXPECT_NE(consumption.result, result_ok);
    EXPECT_TRUE(consumption.categories.empty());
}

} // namespace
