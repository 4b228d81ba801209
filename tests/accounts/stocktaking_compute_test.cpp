#include "reports/accounts/model/chaoshi_pandian_compute.h"
#include "reports/accounts/model/chaoshi_pandian_totals.h"

#include "account_book.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

using namespace account_book;
using ado::ole_date;

namespace {

// Where a material's movement rows are printed: kind, record ids, quantity.
struct row_key {
    int leixing;
    std::int64_t ruku_id, chuku_id;
    double num;
    friend bool operator==(const row_key&, const row_key&) = default;
};

std::vector<row_key> keys_of(const chaoshi_pandian_material& m)
{
    std::vector<row_key> out;
    for (const jgchaoshi_pandian_data& r : m.rows)
        out.push_back({r.leixing, r.ruku_id, r.chuku_id, r.leixing ? r.chu_num : r.ru_num});
    return out;
}

} // namespace

// A period from 2024-12-20 to 2025-01-10 (across a month and a year), counted from the balance
// day 2024-12-01.
class StocktakingCompute : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        query.xiangmu = QStringLiteral("一食堂");
        query.first_day = ole_date(2024, 12, 20);
        query.last_day = ole_date(2025, 1, 10);
        query.balance_day = ole_date(2024, 12, 1);
    }

    const chaoshi_pandian_material* material(const chaoshi_pandian_report& r, const QString& name)
    {
        for (const chaoshi_pandian_material& m : r.materials)
            if (m.params.shipin_name == name)
                return &m;
        return nullptr;
    }

    account_query query;
};
STOREROOM_BOTH_DIALECTS(StocktakingCompute);

TEST_P(StocktakingCompute, OpeningBalanceRowsAndMaterialsOfAProject)
{
    // Taken in before the balance day: neither its opening nor its period issues count.
    const auto old = add_lot(doc, {QStringLiteral("大米"), 10, 2.5, 3.0, ole_date(2024, 11, 19),
                                   ole_date(2024, 11, 20, 9)});
    issue(doc, old, 1, ole_date(2024, 12, 6, 10));
    issue(doc, old, 2, ole_date(2024, 12, 21, 10));
    // Taken in in the opening period, partly issued there and in the record period.
    const auto opening = add_lot(doc, {QStringLiteral("大米"), 20, 4.0, 5.0, ole_date(2024, 12, 4),
                                       ole_date(2024, 12, 5, 9)});
    issue(doc, opening, 5, ole_date(2024, 12, 15, 10));
    // In the record period, December and January.
    const auto december = add_lot(doc, {QStringLiteral("大米"), 8, 4.5, 5.5, ole_date(2024, 12, 30),
                                        ole_date(2024, 12, 31, 9)});
    const auto flour = add_lot(doc, {QStringLiteral("面粉"), 5, 3.0, 3.6, ole_date(2025, 1, 1),
                                     ole_date(2025, 1, 2, 9)});
    const auto from_opening = issue(doc, opening, 3, ole_date(2025, 1, 3, 11));
    const auto from_december = issue(doc, december, 2, ole_date(2025, 1, 3, 11));
    // A project whose name contains the chosen one's.
    const auto other = add_lot(doc, {QStringLiteral("大米"), 100, 1.0, 1.0, ole_date(2024, 12, 24),
                                     ole_date(2024, 12, 25, 9), QStringLiteral("一食堂二部")});
    issue(doc, other, 10, ole_date(2024, 12, 26, 10));
    // Stock at the start, no movement in the period.
    add_lot(doc, {QStringLiteral("菜油"), 6, 10.0, 12.0, ole_date(2024, 12, 9), ole_date(2024, 12, 10, 9),
                  QStringLiteral("一食堂"), QStringLiteral("调料")});
    // A lot deleted with its stock-out.
    auto deleted = add_lot(doc, {QStringLiteral("大米"), 3, 4.0, 5.0, ole_date(2024, 12, 27),
                                 ole_date(2024, 12, 28, 9)});
    issue(doc, deleted, 1, ole_date(2024, 12, 29, 10));
    ASSERT_EQ(doc.load_stored(deleted), result_ok); // as listed after its stock-out
    ASSERT_EQ(doc.delete_shipin_ruku(&deleted), result_ok);
    // A lot renamed after a stock-out: the stock-out keeps the old name.
    auto renamed = add_lot(doc, {QStringLiteral("大米"), 4, 2.0, 2.4, ole_date(2024, 12, 20),
                                 ole_date(2024, 12, 21, 9)});
    issue(doc, renamed, 1, ole_date(2024, 12, 22, 10));
    renamed.name = QStringLiteral("粳米");
    ASSERT_EQ(doc.modify_shipin_ruku(&renamed, stored_row(doc, renamed)), result_ok);

    const chaoshi_pandian_report r = compute_chaoshi_pandian(doc, query);
    ASSERT_EQ(r.result, result_ok);

    QStringList names;
    for (const auto& m : r.materials)
        names << m.params.shipin_name;
    // Met in the period's stock-outs, then its lots, then the window's lots (by descending id).
    EXPECT_EQ(names, (QStringList{QStringLiteral("大米"), QStringLiteral("粳米"), QStringLiteral("面粉"),
                                  QStringLiteral("菜油")}));

    const auto* rice = material(r, QStringLiteral("大米"));
    ASSERT_NE(rice, nullptr);
    EXPECT_DOUBLE_EQ(rice->params.yu_num, 15);
    EXPECT_DOUBLE_EQ(rice->params.yu_jinjia, 60.0);
    EXPECT_DOUBLE_EQ(rice->params.yu_shoujia, 75.0);
    EXPECT_EQ(rice->params.xiangmu, QStringLiteral("一食堂"));
    EXPECT_EQ(rice->params.leibie, QStringLiteral("粮油"));
    EXPECT_TRUE(rice->params.riqi_from == query.first_day);
    // Same moment on 2025-01-03: ordered by lot.
    EXPECT_EQ(keys_of(*rice), (std::vector<row_key>{{0, december.ruku_id, 0, 8},
                                                    {1, opening.ruku_id, from_opening.chuku_id, 3},
                                                    {1, december.ruku_id, from_december.chuku_id, 2}}));
    EXPECT_DOUBLE_EQ(rice->rows[1].ru_price, 4.0);
    EXPECT_DOUBLE_EQ(rice->rows[1].chu_price, 5.0);

    const auto* japonica = material(r, QStringLiteral("粳米"));
    ASSERT_NE(japonica, nullptr);
    EXPECT_EQ(keys_of(*japonica), (std::vector<row_key>{{0, renamed.ruku_id, 0, 4}}));
    EXPECT_DOUBLE_EQ(japonica->params.yu_num, 0);

    const auto* oil = material(r, QStringLiteral("菜油"));
    ASSERT_NE(oil, nullptr);
    EXPECT_TRUE(oil->rows.empty());
    EXPECT_DOUBLE_EQ(oil->params.yu_num, 6);
    EXPECT_DOUBLE_EQ(oil->params.yu_jinjia, 60.0);
    EXPECT_DOUBLE_EQ(oil->params.yu_shoujia, 72.0);

    ASSERT_NE(material(r, QStringLiteral("面粉")), nullptr);
    EXPECT_EQ(keys_of(*material(r, QStringLiteral("面粉"))),
              (std::vector<row_key>{{0, flour.ruku_id, 0, 5}}));

    // The grand totals over the materials, as the page set carries them; the oil's opening
    // stock is in the remaining-stock totals.
    chaoshi_pandian_grand_totals totals;
    for (chaoshi_pandian_material m : r.materials) {
        hand_grand_totals(totals, m.params);
        for (const auto& row : m.rows)
            apply_chaoshi_pandian_row(m.params, row);
        take_grand_totals(totals, m.params);
    }
    EXPECT_DOUBLE_EQ(totals.zong_jinjia, 36 + 8 + 15);
    EXPECT_DOUBLE_EQ(totals.zong_shoujia, 15 + 11);
    EXPECT_DOUBLE_EQ(totals.zong_lirun, 3 + 2);
    EXPECT_DOUBLE_EQ(totals.zong_yu_jinjia, 60 + 36 - 12 - 9 + 8 + 15 + 60);
    EXPECT_DOUBLE_EQ(totals.zong_yu_shoujia, 75 + 44 - 15 - 11 + 9.6 + 18 + 72);
}

TEST(StocktakingTotals, AmountsAreRoundedToTheFenBeforeTheyAreAdded)
{
    jgchaoshi_pandian_params p;
    jgchaoshi_pandian_data in;
    in.ru_num = 1;
    in.ru_price = 0.125; // 12.5 fen
    in.chu_price = 0.135;
    jgchaoshi_pandian_data out = in;
    out.leixing = 1;
    out.chu_num = 1;
    for (int i = 0; i < 2; ++i) {
        const chaoshi_pandian_row_amounts a = apply_chaoshi_pandian_row(p, in);
        EXPECT_EQ(a.cost, 13);
    }
    const chaoshi_pandian_row_amounts a = apply_chaoshi_pandian_row(p, out);
    EXPECT_EQ(a.sales, 14);
    EXPECT_EQ(a.cost, 13);
    EXPECT_EQ(a.profit, 1);
    EXPECT_DOUBLE_EQ(p.zong_jinjia, 0.26);
    EXPECT_DOUBLE_EQ(p.yu_jinjia, 0.13);
    EXPECT_DOUBLE_EQ(p.yu_num, 1);
    EXPECT_DOUBLE_EQ(p.zong_lirun, 0.01);
}

TEST_P(StocktakingCompute, MaterialNameAndCategoryNarrowTheReport)
{
    add_lot(doc, {QStringLiteral("大米"), 10, 2.0, 3.0, ole_date(2024, 12, 20), ole_date(2024, 12, 21)});
    add_lot(doc, {QStringLiteral("大米粉"), 10, 2.0, 3.0, ole_date(2024, 12, 20), ole_date(2024, 12, 21),
                  QStringLiteral("一食堂"), QStringLiteral("杂粮")});
    add_lot(doc, {QStringLiteral("菜油"), 10, 2.0, 3.0, ole_date(2024, 12, 20), ole_date(2024, 12, 21),
                  QStringLiteral("一食堂"), QStringLiteral("调料")});

    query.shipin_name = QStringLiteral("大米");
    chaoshi_pandian_report r = compute_chaoshi_pandian(doc, query);
    ASSERT_EQ(r.result, result_ok);
    ASSERT_EQ(r.materials.size(), 1u);
    EXPECT_EQ(r.materials[0].rows.size(), 1u);
    EXPECT_EQ(r.materials[0].params.leibie, QString()); // a name entered: no category text

    query.shipin_name = QStringLiteral("小麦");
    EXPECT_TRUE(compute_chaoshi_pandian(doc, query).materials.empty());

    query.shipin_name.clear();
    query.type_filter = QStringLiteral("粮"); // anywhere in the category: 粮油 and 杂粮
    r = compute_chaoshi_pandian(doc, query);
    ASSERT_EQ(r.materials.size(), 2u);

    query.type_filter.clear();
    query.xiangmu = QStringLiteral("食堂"); // a part of the project's name is another project
    EXPECT_TRUE(compute_chaoshi_pandian(doc, query).materials.empty());
}

TEST_P(StocktakingCompute, BalanceDayOnTheFirstDayStartsFromNothing)
{
    const auto lot = add_lot(doc, {QStringLiteral("大米"), 10, 2.0, 3.0, ole_date(2024, 12, 1),
                                   ole_date(2024, 12, 2)});
    issue(doc, lot, 4, ole_date(2024, 12, 21));
    query.balance_day = query.first_day;
    const chaoshi_pandian_report r = compute_chaoshi_pandian(doc, query);
    ASSERT_EQ(r.result, result_ok);
    // The lot lies before the balance day: its stock-out gives no row and nothing is on hand.
    EXPECT_TRUE(r.materials.empty());
}

TEST_P(StocktakingCompute, AFailingLoadStopsWithItsText)
{
    add_lot(doc, {QStringLiteral("大米"), 10, 2.0, 3.0, ole_date(2024, 12, 20), ole_date(2024, 12, 21)});
    conn.execute(QStringLiteral("DROP TABLE shipin_chuku"));
    const chaoshi_pandian_report r = compute_chaoshi_pandian(doc, query);
    EXPECT_NE(r.result, result_ok);
    EXPECT_TRUE(r.result.startsWith(QStringLiteral("ADO访问出错:"))) << r.result.toStdString();
    EXPECT_TRUE(r.materials.empty());
}
