/*
 * Drives the stock-in and stock-out selection dialogs through scripted turns. run and then fill
 * the fixture's `turns` queue, and each modal dialog that opens takes the next callback. A test
 * therefore acts first on the selection dialog and then, in order, on each lot or stock-out dialog
 * it opens. The tests check which records are listed and in what order, which values carry from
 * one dialog to the next in a series, and how a refusal from the data layer stops a series. They
 * also cover sorting by heading and layout on a small screen, and they count the rows finally
 * stored with SQL.
 */
#include "movement_fixture.h"

#include "movements/shipin_chuku_dlg.h"
#include "movements/shipin_ruku_dlg.h"

#include "data/convert.h"
#include "data/doc/result_text.h"
#include "platform/ui/screen_area.h"

#include <QComboBox>
#include <QTest>

namespace {

using ado::ole_date;



class SelectionDialogs : public movement_fixture {
protected:
    // Runs the selection dialog; `work` acts on it while it is open.
    template <typename Dialog>
    void run(Dialog& dlg, const std::function<void(QDialog&)>& work)
    {
        // The work is wrapped as the first turn, so it runs once the selection dialog is open;
        // turns it queues with then are taken by the dialogs it opens.
        turns.push_back([work](QDialog& d) {
            work(d);
            return 2;
        });
        dlg.do_modal();
        // This is checked after do_modal returns, so a queued turn whose dialog never opened fails
        // the test.
        EXPECT_TRUE(turns.empty()) << "every scripted dialog ran";
    }
    // A lot or stock-out dialog's turn: look, change, then confirm (or cancel).
    int row_of(ui::CQzvListCtrl* list, int id)
    {
        // Scans the rows for the one whose first column equals format_id(id) and returns -1 if
        // none does. Tests use it both to pick a row to select and to check that a record has left
        // the list.
        for (int i = 0; i < list->item_count(); ++i)
            if (list->item_text(i, 0) == format_id(id))
                return i;
        return -1;
    }
};

TEST_F(SelectionDialogs, StockInSeriesWithCancelAndRefusalInTheMiddle)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(5));
    const jgshipin_caigou pork = add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(4));
    const jgshipin_caigou potato = add_purchase(QStringLiteral("土豆"), 80, 1.1, days_ago(3));
    const jgshipin_caigou in_stock = add_purchase(QStringLiteral("花生油"), 4, 98, days_ago(3));
    stock_in(in_stock, days_ago(2));
    const jgshipin_caigou void_one = add_purchase(QStringLiteral("大米"), 10, 3.1, days_ago(2));
    // With zhuangtai set to 2, this purchase stays out of the stock-in list, as does in_stock,
    // which already has a lot; only potato, pork and rice remain.
    conn.execute(QStringLiteral("UPDATE shipin_caigou SET zhuangtai=2 WHERE caigou_id=?"),
                 {ado::variant(std::int32_t(void_one.caigou_id))});

    shipin_ruku_dlg dlg(doc);
    run(dlg, [&](QDialog& d) {
        auto* list = dlg.list();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("增加物资入库"));
        EXPECT_EQ(text_of(&d, 1008), QStringLiteral("未入库"));
        EXPECT_EQ(column(list), QStringList({format_id(potato.caigou_id), format_id(pork.caigou_id),
                                             format_id(rice.caigou_id)}))
            << "only purchases not in stock, newest first";

        // First series: rice is taken in on an earlier day, the pork dialog is cancelled.
        select_rows(list, {0, 1, 2});
        then([&](QDialog& lot) {
            EXPECT_EQ(text_of(&lot, 1000), QStringLiteral("土豆"));
            EXPECT_EQ(text_of(&lot, 1025), QStringLiteral("80")) << "all of it in stock";
            EXPECT_EQ(text_of(&lot, 1027), QStringLiteral("1.1")) << "stock-out price = purchase price";
            EXPECT_EQ(text_of(&lot, 1026), QStringLiteral("张库管"));
            EXPECT_EQ(text_of(&lot, 1019), day_text(0)) << "the moment the dialog opened";
            set_date(&lot, 1019, QDate::currentDate().addDays(-1));
        });
        then([&](QDialog& lot) {
            EXPECT_EQ(text_of(&lot, 1000), QStringLiteral("猪肉"));
            EXPECT_EQ(text_of(&lot, 1019), day_text(1)) << "the day confirmed before";
        }, false);
        sink->answers = {ui::answer_yes};
        click(&d, 1004);
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("确定要入库吗?")}));
        // There are now two lots, in_stock's and potato's; the pork dialog stored nothing.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku")), 2u);
        EXPECT_EQ(list->item_count(), 3) << "a series that ends early leaves the list as it was";

        // Second series: the potato row is skipped (gone from the list in memory); pork is
        // taken in elsewhere meanwhile, so the data layer refuses it and rice is not offered.
        stock_in(pork, days_ago(1));
        select_rows(list, {0, 1, 2});
        then([&](QDialog& lot) {
            EXPECT_EQ(text_of(&lot, 1000), QStringLiteral("猪肉"));
            EXPECT_EQ(text_of(&lot, 1019), day_text(1)) << "carried over from the last series";
        });
        sink->answers = {ui::answer_yes};
        click(&d, 1004);
        // messages[0] is the confirm question answered yes; messages[1] is the refusal.
        ASSERT_EQ(sink->messages.size(), 2u);
        EXPECT_EQ(sink->messages[1].text, QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!"));
        EXPECT_EQ(sink->messages[1].caption, QStringLiteral("增加失败"));
        take_messages();

        // Third series: rice alone goes through and the list is refilled without it and potato.
        select_rows(list, {row_of(list, rice.caigou_id)});
        then([](QDialog&) {});
        sink->answers = {ui::answer_yes};
        click(&d, 1004);
        // Once rice is stocked in, pork stays in memory until the next query drops it, since it
        // now has a lot.
        EXPECT_EQ(column(list), QStringList({format_id(pork.caigou_id)}));
        click(&d, 1005);
        EXPECT_EQ(column(list), QStringList()) << "a new query shows what is left";

        // Nothing selected.
        take_messages();
        sink->answers.clear();
        click(&d, 1004);
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请在列表中至少选中一条记录!")}));
    });
    // Four lots exist: in_stock, potato, pork (from the helper) and rice. The same four purchases
    // are counted with zhuangtai=1.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku")), 4u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE zhuangtai=1")), 4u);
    // The potato lot keeps the dialog's defaults: all 80 in stock, a stock-out price equal to the
    // purchase price, and the fixture's user.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku WHERE name='土豆' AND kucun_num=80 "
                                   "AND chuku_price=1.1 AND ruku_user='张库管'")), 1u);
}

TEST_F(SelectionDialogs, EnterOnTheListPicksTheSelectedRowsAndElsewhereNothing)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(5));
    add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(4));
    shipin_ruku_dlg dlg(doc);
    run(dlg, [&](QDialog& d) {
        auto* list = dlg.list();
        select_rows(list, {row_of(list, rice.caigou_id)});
        auto* name = ui::find_control<QWidget>(&d, 1000);
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        // Return in a filter field must neither open a lot dialog nor ask anything, so no message
        // appears.
        EXPECT_TRUE(take_messages().isEmpty()) << "Enter in a filter field picks nothing";

        list->setFocus();
        then([&](QDialog& lot) { EXPECT_EQ(text_of(&lot, 1000), QStringLiteral("大米")); });
        sink->answers = {ui::answer_yes};
        // Return with the list focused acts on the selected rice row: the confirm question is
        // asked and the queued turn sees 大米.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("确定要入库吗?")}));
    });
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku WHERE name='大米'")), 1u);
}

TEST_F(SelectionDialogs, StockOutSeriesCarriesDateAndProjectAndStopsAtARefusal)
{
    const jgshipin_ruku rice = stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(9)), days_ago(8));
    const jgshipin_ruku pork = stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(7)), days_ago(6));
    const jgshipin_ruku potato = stock_in(add_purchase(QStringLiteral("土豆"), 10, 1.1, days_ago(5)), days_ago(4));
    const jgshipin_ruku empty = stock_in(add_purchase(QStringLiteral("花生油"), 4, 98, days_ago(5)), days_ago(4));
    // Issuing all 4 of this lot leaves it no stock, so it is not listed.
    stock_out(empty, 4, days_ago(3));

    shipin_chuku_dlg dlg(doc);
    run(dlg, [&](QDialog& d) {
        auto* list = dlg.list();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("物资出库"));
        EXPECT_EQ(text_of(&d, 1008), QStringLiteral("0"));
        EXPECT_EQ(column(list), QStringList({format_id(potato.ruku_id), format_id(pork.ruku_id),
                                             format_id(rice.ruku_id)}))
            << "lots with stock left, newest first";

        // With 20 typed, potato's 10 drops out while pork's 30 and rice's 100 stay; once emptied,
        // the field reads as 0 and all three return.
        type(&d, 1008, QStringLiteral("20"));
        click(&d, 1005);
        EXPECT_EQ(column(list, 2), QStringList({QStringLiteral("猪肉"), QStringLiteral("大米")}));
        type(&d, 1008, QString());
        click(&d, 1005);
        EXPECT_EQ(list->item_count(), 3) << "an empty bound reads 0";

        // potato: 4 of 10 for 早餐 two days ago; pork is cancelled.
        select_rows(list, {0, 1});
        then([&](QDialog& out) {
            EXPECT_EQ(text_of(&out, 1027), QStringLiteral("10")) << "the whole stock";
            EXPECT_EQ(text_of(&out, 1004), QStringLiteral("1.1"));
            EXPECT_EQ(text_of(&out, 1020), QStringLiteral("晚餐")) << "the first stock-out project";
            EXPECT_EQ(text_of(&out, 1028), QStringLiteral("正常"));
            EXPECT_EQ(text_of(&out, 1026), day_text(0));
            type(&out, 1027, QStringLiteral("4"));
            choose(&out, 1020, QStringLiteral("早餐"));
            set_date(&out, 1026, QDate::currentDate().addDays(-2));
            type(&out, 1021, QStringLiteral("CK-001"));
        });
        then([&](QDialog& out) {
            EXPECT_EQ(text_of(&out, 1020), QStringLiteral("早餐"));
            EXPECT_EQ(text_of(&out, 1026), day_text(2));
            EXPECT_EQ(text_of(&out, 1021), QString()) << "the document number is not carried";
        }, false);
        sink->answers = {ui::answer_yes};
        click(&d, 1004);
        // 10 in stock minus the 4 issued leaves 6, and potato stays listed because it still has
        // stock.
        EXPECT_DOUBLE_EQ(stock_of(potato.ruku_id), 6);
        EXPECT_EQ(list->item_count(), 3);

        // The pork lot shrinks elsewhere: the dialog checks the listed 30, the data layer refuses,
        // and the dialog then shows the 5 left, which the refusal read.
        stock_out(pork, 25, days_ago(1));
        select_rows(list, {row_of(list, pork.ruku_id), row_of(list, rice.ruku_id)});
        then([&](QDialog& out) {
            EXPECT_EQ(text_of(&out, 1027), QStringLiteral("30"));
            EXPECT_EQ(text_of(&out, 1025), QStringLiteral("30"));
            EXPECT_EQ(text_of(&out, 1020), QStringLiteral("早餐")) << "still carried over";
            // This save, with 30 typed, is refused. The refusal re-reads the lot, so field 1025
            // shows 5 afterwards while the typed 30 stays.
            click(&out, 1005);
            EXPECT_EQ(text_of(&out, 1025), QStringLiteral("5"));
            EXPECT_EQ(text_of(&out, 1027), QStringLiteral("30"));
        }, false);
        take_messages();
        sink->answers = {ui::answer_yes};
        click(&d, 1004);
        ASSERT_EQ(sink->messages.size(), 2u);
        EXPECT_EQ(sink->messages[1].text, QStringLiteral("库存不够,请重新更改出库数量!"));
        // This refusal has an empty caption, unlike the stock-in refusal's 增加失败.
        EXPECT_EQ(sink->messages[1].caption, QString());
        take_messages();

        // rice alone: issued, the lot leaves the list until the next query.
        select_rows(list, {row_of(list, rice.ruku_id)});
        then([](QDialog& out) { type(&out, 1027, QStringLiteral("40")); });
        sink->answers = {ui::answer_yes};
        click(&d, 1004);
        // An issued lot leaves the list in memory at once, so row_of finds nothing before the next
        // query.
        EXPECT_EQ(row_of(list, rice.ruku_id), -1);
        click(&d, 1005);
        // Remaining stock: potato 10-4=6, pork 30-25=5, rice 100-40=60.
        EXPECT_EQ(column(list, 7), QStringList({"6", "5", "60"})) << "remaining stock after 查询";
    });
    // Two stock-outs carry 早餐: potato's, where it was chosen, and rice's, where it carried over.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE ck_xiangmu='早餐'")), 2u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE ck_danhao='CK-001' AND chuku_num=4 "
                                   "AND chuku_user='张库管' AND chuku_yuanyin='正常'")), 1u);
}

// A stock-out project another tool stored cut inside a character lists first: a new stock-out
// starts with no project rather than its reading, and picked, it is stored as the row stores it.
TEST_F(SelectionDialogs, AStockOutProjectStoredCutIsNoPresetAndIsStoredAsItsRowStoresIt)
{
    const jgshipin_ruku rice = stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(9)), days_ago(8));
    // The project is inserted as hex bytes cast to TEXT, so the database holds exactly those bytes
    // whatever they read as.
    conn.execute(QStringLiteral("INSERT INTO chuku_xiangmu(name,beizhu) VALUES(CAST(X'E998BFF09F98' AS TEXT),'')"));

    shipin_chuku_dlg dlg(doc);
    run(dlg, [&](QDialog& d) {
        select_rows(dlg.list(), {row_of(dlg.list(), rice.ruku_id)});
        then([&](QDialog& out) {
            EXPECT_EQ(text_of(&out, 1020), QString()) << "no project preset";
            EXPECT_TRUE(find<QComboBox>(&out, 1020)->itemText(0).startsWith(QStringLiteral("阿")));
            type(&out, 1027, QStringLiteral("4"));
            find<QComboBox>(&out, 1020)->setCurrentIndex(0);
        });
        sink->answers = {ui::answer_yes};
        click(&d, 1004);
    });
    // Comparing the hex of the stored project with the inserted bytes passes only if the value is
    // stored byte for byte.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE hex(ck_xiangmu)='E998BFF09F98'")), 1u);
}

TEST_F(SelectionDialogs, HeadingClicksSortByNumberPinyinAndDate)
{
    stock_in(add_purchase(QStringLiteral("大米"), 100, 10, days_ago(9)), days_ago(8));
    stock_in(add_purchase(QStringLiteral("猪肉"), 9, 9.5, days_ago(7)), days_ago(6));
    stock_in(add_purchase(QStringLiteral("土豆"), 10, 1.1, days_ago(12)), days_ago(4));
    shipin_chuku_dlg dlg(doc);
    run(dlg, [&](QDialog&) {
        auto* list = dlg.list();
        // Column 4 sorts as numbers, 1.10, 9.50, 10.00; a text sort would place 10.00 before 9.50.
        emit list->column_clicked(4); // 采购单价, ascending
        EXPECT_EQ(column(list, 4), QStringList({"1.10", "9.50", "10.00"}));
        emit list->column_clicked(7); // 库存还剩, descending now
        EXPECT_EQ(column(list, 7), QStringList({"100", "10", "9"}));
        // By pinyin, da, tu and zhu give the order 大米, 土豆, 猪肉.
        emit list->column_clicked(2); // 物资名称 by pinyin, ascending
        EXPECT_EQ(column(list, 2), QStringList({"大米", "土豆", "猪肉"}));
        // Purchase dates are 7, 9 and 12 days ago. Newest first is pork, rice, potato, although
        // potato was stocked in last.
        emit list->column_clicked(3); // 采购日期, descending
        EXPECT_EQ(column(list, 3), QStringList({day_text(7), day_text(9), day_text(12)}));
    });
}

TEST_F(SelectionDialogs, OnA1024x768ScreenTheListStaysInsideTheDialog)
{
    // Both dialogs are laid out narrower than 1024 pixels there.
    const ui::scoped_screen_area screen(QRect(0, 0, 1024, 768));
    shipin_ruku_dlg stock_in(doc);
    shipin_chuku_dlg stock_out(doc);
    for (movement_pick_dlg* dlg : {static_cast<movement_pick_dlg*>(&stock_in),
                                   static_cast<movement_pick_dlg*>(&stock_out)}) {
        run(*dlg, [&](QDialog& d) {
            ASSERT_LT(d.width(), 1024);
            const QRect list = dlg->list()->geometry();
            // QRect::right() is left + width - 1, so the list ends 5 pixels inside the right edge
            // and 10 inside the bottom edge.
            EXPECT_EQ(list.right(), d.width() - 5 - 1) << d.windowTitle().toStdString();
            EXPECT_EQ(list.bottom(), d.height() - 10 - 1) << d.windowTitle().toStdString();
        });
    }
}

} // namespace

// 新加出库 opened before another program changed the lot's unit and producer (as a material
// change rewrites them): 确认出库 is refused naming the unit, the dialog stays with what was
// typed over the lot as stored now, and the next 确认 stores the lot's copies as they are.
TEST_F(SelectionDialogs, AStockOutFromALotChangedMeanwhileKeepsWhatWasTyped)
{
    // The lot's unit and producer are rewritten after 4 is typed, so the confirm meets a lot that
    // changed since the dialog read it.
    const jgshipin_ruku pork = stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    shipin_chuku_dlg dlg(doc);
    run(dlg, [&](QDialog& d) {
        select_rows(dlg.list(), {row_of(dlg.list(), int(pork.ruku_id))});
        then([&](QDialog& out) {
            type(&out, 1027, QStringLiteral("4"));
            run_sqlite(QStringLiteral("UPDATE shipin_ruku SET danwei='盒', qiye_name='NewCo' WHERE ruku_id=%1")
                           .arg(pork.ruku_id));
            click(&out, 1005);
            const QStringList told = take_messages(); // the confirm's question, then the refusal
            ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
            EXPECT_TRUE(told[1].startsWith(text_source_changed + u'\n')) << told[1].toStdString();
            EXPECT_TRUE(told[1].split(u'\n').contains(QStringLiteral("计量单位:盒"))) << told[1].toStdString();
            EXPECT_EQ(out.result(), 0) << "the dialog stays open";
            EXPECT_EQ(text_of(&out, 1018), QStringLiteral("盒"));
            EXPECT_EQ(text_of(&out, 1001), QStringLiteral("NewCo"));
            EXPECT_EQ(text_of(&out, 1027), QStringLiteral("4"));
        });
        // The three answers are: yes to the first confirm question, ok to the refusal, and yes to
        // the later confirm that stores the stock-out.
        sink->answers = {ui::answer_yes, ui::answer_ok, ui::answer_yes}; // the refusal takes one
        click(&d, 1004);
    });
    // Exactly one row stores the new unit 盒 and producer NewCo together with the typed 4.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE danwei='盒' AND qiye_name='NewCo' "
                                   "AND chuku_num=4")),
              1u);
}
