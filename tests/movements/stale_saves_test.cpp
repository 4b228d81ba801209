#include "movement_fixture.h"

#include "maintenance/shipin_info_view.h"
#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_view.h"

#include "data/convert.h"
#include "data/doc/result_text.h"

#include <memory>

namespace {

const QString saved = QStringLiteral("恭喜!修改成功!");

// Another program saves the row a 修改 dialog is open on: the save is refused, the dialog stays
// open with what was typed and shows the other's values, and the next 确认 saves over the row
// it has now been shown, held to it as any save is.
class StaleSaves : public movement_fixture {
protected:
    struct stale_case {
        int name_column; // where the row's material name is listed
        QString name;
        int field;       // what the user types, and where
        QString typed;
        QString other_save; // SQL of the other program while the dialog is open (%1: the key)
        int other_field;    // where the dialog shows the other's value once refused
        QString other_value;
        QString told;        // the line of the refusal that names the other's value
        QString third_save;  // another save before the second 确认, refused again
        QString saved_where; // every value kept: typed, the other's and the third's
    };

    template <typename View>
    void refused_then_saved(const stale_case& c, const char* table, const char* key,
                            std::int64_t id)
    {
        auto view = listed<View>();
        select_rows(view->list(), {int(column(view->list(), c.name_column).indexOf(c.name))});
        const auto other = [&](const QString& sql) {
            run_sqlite(sql.arg(QString::fromLatin1(table), QString::fromLatin1(key)).arg(id));
        };
        then([&](QDialog& d) {
            type(&d, c.field, c.typed);
            other(c.other_save);
            click(&d, 1005);
            const QStringList told = take_messages();
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith(text_changed_meanwhile + u'\n')) << told[0].toStdString();
            EXPECT_TRUE(told[0].split(u'\n').contains(c.told)) << told[0].toStdString();
            EXPECT_EQ(d.result(), 0) << "the dialog stays open";
            EXPECT_EQ(text_of(&d, c.field), c.typed);
            EXPECT_EQ(text_of(&d, c.other_field), c.other_value);

            other(c.third_save);
            click(&d, 1005);
            const QStringList again = take_messages();
            ASSERT_EQ(again.size(), 1);
            EXPECT_TRUE(again[0].startsWith(text_changed_meanwhile));
            EXPECT_EQ(text_of(&d, c.field), c.typed);

            click(&d, 1005);
            EXPECT_TRUE(take_messages().isEmpty());
        }, false);
        click(view.get(), 1063);
        EXPECT_TRUE(turns.empty());
        EXPECT_EQ(take_messages(), QStringList({saved}));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM %1 WHERE %2=? AND ").arg(table, key) + c.saved_where,
                        {ado::variant(id)}),
                  1u);
    }
};

TEST_F(StaleSaves, EveryChangeDialogKeepsWhatWasTypedAndSavesItOverTheRowShown)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(6));
    const jgshipin_ruku pork =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    const jgshipin_chuku out = stock_out(pork, 10, days_ago(3));
    {
        SCOPED_TRACE("purchase");
        refused_then_saved<shipin_caigou_view>(
            {2, QStringLiteral("大米"), 1014, QStringLiteral("90"),
             QStringLiteral("UPDATE %1 SET price=3.6 WHERE %2=%3"), 1015, QStringLiteral("3.6"),
             QStringLiteral("单价:3.60"),
             QStringLiteral("UPDATE %1 SET danjuhao='D2' WHERE %2=%3"),
             QStringLiteral("num=90 AND price=3.6 AND danjuhao='D2'")},
            "shipin_caigou", "caigou_id", rice.caigou_id);
    }
    {
        SCOPED_TRACE("stock-in");
        refused_then_saved<shipin_ruku_view>(
            {3, QStringLiteral("猪肉"), 1027, QStringLiteral("28"),
             QStringLiteral("UPDATE %1 SET ruku_user='李四' WHERE %2=%3"), 1026, QStringLiteral("李四"),
             QStringLiteral("入库人员:李四"),
             QStringLiteral("UPDATE %1 SET ruku_user='王五' WHERE %2=%3"),
             QStringLiteral("chuku_price=28 AND ruku_user='王五'")},
            "shipin_ruku", "ruku_id", pork.ruku_id);
    }
    {
        SCOPED_TRACE("stock-out");
        refused_then_saved<shipin_chuku_view>(
            {3, QStringLiteral("猪肉"), 1027, QStringLiteral("5"),
             QStringLiteral("UPDATE %1 SET ck_danhao='C1' WHERE %2=%3"), 1021, QStringLiteral("C1"),
             QStringLiteral("出库单据号:C1"),
             QStringLiteral("UPDATE %1 SET chuku_user='赵六' WHERE %2=%3"),
             QStringLiteral("chuku_num=5 AND ck_danhao='C1' AND chuku_user='赵六'")},
            "shipin_chuku", "chuku_id", out.chuku_id);
        EXPECT_DOUBLE_EQ(stock_of(int(pork.ruku_id)), 25) << "the lot takes the quantity saved";
    }
    {
        SCOPED_TRACE("material");
        ado::recordset m = conn.execute(QStringLiteral("SELECT shipin_id FROM shipin_info WHERE name='猪肉'"));
        ASSERT_FALSE(m.eof());
        refused_then_saved<shipin_info_view>(
            {0, QStringLiteral("猪肉"), 1001, QStringLiteral("南城肉联厂"),
             QStringLiteral("UPDATE %1 SET cunfangdi='冷库' WHERE %2=%3"), 1003, QStringLiteral("冷库"),
             QStringLiteral("存放地点:冷库"),
             QStringLiteral("UPDATE %1 SET baozhi_days=5 WHERE %2=%3"),
             QStringLiteral("qiye_name='南城肉联厂' AND cunfangdi='冷库' AND baozhi_days=5")},
            "shipin_info", "shipin_id", variant_to_key(m.collect(u"shipin_id")));
    }
}

// A stock-out that lost the race for its lot's stock is refused with the dialog kept, which then
// shows the stock the refusal read.
TEST_F(StaleSaves, AStockOutThatLostTheRaceShowsTheStockLeft)
{
    const jgshipin_ruku pork =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    stock_out(pork, 10, days_ago(3));
    auto view = listed<shipin_chuku_view>();
    select_rows(view->list(), {0});
    then([&](QDialog& d) {
        EXPECT_EQ(text_of(&d, 1025), QStringLiteral("20"));
        type(&d, 1027, QStringLiteral("25"));
        // Another program takes 15 of the 20 left.
        run_sqlite(QStringLiteral("UPDATE shipin_ruku SET kucun_num=5 WHERE ruku_id=%1").arg(pork.ruku_id));
        click(&d, 1005);
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("库存不够,请重新更改出库数量!")}));
        EXPECT_EQ(text_of(&d, 1025), QStringLiteral("5"));
        EXPECT_EQ(text_of(&d, 1027), QStringLiteral("25"));
        type(&d, 1027, QStringLiteral("15"));
        click(&d, 1005);
    }, false);
    click(view.get(), 1063);
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_DOUBLE_EQ(stock_of(int(pork.ruku_id)), 0);
}

} // namespace
