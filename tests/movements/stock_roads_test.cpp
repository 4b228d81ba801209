#include "movement_fixture.h"

#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_view.h"

#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/settings/app_globals.h"

namespace {

using ado::ole_date;


// The road of one stock-in and of one stock-out through the real screens and dialogs.
class StockRoads : public movement_fixture {
protected:
};

TEST_F(StockRoads, OneStockInFromThePurchaseToTheListAndBack)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(3));
    shipin_ruku_view view(doc);
    view.initial_update();
    EXPECT_EQ(view.list()->item_count(), 0) << "empty until 查询";
    for (const int picker : {1012, 1014, 1013, 1015, 1016})
        EXPECT_FALSE(find<QWidget>(&view, picker)->isEnabled()) << picker;

    // 新增入库: the selection lists the purchase, the lot dialog takes it into stock.
    then([&](QDialog& selection) {
        select_rows(find<ui::CQzvListCtrl>(&selection, 1003), {0});
        then([](QDialog& lot) { type(&lot, 1027, QStringLiteral("3.5")); }, true);
        sink->answers = {ui::answer_yes};
        click(&selection, 1004);
        EXPECT_EQ(find<ui::CQzvListCtrl>(&selection, 1003)->item_count(), 0);
    }, false);
    click(&view, 1004);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("确定要入库吗?")}));
    EXPECT_EQ(view.list()->item_count(), 0) << "the screen is not reloaded";

    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 1);
    const QStringList row = [&] {
        QStringList cells;
        for (int c = 0; c < view.list()->column_count(); ++c)
            cells << view.list()->item_text(0, c);
        return cells;
    }();
    const int ruku_id = view.lots().get_at(0).ruku_id;
    EXPECT_EQ(row[0], format_id(ruku_id));
    EXPECT_EQ(row[1], QStringLiteral("CG-") + days_ago(3).format(u"%Y%m%d")) << "the purchase's document number";
    EXPECT_EQ(row[3], QStringLiteral("大米"));
    EXPECT_EQ(row[5], QStringLiteral("3.20"));
    EXPECT_EQ(row[7], QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(row[8], QStringLiteral("100"));
    EXPECT_EQ(row[19], format_id(rice.caigou_id));
    EXPECT_EQ(row[23], QStringLiteral("张库管"));
    EXPECT_EQ(view.lots().get_at(0).chuku_price, 3.5);

    // 修改 by a double click: the changed lot is selected and the user told.
    view.list()->set_item_state(0, ui::lvis_selected, ui::lvis_selected);
    then([](QDialog& lot) {
        EXPECT_EQ(lot.windowTitle(), QStringLiteral("修改库存信息"));
        type(&lot, 1025, QStringLiteral("90"));
    }, true);
    emit view.list()->item_double_clicked(0);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("恭喜!修改成功!")}));
    EXPECT_EQ(view.list()->item_text(0, 8), QStringLiteral("90"));
    EXPECT_EQ(view.list()->selected_items(), std::vector<int>({0}));
    EXPECT_DOUBLE_EQ(stock_of(ruku_id), 90);

    // 删除 is held to the lot as listed: a stock-out made since moved its stock, so the first
    // 删除 is refused and the list shows the lot as stored, still picked.
    stock_out(view.lots().get_at(0), 10, days_ago(0));
    const QString question = QStringLiteral("“大米”的这条入库记录有1条出库记录,将随它一起删除.\n"
                                            "将会永久删除当前选中的记录,确定要删除吗?");
    sink->answers = {ui::answer_yes};
    click(&view, 1006);
    EXPECT_EQ(take_messages(), QStringList({question, text_delete_changed}));
    ASSERT_EQ(view.list()->item_count(), 1);
    EXPECT_DOUBLE_EQ(view.lots().get_at(0).kucun_num, 80);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 1u);

    // 删除 of the lot now shown: it goes with its stock-outs, and its purchase is 未入库 again.
    view.list()->set_item_state(0, ui::lvis_selected, ui::lvis_selected);
    sink->answers = {ui::answer_yes};
    click(&view, 1006);
    EXPECT_EQ(take_messages(), QStringList({question}));
    EXPECT_EQ(view.list()->item_count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE zhuangtai=0")), 1u);
}

// A 修改 opens on the lot as stored when its dialog opens: another program's save before that
// is taken in, one while the dialog is open refuses the change.
TEST_F(StockRoads, AChangeIsHeldToTheLotItsDialogOpenedOn)
{
    const jgshipin_ruku lot =
        stock_in(add_purchase(QStringLiteral("大米"), 36, 30.75, days_ago(3)), days_ago(2));
    shipin_ruku_view view(doc);
    view.initial_update();
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 1);

    // A second program on the same book.
    ado::connection other_conn;
    other_conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path());
    ClarquentDoc other;
    other.set_connection(&other_conn);
    other.sql_server_dialect = doc.sql_server_dialect;
    const auto stored = [&] {
        shipin_ruku_list lots;
        EXPECT_EQ(other.load_shipin_ruku({}, lots), result_ok);
        return lots.get_at(lots.find_by_id(lot.ruku_id));
    };
    // The dialog types text into field; meanwhile (while it is open) the other program acts.
    const auto change_in_the_dialog = [&](int field, const QString& text,
                                          std::function<void(QDialog&)> meanwhile = {}) {
        view.list()->set_item_state(0, ui::lvis_selected, ui::lvis_selected);
        then([=](QDialog& d) {
            if (meanwhile)
                meanwhile(d);
            type(&d, field, text);
        }, true);
        click(&view, 1063);
        EXPECT_TRUE(turns.empty());
    };
    const auto refusal = [](const QString& told) {
        return text_changed_meanwhile + QStringLiteral("\n现在保存的是:\n") + told +
               QStringLiteral("\n您输入的内容还在,再次确认就保存它们。");
    };
    const QString saved = QStringLiteral("恭喜!修改成功!");

    // Both read the lot (库存 36, 出库单价 30.75); the other one sets the price while the
    // dialog is open.
    change_in_the_dialog(1025, QStringLiteral("30"), [&](QDialog&) {
        jgshipin_ruku priced = stored();
        priced.chuku_price = 33.33;
        ASSERT_EQ(other.modify_shipin_ruku(&priced, stored()), result_ok);
    });
    ASSERT_EQ(sink->messages.size(), 1u);
    EXPECT_EQ(sink->messages[0].caption, QStringLiteral("修改失败"));
    EXPECT_EQ(take_messages(), QStringList({refusal(QStringLiteral("出库单价:33.33"))}));
    EXPECT_EQ(view.list()->item_text(0, 8), QStringLiteral("36"));
    EXPECT_EQ(view.lots().get_at(0).chuku_price, 33.33);
    EXPECT_EQ(view.list()->selected_items(), std::vector<int>({0}));
    EXPECT_DOUBLE_EQ(stock_of(lot.ruku_id), 36);
    EXPECT_EQ(stored().chuku_price, 33.33);

    // Opened again on the stored lot, the same change saves, over the other's price.
    change_in_the_dialog(1025, QStringLiteral("30"));
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_DOUBLE_EQ(stock_of(lot.ruku_id), 30);
    EXPECT_EQ(stored().chuku_price, 33.33);

    // The other program issues 6 while the dialog is open: the price change made from 库存 30
    // would give the issued stock back, and is refused.
    const auto issue = [&](double num) {
        jgshipin_chuku out;
        static_cast<jgshipin_info&>(out) = stored();
        out.ruku_id = lot.ruku_id;
        out.chuku_num = num;
        ASSERT_EQ(other.add_shipin_chuku(&out), result_ok);
    };
    change_in_the_dialog(1027, QStringLiteral("35"), [&](QDialog&) { issue(6); });
    EXPECT_EQ(take_messages(), QStringList({refusal(QStringLiteral("库存:24"))}));
    EXPECT_EQ(view.list()->item_text(0, 8), QStringLiteral("24"));
    EXPECT_DOUBLE_EQ(stock_of(lot.ruku_id), 24);

    // Issued before the dialog opens, the stock-out is in the lot the dialog shows, and the
    // list shows it from then on.
    issue(4);
    QString stock_shown;
    change_in_the_dialog(1027, QStringLiteral("35"),
                         [&](QDialog& d) { stock_shown = text_of(&d, 1025); });
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_EQ(stock_shown, QStringLiteral("20"));
    EXPECT_EQ(view.list()->item_text(0, 8), QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(stock_of(lot.ruku_id), 20);
    EXPECT_EQ(stored().chuku_price, 35);

    // Changes one after another, with no other program between them, all save.
    change_in_the_dialog(1027, QStringLiteral("36"));
    change_in_the_dialog(1025, QStringLiteral("18"));
    EXPECT_EQ(take_messages(), QStringList({saved, saved}));
    EXPECT_DOUBLE_EQ(stock_of(lot.ruku_id), 18);
    EXPECT_EQ(stored().chuku_price, 36);

    // Deleted by the other program: the 修改 opens no dialog, says so, and the row leaves the
    // list.
    jgshipin_ruku gone = stored();
    ASSERT_EQ(other.delete_shipin_ruku(&gone), result_ok);
    view.list()->set_item_state(0, ui::lvis_selected, ui::lvis_selected);
    dialogs_run = 0;
    click(&view, 1063);
    EXPECT_EQ(dialogs_run, 0);
    ASSERT_EQ(sink->messages.size(), 1u);
    EXPECT_EQ(sink->messages[0].caption, QStringLiteral("修改失败"));
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("要修改的记录不存在,可能已经被删除了")}));
    EXPECT_EQ(view.list()->item_count(), 0);
    EXPECT_EQ(view.lots().size(), 0);
}

TEST_F(StockRoads, OneStockOutAndItsChangeBoundedByTheLot)
{
    const jgshipin_ruku pork =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    stock_out(pork, 20, days_ago(2)); // 10 left

    shipin_chuku_view view(doc);
    view.initial_update();
    then([&](QDialog& selection) {
        select_rows(find<ui::CQzvListCtrl>(&selection, 1003), {0});
        then([](QDialog& out) {
            EXPECT_EQ(text_of(&out, 1027), QStringLiteral("10"));
            type(&out, 1027, QStringLiteral("4"));
        }, true);
        sink->answers = {ui::answer_yes};
        click(&selection, 1004);
    }, false);
    click(&view, 1004);
    EXPECT_TRUE(turns.empty());
    take_messages();
    EXPECT_DOUBLE_EQ(stock_of(pork.ruku_id), 6);

    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 2);
    EXPECT_EQ(view.list()->item_text(0, 9), QStringLiteral("4")) << "newest first";
    EXPECT_EQ(view.list()->item_text(0, 11), QStringLiteral("6")) << "the lot's stock after it";
    EXPECT_EQ(view.list()->item_text(0, 30), QStringLiteral("张库管"));
    EXPECT_EQ(view.list()->item_text(0, 28), QStringLiteral("李采购"));

    // A change may take the lot's 6 plus its own 4, not more.
    select_rows(view.list(), {0});
    then([](QDialog& out) {
        type(&out, 1027, QStringLiteral("10.001"));
        click(&out, 1005);
        EXPECT_EQ(out.result(), 0) << "still open";
        type(&out, 1027, QStringLiteral("10"));
    }, true);
    click(&view, 1063);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("出库数量必须小于等于库存数量"),
                                            QStringLiteral("恭喜!修改成功!")}));
    EXPECT_DOUBLE_EQ(stock_of(pork.ruku_id), 0);
    EXPECT_EQ(view.list()->item_text(0, 9), QStringLiteral("10"));
    EXPECT_EQ(view.list()->selected_items(), std::vector<int>({0}));

    // 删除 gives the quantity back to the lot.
    sink->answers = {ui::answer_yes};
    click(&view, 1006);
    take_messages();
    EXPECT_EQ(view.list()->item_count(), 1);
    EXPECT_DOUBLE_EQ(stock_of(pork.ruku_id), 10);
}

// Another program deleted the lot a stock-out was issued from: 修改 says so and opens its
// dialog; a change of the quantity is refused with the dialog kept and nothing logged, one that
// keeps the quantity is saved, and the stock-out stays listed.
TEST_F(StockRoads, AStockOutWhoseLotIsGoneTakesAChangeThatKeepsItsQuantity)
{
    const jgshipin_ruku pork =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    const jgshipin_chuku out = stock_out(pork, 20, days_ago(2));
    shipin_chuku_view view(doc);
    view.initial_update();
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 1);
    conn.execute(QStringLiteral("DELETE FROM shipin_ruku WHERE ruku_id=?"),
                 {ado::variant(std::int32_t(pork.ruku_id))});
    const std::size_t logged = count(QStringLiteral("SELECT * FROM caozuo_jilu"));

    select_rows(view.list(), {0});
    then([&](QDialog& d) {
        ASSERT_EQ(sink->messages.size(), 1u);
        EXPECT_EQ(sink->messages[0].caption, QStringLiteral("修改失败"));
        EXPECT_EQ(take_messages(), QStringList({text_stock_out_lot_gone}));
        type(&d, 1027, QStringLiteral("18"));
        click(&d, 1005);
        EXPECT_EQ(take_messages(), QStringList({text_modify_gone}));
        EXPECT_EQ(d.result(), 0) << "still open";
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged);
        type(&d, 1027, QStringLiteral("20"));
        type(&d, 1021, QStringLiteral("C7"));
        click(&d, 1005);
    }, false);
    click(&view, 1063);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("恭喜!修改成功!")}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE chuku_id=? AND ck_danhao='C7' AND chuku_num=20"),
                    {ado::variant(out.chuku_id)}),
              1u);
    EXPECT_EQ(view.list()->item_count(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged + 1);
}

} // namespace
