#include "movement_fixture.h"

#include "maintenance/shipin_info_view.h"
#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_dlg.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_dlg.h"
#include "movements/shipin_ruku_view.h"

#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_ruku_list.h"

#include "platform/ado/recordset.h"

#include "support/other_program.h"

#include <memory>

namespace {

const QString saved = QStringLiteral("恭喜!修改成功!");

// Another program, on its own connection to the same book (the file or the server), saves the
// row a 修改 dialog is open on, in fields the list shows and in fields only the dialog shows.
// The refusal names each of them with its stored text, the dialog shows them with what was
// typed, and the next 确认 stores what was typed and keeps every value of the other save.
class OtherProgramSaves : public with_other_program<movement_fixture> {
protected:
    struct shown_value {
        int field;
        QString text;
    };
    struct other_save_case {
        int name_column; // where the row's material name is listed
        QString name;
        int field; // what the user types, and where
        QString typed;
        QString other_save;              // the other's SQL (%1: table, %2: key column, %3: key)
        std::vector<shown_value> shown;  // the other's values as the refused dialog shows them
        QStringList told;                // lines of the refusal naming them
        QString saved_where;             // what is stored in the end
    };

    // The other program's document, on its connection.
    void as_other_program(ClarquentDoc& b)
    {
        b.set_connection(&other);
        b.sql_server_dialect = doc.sql_server_dialect;
    }

    // What 确认 of an add whose source the other program changed told: the confirm's question,
    // then the refusal in an add's words, naming each of `lines`.
    void expect_add_refused_naming(const QStringList& lines)
    {
        const QStringList told = take_messages();
        ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
        EXPECT_TRUE(told[1].startsWith(text_source_changed + u'\n')) << told[1].toStdString();
        const QStringList said = told[1].split(u'\n');
        for (const QString& line : lines)
            EXPECT_TRUE(said.contains(line)) << line.toStdString() << " in " << told[1].toStdString();
    }

    template <typename View>
    void refused_then_saved(const other_save_case& c, const char* table, const char* key,
                            std::int64_t id)
    {
        auto view = listed<View>();
        select_rows(view->list(), {int(column(view->list(), c.name_column).indexOf(c.name))});
        then([&](QDialog& d) {
            type(&d, c.field, c.typed);
            other.execute(c.other_save.arg(QString::fromLatin1(table), QString::fromLatin1(key)).arg(id));
            click(&d, 1005);
            const QStringList told = take_messages();
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith(text_changed_meanwhile + u'\n')) << told[0].toStdString();
            const QStringList lines = told[0].split(u'\n');
            for (const QString& line : c.told)
                EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in " << told[0].toStdString();
            EXPECT_EQ(d.result(), 0) << "the dialog stays open";
            EXPECT_EQ(text_of(&d, c.field), c.typed);
            for (const shown_value& v : c.shown)
                EXPECT_EQ(text_of(&d, v.field), v.text) << v.field;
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

TEST_P(OtherProgramSaves, EveryChangeDialogNamesWhatTheOtherChangedAndKeepsIt)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(6));
    const jgshipin_ruku pork =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    const jgshipin_chuku out = stock_out(pork, 10, days_ago(3));
    {
        SCOPED_TRACE("purchase");
        // The batch number is no column of the list.
        refused_then_saved<shipin_caigou_view>(
            {2, QStringLiteral("大米"), 1014, QStringLiteral("90"),
             QStringLiteral("UPDATE %1 SET shengchan_pihao='PH-9', price=3.6 WHERE %2=%3"),
             {{1021, QStringLiteral("PH-9")}, {1015, QStringLiteral("3.6")}},
             {QStringLiteral("生产批号:PH-9"), QStringLiteral("单价:3.60")},
             QStringLiteral("num=90 AND price=3.6 AND shengchan_pihao='PH-9'")},
            "shipin_caigou", "caigou_id", rice.caigou_id);
    }
    {
        SCOPED_TRACE("stock-in");
        refused_then_saved<shipin_ruku_view>(
            {3, QStringLiteral("猪肉"), 1027, QStringLiteral("28"),
             QStringLiteral("UPDATE %1 SET ruku_user='李四', cunfangdi='冷库' WHERE %2=%3"),
             {{1026, QStringLiteral("李四")}, {1003, QStringLiteral("冷库")}},
             {QStringLiteral("入库人员:李四"), QStringLiteral("存放地点:冷库")},
             QStringLiteral("chuku_price=28 AND ruku_user='李四' AND cunfangdi='冷库'")},
            "shipin_ruku", "ruku_id", pork.ruku_id);
    }
    {
        SCOPED_TRACE("stock-out");
        // The stock-out project is no column of the list.
        refused_then_saved<shipin_chuku_view>(
            {3, QStringLiteral("猪肉"), 1027, QStringLiteral("5"),
             QStringLiteral("UPDATE %1 SET ck_xiangmu='晚餐', ck_danhao='C1' WHERE %2=%3"),
             {{1020, QStringLiteral("晚餐")}, {1021, QStringLiteral("C1")}},
             {QStringLiteral("出库项目:晚餐"), QStringLiteral("出库单据号:C1")},
             QStringLiteral("chuku_num=5 AND ck_xiangmu='晚餐' AND ck_danhao='C1'")},
            "shipin_chuku", "chuku_id", out.chuku_id);
        EXPECT_DOUBLE_EQ(stock_of(int(pork.ruku_id)), 25) << "the lot takes the quantity saved";
    }
    {
        SCOPED_TRACE("material");
        ado::recordset m = conn.execute(QStringLiteral("SELECT shipin_id FROM shipin_info WHERE name='猪肉'"));
        ASSERT_FALSE(m.eof());
        refused_then_saved<shipin_info_view>(
            {0, QStringLiteral("猪肉"), 1001, QStringLiteral("南城肉联厂"),
             QStringLiteral("UPDATE %1 SET cunfangdi='冷库', baozhi_days=5 WHERE %2=%3"),
             {{1003, QStringLiteral("冷库")}, {1012, QStringLiteral("5")}},
             {QStringLiteral("存放地点:冷库"), QStringLiteral("保质天数:5")},
             QStringLiteral("qiye_name='南城肉联厂' AND cunfangdi='冷库' AND baozhi_days=5")},
            "shipin_info", "shipin_id", variant_to_key(m.collect(u"shipin_id")));
    }
}

// 新加出库 on a lot whose planned price (出库单价, which the stock-out dialog presets) the other
// program sets in its 修改入库 while the dialog is open: 确认 with the price left as preset is
// refused in an add's words naming the price, the dialog stays open with what was typed and the
// lot's price now, and the next 确认 stores that price.
TEST_P(OtherProgramSaves, AStockOutsPriceIsHeldToItsLotAsTheDialogShowedIt)
{
    const jgshipin_ruku pork =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    ClarquentDoc b;
    as_other_program(b);
    shipin_chuku_dlg dlg(doc);
    turns.push_back([&](QDialog& d) {
        ui::CQzvListCtrl* list = dlg.list();
        select_rows(list, {int(column(list).indexOf(format_id(pork.ruku_id)))});
        then([&](QDialog& out) {
            EXPECT_EQ(text_of(&out, 1004), QStringLiteral("26.5"));
            type(&out, 1027, QStringLiteral("4"));
            shipin_ruku_list lots;
            ASSERT_EQ(b.load_shipin_ruku({}, lots), result_ok);
            const jgshipin_ruku read = lots.get_at(lots.find_by_id(pork.ruku_id));
            jgshipin_ruku priced = read;
            priced.chuku_price = 1;
            ASSERT_EQ(b.modify_shipin_ruku(&priced, read), result_ok);
            click(&out, 1005);
            expect_add_refused_naming({QStringLiteral("出库单价:1.00")});
            EXPECT_EQ(out.result(), 0) << "the dialog stays open";
            EXPECT_EQ(text_of(&out, 1027), QStringLiteral("4"));
            EXPECT_EQ(text_of(&out, 1004), QStringLiteral("1"));
        });
        sink->answers = {ui::answer_yes, ui::answer_ok, ui::answer_yes}; // the refusal takes one
        click(&d, 1004);
        return 2;
    });
    dlg.do_modal();
    EXPECT_TRUE(turns.empty()) << "every scripted dialog ran";
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE ruku_id=? AND chuku_num=4 AND chuku_price=1"),
                    {ado::variant(pork.ruku_id)}),
              1u);
}

// 新增入库 on a purchase whose price and quantity (which the lot dialog presets as its 出库单价
// and 库存) the other program changes in its 修改采购 while the dialog is open: 确认 with both
// left as preset is refused in an add's words naming them, the dialog stays open with what was
// typed and the purchase's values now, and the next 确认 stores those.
TEST_P(OtherProgramSaves, ALotsPresetsAreHeldToItsPurchaseAsTheDialogShowedThem)
{
    const jgshipin_caigou pork = add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5));
    ClarquentDoc b;
    as_other_program(b);
    shipin_ruku_dlg dlg(doc);
    turns.push_back([&](QDialog& d) {
        ui::CQzvListCtrl* list = dlg.list();
        select_rows(list, {int(column(list).indexOf(format_id(pork.caigou_id)))});
        then([&](QDialog& lot) {
            EXPECT_EQ(text_of(&lot, 1027), QStringLiteral("26.5"));
            EXPECT_EQ(text_of(&lot, 1025), QStringLiteral("30"));
            type(&lot, 1026, QStringLiteral("李库管"));
            shipin_caigou_list purchases;
            ASSERT_EQ(b.load_shipin_caigou({}, purchases), result_ok);
            const jgshipin_caigou read = purchases.get_at(purchases.find_by_id(pork.caigou_id));
            jgshipin_caigou changed = read;
            changed.price = 28;
            changed.num = 20;
            ASSERT_EQ(b.modify_shipin_caigou(&changed, read), result_ok);
            click(&lot, 1005);
            expect_add_refused_naming({QStringLiteral("出库单价:28.00"), QStringLiteral("库存:20")});
            EXPECT_EQ(lot.result(), 0) << "the dialog stays open";
            EXPECT_EQ(text_of(&lot, 1026), QStringLiteral("李库管"));
            EXPECT_EQ(text_of(&lot, 1027), QStringLiteral("28"));
            EXPECT_EQ(text_of(&lot, 1025), QStringLiteral("20"));
        });
        sink->answers = {ui::answer_yes, ui::answer_ok, ui::answer_yes}; // the refusal takes one
        click(&d, 1004);
        return 2;
    });
    dlg.do_modal();
    EXPECT_TRUE(turns.empty()) << "every scripted dialog ran";
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku WHERE caigou_id=? AND num=20 AND "
                                   "kucun_num=20 AND chuku_price=28 AND ruku_user='李库管'"),
                    {ado::variant(pork.caigou_id)}),
              1u);
}

INSTANTIATE_TEST_SUITE_P(Books, OtherProgramSaves,
                         ::testing::Values(book_place::file, book_place::server), book_place_name);

} // namespace
