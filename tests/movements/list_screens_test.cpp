/*
 * Exercises the purchase, stock-in and stock-out list screens and their selection dialogs against
 * the fixture's database. Records come from the fixture helpers or from the screens' own dialogs,
 * driven by turns queued with then and answers queued on the message sink; the tests then press
 * the screens' buttons and read back list columns, stored rows and the messages taken from the
 * sink. They cover the add series and what it carries over, changes refused by stock, deletions
 * that cascade or are refused by a trigger, filters with their enable ticks and literal texts,
 * heading sorts, rights, failed loads and the progress dialog with its cancel.
 */
#include "movement_fixture.h"

#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_dlg.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_dlg.h"
#include "movements/shipin_ruku_view.h"

#include "platform/ui/progress_dialog.h"

#include "data/convert.h"
#include "data/settings/app_globals.h"

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

using ado::ole_date;

using ListScreens = movement_fixture;

TEST_F(ListScreens, PurchaseAddSeriesChangeAndDeletion)
{
    shipin_caigou_view view(doc);
    view.initial_update();

    // First purchase: the material is picked, then 大米 is added; the second turn starts with
    // the first one's project, document number and dates, quantity and price 0, no material.
    const auto second_turn = [this] {
        then([&](QDialog& d) {
            EXPECT_EQ(text_of(&d, 1000), QString());
            // Project, document number and purchase date carry over from the first turn; quantity
            // and price start again at 0.
            EXPECT_EQ(text_of(&d, 1006), QStringLiteral("二食堂"));
            EXPECT_EQ(text_of(&d, 1016), QStringLiteral("CG-7788"));
            EXPECT_EQ(text_of(&d, 1012), QStringLiteral("2024-09-02"));
            EXPECT_EQ(text_of(&d, 1014), QStringLiteral("0"));
            EXPECT_EQ(text_of(&d, 1015), QStringLiteral("0"));
        }, false); // closed with the close box: the series ends
    };
    then([&](QDialog& d) {
        pick_material(QStringLiteral("大米"));
        click(&d, 1004);
        choose(&d, 1006, QStringLiteral("二食堂"));
        type(&d, 1016, QStringLiteral("CG-7788"));
        set_date(&d, 1012, QDate(2024, 9, 2));
        type(&d, 1014, QStringLiteral("200"));
        type(&d, 1015, QStringLiteral("3.15"));
        second_turn();
    });
    // One yes: the question after the first add continues the series into the second turn, whose
    // close box ends it, so only one question is asked.
    sink->answers = {ui::answer_yes};
    click(&view, 1004);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("    恭喜!增加成功!\r\n\r\n     是继续增加物资采购信息?")}));
    ASSERT_EQ(view.list()->item_count(), 1);
    EXPECT_EQ(view.list()->item_text(0, 2), QStringLiteral("大米"));
    // Column 16 is the batch; this first purchase gets 1.
    EXPECT_EQ(view.list()->item_text(0, 16), QStringLiteral("1")) << "batch";
    EXPECT_EQ(view.list()->item_text(0, 20), QStringLiteral("未入库"));
    // The added row is left selected, and it is the row 修改 below works on.
    EXPECT_EQ(view.list()->selected_items(), std::vector<int>({0}));

    // 修改: a quantity the lots cannot follow is refused under "修改失败" and nothing changes.
    const jgshipin_caigou rice = view.purchases().get_at(0);
    const jgshipin_ruku lot = stock_in(rice, ole_date(2024, 9, 3));
    // 150 of the 200 issued leaves 50 in stock; a quantity of 100 would leave 100 - 150 = -50, so
    // the change is refused.
    stock_out(lot, 150, ole_date(2024, 9, 4));
    then([](QDialog& d) { type(&d, 1014, QStringLiteral("100")); });
    click(&view, 1063);
    ASSERT_EQ(sink->messages.size(), 1u);
    EXPECT_EQ(sink->messages[0].caption, QStringLiteral("修改失败"));
    EXPECT_EQ(sink->messages[0].text,
              QStringLiteral("访问出错:请重新设置采购数量,当前值会导致出入库的库存数量小于0."));
    take_messages();
    // The list still shows 200, the quantity that stayed stored.
    EXPECT_EQ(view.list()->item_text(0, 5), QStringLiteral("200"));

    // 删除 takes the purchase's lot and stock-out with it.
    sink->answers = {ui::answer_yes};
    // Yes to the delete question; the purchase, its lot and its stock-out all go.
    click(&view, 1006);
    take_messages();
    EXPECT_EQ(view.list()->item_count(), 0);
    for (const char* table : {"shipin_caigou", "shipin_ruku", "shipin_chuku"})
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table)), 0u) << table;
}

// A batch typed with a blank at its end is stored and kept as the list reads it back: the
// purchase changes again, unchanged or not, from the row its add or change left.
TEST_F(ListScreens, APurchaseSavedWithBlanksAroundItsTextsChangesAgain)
{
    shipin_caigou_view view(doc);
    view.initial_update();
    then([&](QDialog& d) {
        pick_material(QStringLiteral("大米"));
        click(&d, 1004);
        // A batch with a trailing blank and a document number led by a full-width blank, U+3000.
        type(&d, 1021, QStringLiteral("P1 "));
        type(&d, 1016, QStringLiteral("\u3000CG-1"));
        type(&d, 1014, QStringLiteral("20"));
        type(&d, 1015, QStringLiteral("3"));
    });
    // No to continuing ends the series after this one add.
    sink->answers = {ui::answer_no};
    click(&view, 1004);
    take_messages();
    ASSERT_EQ(view.list()->item_count(), 1);
    // The row is selected by hand so 修改 has a row to work on.
    view.list()->set_item_state(0, ui::lvis_selected, ui::lvis_selected);
    // A null entry types nothing into the dialog; P2 with its blank is typed only in the middle
    // turn. Each of the three changes must be accepted, including the one after the stored text
    // was trimmed.
    for (const QString& batch : {QString(), QStringLiteral("P2 "), QString()}) {
        then([&](QDialog& d) {
            if (!batch.isNull())
                type(&d, 1021, batch);
        });
        click(&view, 1063);
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("恭喜!修改成功!")}))
            << batch.toStdString();
    }
    // Both texts are stored without their blanks.
    EXPECT_EQ(view.purchases().get_at(0).shengchan_pihao, QStringLiteral("P2"));
    EXPECT_EQ(view.purchases().get_at(0).danjuhao, QStringLiteral("CG-1"));
}

TEST_F(ListScreens, AutomaticStockInAndARefusedDeletionThatKeepsItsRow)
{
    shipin_caigou_view view(doc);
    view.initial_update();
    // Added with 增加采购记录后自动入库 ticked: the purchase comes back in stock, with its lot.
    then([&](QDialog& d) {
        d.show();
        pick_material(QStringLiteral("花生油"));
        click(&d, 1004);
        type(&d, 1014, QStringLiteral("6"));
        type(&d, 1015, QStringLiteral("98"));
        // Ticking 1022 before the add makes the purchase stock itself in.
        find<QCheckBox>(&d, 1022)->click();
    });
    sink->answers = {ui::answer_no};
    click(&view, 1004);
    EXPECT_TRUE(turns.empty());
    take_messages();
    ASSERT_EQ(view.list()->item_count(), 1);
    EXPECT_EQ(view.list()->item_text(0, 20), QStringLiteral("已经入库"));
    // The lot holds the whole quantity, 6.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku WHERE name='花生油' AND kucun_num=6")), 1u);
    sink->answers = {ui::answer_yes};
    // Deleted so the next part starts from an empty list.
    click(&view, 1006);
    take_messages();

    const jgshipin_caigou a = add_purchase(QStringLiteral("土豆"), 50, 1.2, ole_date(2024, 9, 2));
    const jgshipin_caigou b = add_purchase(QStringLiteral("大白菜"), 60, 0.9, ole_date(2024, 9, 2));
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 2);

    // The trigger aborts the deletion of b only, so the database itself refuses with the trigger's
    // text.
    run_sqlite(QStringLiteral("CREATE TRIGGER keep_b BEFORE DELETE ON shipin_caigou WHEN old.caigou_id = %1 "
                              "BEGIN SELECT RAISE(ABORT, 'purchase in use'); END;")
                   .arg(b.caigou_id));
    // Both rows, newest first: b at row 0, a at row 1.
    select_rows(view.list(), {0, 1});
    sink->answers = {ui::answer_yes};
    click(&view, 1006);
    const QStringList messages = take_messages();
    // The delete question, then the refusal carrying the trigger's text.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("purchase in use"))) << messages[1].toStdString();
    EXPECT_EQ(column(view.list()), QStringList({format_id(b.caigou_id)})) << "the refused row stays";
    // Only b is still stored; a was deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou")), 1u);
    (void)a;
}

TEST_F(ListScreens, RowsStayTrueToTheirRecordsWhileARefusalShows)
{
    add_purchase(QStringLiteral("土豆"), 50, 1.2, ole_date(2024, 9, 2));
    const jgshipin_caigou kept = add_purchase(QStringLiteral("大白菜"), 60, 0.9, ole_date(2024, 9, 2));
    add_purchase(QStringLiteral("大米"), 70, 3.2, ole_date(2024, 9, 2));
    run_sqlite(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON shipin_caigou WHEN old.caigou_id = %1 "
                              "BEGIN SELECT RAISE(ABORT, 'purchase in use'); END;")
                   .arg(kept.caigou_id));
    shipin_caigou_view view(doc);
    view.initial_update();
    click(&view, 1005);
    // Newest id first, the reverse of the order the purchases were added in.
    ASSERT_EQ(column(view.list(), 2), QStringList({"大米", "大白菜", "土豆"}));

    // 大米 goes first, then 大白菜's refusal shows over the list.
    QStringList shown_at_refusal;
    // The recording sink is swapped for a function that answers yes to each yes/no question and,
    // on any other message, here the refusal, records the names the list shows at that moment.
    sink.reset();
    ui::set_message_sink([&](const ui::message& m) {
        if (m.buttons == ui::buttons_yes_no)
            return ui::answer_yes;
        shown_at_refusal = column(view.list(), 2);
        return ui::answer_ok;
    });
    select_rows(view.list(), {0, 1, 2});
    click(&view, 1006);
    // A recording sink is put back so later message reads work as before.
    sink = std::make_unique<recording_sink>();
    // While the refusal shows, the list still shows all three rows.
    EXPECT_EQ(shown_at_refusal, QStringList({"大米", "大白菜", "土豆"}));
    // Once it is gone only the refused row is left.
    EXPECT_EQ(column(view.list(), 2), QStringList({"大白菜"}));
}

TEST_F(ListScreens, DeleteQuestionsSayWhatGoesWithALotOrAPurchase)
{
    const QString question = QStringLiteral("将会永久删除当前选中的记录,确定要删除吗?");
    // The eggplant gets one lot with three stock-outs; the rice one lot and none.
    const jgshipin_caigou eggplant = add_purchase(QStringLiteral("精品茄子"), 10, 2, ole_date(2024, 9, 2));
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 10, 2, ole_date(2024, 9, 2));
    const jgshipin_ruku lot = stock_in(eggplant, ole_date(2024, 9, 3));
    for (int i = 0; i < 3; ++i)
        stock_out(lot, 1, ole_date(2024, 9, 4));
    stock_in(rice, ole_date(2024, 9, 3));

    shipin_ruku_view lots(doc);
    lots.initial_update();
    click(&lots, 1005);
    ASSERT_EQ(lots.list()->item_count(), 2);
    const struct {
        const char* why;
        std::vector<int> rows; // the list shows the newest id first
        QString asked;
    } cases[] = {
        {"a lot nothing depends on: the plain question", {0}, question},
        {"the lot's stock-outs go with it", {0, 1},
         QStringLiteral("“精品茄子”的这条入库记录有3条出库记录,将随它一起删除.\n") + question},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        select_rows(lots.list(), c.rows);
        // No keeps both lots, so each case starts from the same two rows.
        sink->answers = {ui::answer_no};
        click(&lots, 1006);
        EXPECT_EQ(take_messages(), QStringList{c.asked});
        EXPECT_EQ(lots.list()->item_count(), 2);
    }

    shipin_caigou_view purchases(doc);
    purchases.initial_update();
    click(&purchases, 1005);
    // Row 1 is the older, eggplant purchase.
    select_rows(purchases.list(), {1});
    sink->answers = {ui::answer_yes};
    click(&purchases, 1006);
    EXPECT_EQ(take_messages(),
              QStringList{QStringLiteral("“精品茄子”的这条采购记录有1条入库记录和3条出库记录,将随它一起删除.\n") +
                          question});
    // The three stock-outs went with the purchase.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 0u);
}

TEST_F(ListScreens, FiltersWithTheirEnableBoxesAndLiteralTexts)
{
    const jgshipin_ruku rice = stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1)),
                                        ole_date(2024, 9, 2));
    const jgshipin_ruku pork = stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, ole_date(2024, 9, 5),
                                                     QStringLiteral("二食堂")),
                                        ole_date(2024, 9, 6));
    // Stock-outs: rice 10 on 9-3, rice 5 on 9-10 for 过期, pork 2 on 9-10; the odd name adds one
    // more on 9-9.
    stock_out(rice, 10, ole_date(2024, 9, 3));
    stock_out(rice, 5, ole_date(2024, 9, 10), QStringLiteral("过期"));
    stock_out(pork, 2, ole_date(2024, 9, 10));
    // Names with the characters LIKE and the SQL text treat specially.
    jgshipin_caigou odd = add_purchase(QStringLiteral("大米"), 1, 1, ole_date(2024, 9, 8));
    odd.name = QStringLiteral("50%_[特级]'米");
    // Bound parameters, so the quote and the LIKE characters go in as plain data.
    conn.execute(QStringLiteral("UPDATE shipin_caigou SET name=? WHERE caigou_id=?"),
                 {ado::variant(odd.name), ado::variant(std::int32_t(odd.caigou_id))});
    stock_out(stock_in(odd, ole_date(2024, 9, 8)), 1, ole_date(2024, 9, 9));

    shipin_chuku_view view(doc);
    view.initial_update();
    const auto names = [&] {
        click(&view, 1005);
        return column(view.list(), 3);
    };
    // All four stock-outs with nothing entered.
    EXPECT_EQ(names().size(), 4);

    // The tick enables the stock-out date range, 1018 to 1019, and leaves 1013 off.
    tick(&view, 1021, true);
    EXPECT_TRUE(find<QWidget>(&view, 1018)->isEnabled());
    EXPECT_TRUE(find<QWidget>(&view, 1019)->isEnabled());
    EXPECT_FALSE(find<QWidget>(&view, 1013)->isEnabled());
    set_date(&view, 1018, QDate(2024, 9, 10));
    set_date(&view, 1019, QDate(2024, 9, 10));
    // Both 10 September stock-outs, the newer pork one first.
    EXPECT_EQ(names(), QStringList({"猪肉", "大米"})) << "stock-outs of 10 September";
    choose(&view, 1020, QStringLiteral("过期"));
    EXPECT_EQ(names(), QStringList({"大米"}));
    choose(&view, 1020, QString());
    tick(&view, 1021, false);
    EXPECT_FALSE(find<QWidget>(&view, 1018)->isEnabled());

    const struct {
        const char16_t* typed;
        int expected;
    } literal[] = {{u"%", 1}, {u"_", 1}, {u"[特", 1}, {u"'", 1}, {u"50%_[特级]'米", 1}, {u"米", 3}, {u"5_", 0}};
    for (const auto& c : literal) {
        type(&view, 1000, QString::fromUtf16(c.typed));
        EXPECT_EQ(names().size(), c.expected) << QString::fromUtf16(c.typed).toStdString();
    }
    type(&view, 1000, QString());

    // 二 is part of 二食堂, the only project given, to pork.
    choose(&view, 1002, QStringLiteral("二"));
    EXPECT_EQ(names(), QStringList({"猪肉"})) << "a project matches anywhere in its name";
    choose(&view, 1002, QString());

    // The stock-in screen: 库存<= and the expiry bound.
    shipin_ruku_view lots(doc);
    lots.initial_update();
    // Stock left: rice 100 - 15 = 85, pork 30 - 2 = 28, the odd lot 1 - 1 = 0; 28 or less keeps
    // pork and the odd lot, newest first.
    type(&lots, 1008, QStringLiteral("28"));
    click(&lots, 1005);
    EXPECT_EQ(column(lots.list(), 3), QStringList({"50%_[特级]'米", "猪肉"})) << "28 and 0 left";
    // Text that is not a number reads as 0, keeping only the empty odd lot.
    type(&lots, 1008, QStringLiteral("kg"));
    click(&lots, 1005);
    EXPECT_EQ(column(lots.list(), 3), QStringList({"50%_[特级]'米"})) << "no number reads 0";
    type(&lots, 1008, QString());
    tick(&lots, 1023, true);
    set_date(&lots, 1013, QDate(2024, 9, 15));
    click(&lots, 1005);
    EXPECT_EQ(column(lots.list(), 3), QStringList({"猪肉"})) << "expiry on or before 15 September";
}

TEST_F(ListScreens, PurchaseFiltersByStatusAndDateRange)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1));
    const jgshipin_caigou pork = add_purchase(QStringLiteral("猪肉"), 30, 26.5, ole_date(2024, 9, 5));
    add_purchase(QStringLiteral("土豆"), 80, 1.1, ole_date(2024, 9, 9));
    stock_in(pork, ole_date(2024, 9, 6));
    // Rice is set to status 2 straight in the table; the 无效 choice below finds it.
    conn.execute(QStringLiteral("UPDATE shipin_caigou SET zhuangtai=2 WHERE caigou_id=?"),
                 {ado::variant(std::int32_t(rice.caigou_id))});
    shipin_caigou_view view(doc);
    view.initial_update();
    const auto names = [&] {
        click(&view, 1005);
        return column(view.list(), 2);
    };
    EXPECT_EQ(names(), QStringList({"土豆", "猪肉", "大米"})) << "nothing entered: every purchase";
    const struct {
        const char16_t* status;
        QStringList expected;
    } states[] = {{u"无效", {"大米"}}, {u"已经入库", {"猪肉"}}, {u"未入库", {"土豆"}}};
    for (const auto& c : states) {
        choose(&view, 1008, QString::fromUtf16(c.status));
        EXPECT_EQ(names(), c.expected) << QString::fromUtf16(c.status).toStdString();
    }
    // The status choice is cleared so it does not limit the date checks that follow.
    find<ui::sorted_combo_box>(&view, 1008)->setCurrentIndex(-1);

    // The purchase date range stays off until its box is ticked.
    EXPECT_FALSE(find<QWidget>(&view, 1012)->isEnabled());
    tick(&view, 1022, true);
    EXPECT_TRUE(find<QWidget>(&view, 1012)->isEnabled() && find<QWidget>(&view, 1014)->isEnabled());
    set_date(&view, 1012, QDate(2024, 9, 5));
    set_date(&view, 1014, QDate(2024, 9, 9));
    // 5 to 9 September keeps pork (9-5) and potatoes (9-9) but not rice (9-1).
    EXPECT_EQ(names(), QStringList({"土豆", "猪肉"})) << "both days included";
    set_date(&view, 1012, QDate(2024, 9, 10));
    // A start of 9-10 after an end of 9-9: nothing matches.
    EXPECT_EQ(names(), QStringList()) << "a range that ends before it starts";
}

// After a 增加 series and keys gone astray in the filter row, 查询 listed nothing whatever was
// entered: an arrow key had picked a status whose text was then cleared, and the box kept the
// entry under its empty text, a condition the row no longer showed. 查询 reads what it shows.
TEST_F(ListScreens, QueryReadsWhatTheFilterRowShows)
{
    shipin_caigou_view view(doc);
    view.initial_update();
    // Each turn scripts the next one once its material picker has had its own.
    std::function<void(int)> turn = [&](int i) {
        then([&, i](QDialog& d) {
            pick_material(QStringLiteral("大米"));
            click(&d, 1004);
            type(&d, 1014, QString::number(10 + i));
            type(&d, 1015, QStringLiteral("3.15"));
            // turn(0) to turn(5): six dialog turns, six purchases.
            if (i < 5)
                turn(i + 1);
        });
    };
    turn(0);
    // Five yeses carry the series through six adds; the no after the sixth ends it.
    sink->answers = {ui::answer_yes, ui::answer_yes, ui::answer_yes, ui::answer_yes, ui::answer_yes,
                     ui::answer_no};
    click(&view, 1004);
    take_messages();
    ASSERT_EQ(view.list()->item_count(), 6);

    // Text typed into 项目 and taken back, 启用 of 采购日期 ticked and unticked.
    auto* project = find<QComboBox>(&view, 1002);
    // xm typed and both letters erased, leaving the project text empty.
    QTest::keyClicks(project->lineEdit(), QStringLiteral("xm"));
    QTest::keyClick(project->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(project->lineEdit(), Qt::Key_Backspace);
    auto* purchase_days = find<QCheckBox>(&view, 1022);
    // Clicked twice, so the box ends unticked.
    QTest::mouseClick(purchase_days, Qt::LeftButton, {}, QPoint(4, purchase_days->height() / 2));
    ASSERT_TRUE(purchase_days->isChecked());
    QTest::mouseClick(purchase_days, Qt::LeftButton, {}, QPoint(4, purchase_days->height() / 2));
    ASSERT_FALSE(purchase_days->isChecked());
    // Two presses of ↓ on the status box pick 无效; its text is then cleared.
    auto* status = find<QComboBox>(&view, 1008);
    // The entries run 未入库, 无效, 已经入库, as the pinyin test below checks; two Downs land on the
    // second.
    QTest::keyClick(status, Qt::Key_Down);
    QTest::keyClick(status, Qt::Key_Down);
    ASSERT_EQ(status->currentText(), QStringLiteral("无效"));
    // With 无效 shown, the query finds nothing, since no purchase was marked void.
    click(&view, 1005);
    EXPECT_EQ(view.list()->item_count(), 0) << "no purchase is void";
    // Ctrl+A and Backspace empty the shown text only.
    QTest::keyClick(status->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(status->lineEdit(), Qt::Key_Backspace);
    ASSERT_EQ(status->currentText(), QString());

    click(&view, 1005);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(view.list()->item_count(), 6) << "every field empty: every purchase";
    // A status typed whole, as an input method commits it, is the one shown.
    const auto typed = [&](const QString& text) {
        status->lineEdit()->clear();
        // An input method commit delivers the whole text in one event, with no key presses.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(status->lineEdit(), &commit);
        ASSERT_EQ(status->currentText(), text);
    };
    typed(QStringLiteral("已经入库"));
    click(&view, 1005);
    // Nothing was stocked in, so 已经入库 finds none and 未入库 all six.
    EXPECT_EQ(view.list()->item_count(), 0);
    typed(QStringLiteral("未入库"));
    click(&view, 1005);
    EXPECT_EQ(view.list()->item_count(), 6);
}

TEST_F(ListScreens, HeadingsSortByNumberPinyinAndDate)
{
    for (const auto& [name, num, price, day] :
         {std::tuple{u"猪肉", 9.0, 26.5, 3}, std::tuple{u"大米", 100.0, 3.2, 1}, std::tuple{u"土豆", 10.0, 1.1, 2}})
        add_purchase(QString::fromUtf16(name), num, price, ole_date(2024, 9, day));
    // A second purchase of 大米 that day and ten more of 土豆: batch numbers up to 11.
    add_purchase(QStringLiteral("大米"), 2, 3.2, ole_date(2024, 9, 1));
    for (int i = 0; i < 10; ++i)
        add_purchase(QStringLiteral("土豆"), 1, 1.0, ole_date(2024, 9, 2));
    shipin_caigou_view view(doc);
    view.initial_update();
    click(&view, 1005);
    auto* list = view.list();

    // Emitted as a heading click would be. The eleven 土豆 purchases of 9-2 hold batches 1 to 11;
    // among the 14 rows the last three ascend 9, 10, 11, where text order would put 10 and 11
    // before 9.
    emit list->column_clicked(16); // 批次, ascending
    EXPECT_EQ(column(list, 16).mid(11), QStringList({"9", "10", "11"})) << "as numbers";
    emit list->column_clicked(5); // 采购数量, descending
    // Quantities 100 (rice), 10 (potatoes), 9 (pork), 2 (rice), largest first.
    EXPECT_EQ(column(list, 5).mid(0, 4), QStringList({"100", "10", "9", "2"}));
    emit list->column_clicked(2); // 物资名称 by pinyin, ascending
    // In pinyin dà mǐ sorts before tǔ dòu and zhū ròu.
    EXPECT_EQ(column(list, 2).first(), QStringLiteral("大米"));
    EXPECT_EQ(column(list, 2).last(), QStringLiteral("猪肉"));
    emit list->column_clicked(3); // 采购日期, descending
    EXPECT_EQ(column(list, 3).first(), QStringLiteral("2024-09-03"));
    EXPECT_EQ(column(list, 3).last(), QStringLiteral("2024-09-01"));
    click(&view, 1005);
    // A query drops the sort; the newest purchase, the last potatoes, comes first.
    EXPECT_EQ(column(list, 2).first(), QStringLiteral("土豆")) << "a new query shows the id order";
}

TEST_F(ListScreens, WithoutTheChangeRightThereIsNoChangeOrDeletion)
{
    stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1)), ole_date(2024, 9, 2));
    // With these rights the screen built next has no 修改 and no 删除 button.
    sign_in(0x2 | 0x4 | 0x8 | 0x10);
    shipin_ruku_view view(doc);
    view.initial_update();
    EXPECT_EQ(find<QPushButton>(&view, 1004)->text(), QStringLiteral("新增入库"));
    EXPECT_EQ(ui::find_control<QPushButton>(&view, 1063), nullptr);
    EXPECT_EQ(ui::find_control<QPushButton>(&view, 1006), nullptr);
    EXPECT_NE(ui::find_control<QPushButton>(&view, 1064), nullptr);
    click(&view, 1005);
    select_rows(view.list(), {0});
    // A double click on the selected row opens no dialog and says nothing.
    emit view.list()->item_double_clicked(0);
    EXPECT_EQ(dialogs_run, 0);
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(ListScreens, AFailedLoadIsShownAndKeepsTheLastRows)
{
    stock_out(stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1)), ole_date(2024, 9, 2)),
              5, ole_date(2024, 9, 3));
    shipin_chuku_view view(doc);
    view.initial_update();
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 1);
    // Closing the connection makes the second query fail.
    conn.close();
    click(&view, 1005);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("当前连接已断开,请重新连接。")}));
    // take_messages already emptied the sink's record.
    EXPECT_EQ(sink->messages.size(), 0u);
    // The rows and records of the first query stay.
    EXPECT_EQ(view.list()->item_count(), 1);
    EXPECT_EQ(view.stock_outs().size(), 1);
}

TEST_F(ListScreens, QueryShowsProgressPastItsThresholdAndACancelEmptiesTheList)
{
    const jgshipin_ruku rice =
        stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1)), ole_date(2024, 9, 2));
    stock_out(rice, 5, ole_date(2024, 9, 3));
    stock_out(rice, 6, ole_date(2024, 9, 4));
    shipin_chuku_view view(doc);
    view.initial_update();
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 2);

    // Whether the dialog showed the first time the query lets events through; 取消 pressed then.
    const struct {
        const char* what;
        // The threshold handed to progress_dialog::set_shown_after; 0 shows the dialog at the
        // query's first event pass, 60000 keeps it hidden for a query this short.
        int shown_after;
        bool cancel;
        bool shown;
        int rows;
    } cases[] = {
        {"under the threshold", 60000, false, false, 2},
        {"past it", 0, false, true, 2},
        {"cancelled", 0, true, true, 0},
    };
    for (const auto& c : cases) {
        // A row is selected first so each case checks that the query clears it.
        select_rows(view.list(), {0});
        progress_dialog::set_shown_after(c.shown_after);
        QString seen;
        // The zero timer fires at the first event pass, which comes only when the query lets
        // events through; it reads the dialog if shown and presses its button when the case
        // cancels.
        QTimer::singleShot(0, [&] {
            QProgressDialog* d = progress_dialog::current();
            if (!d || !d->isVisible())
                return;
            seen = d->labelText();
            if (c.cancel)
                d->findChild<QPushButton*>()->click();
        });
        click(&view, 1005);
        QCoreApplication::processEvents(); // a timer the query never let through fires now
        // Back to 500, so the next case and later tests start from it.
        progress_dialog::set_shown_after(500);
        EXPECT_EQ(seen == QStringLiteral("正在查询"), c.shown) << c.what << ": " << seen.toStdString();
        EXPECT_EQ(view.list()->item_count(), c.rows) << c.what;
        EXPECT_EQ(view.stock_outs().size(), c.rows) << c.what;
        // Each query leaves no row selected, even the one chosen before it.
        EXPECT_TRUE(view.list()->selected_items().empty()) << c.what;
        EXPECT_TRUE(take_messages().isEmpty()) << c.what;
    }
}

TEST_F(ListScreens, FilterBoxesFillInTheirScreensOrder)
{
    // With the three reference tables gone each fill shows its load's failure; the order of the
    // messages is the order of the fills, which differs between screens.
    for (const char* table : {"gonghuoshang_info", "xiangmu_info", "shipin_type"})
        run_sqlite(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    // Turns the messages into the table names they hold, in message order.
    const auto tables_named = [](const QStringList& messages) {
        QStringList out;
        for (const QString& m : messages)
            for (const char* table : {"gonghuoshang_info", "xiangmu_info", "shipin_type"})
                if (m.contains(QLatin1String(table)))
                    out << QLatin1String(table);
        return out;
    };
    const auto modal = [this](ui::template_dialog& dlg) {
        // The turn closes the dialog at once, after its boxes filled.
        turns.push_back([](QDialog&) { return 2; });
        dlg.do_modal();
    };
    const QStringList supplier_first{"gonghuoshang_info", "xiangmu_info", "shipin_type"};
    const struct {
        const char* screen;
        std::function<void()> open;
        QStringList order;
    } cases[] = {
        {"purchases", [&] { shipin_caigou_view v(doc); v.initial_update(); },
         {"xiangmu_info", "gonghuoshang_info", "shipin_type"}},
        {"stock-ins", [&] { shipin_ruku_view v(doc); v.initial_update(); }, supplier_first},
        {"stock-outs", [&] { shipin_chuku_view v(doc); v.initial_update(); }, supplier_first},
        {"stock-in selection", [&] { shipin_ruku_dlg d(doc); modal(d); },
         {"xiangmu_info", "shipin_type", "gonghuoshang_info"}},
        {"stock-out selection", [&] { shipin_chuku_dlg d(doc); modal(d); }, supplier_first},
    };
    for (const auto& c : cases) {
        c.open();
        EXPECT_EQ(tables_named(take_messages()), c.order) << c.screen;
    }
}

TEST_F(ListScreens, StatusAndReasonBoxesListByPinyin)
{
    shipin_caigou_view purchases(doc);
    purchases.initial_update();
    shipin_chuku_view stock_outs(doc);
    stock_outs.initial_update();
    const auto entries = [](QWidget* host, int id) {
        QStringList out;
        auto* box = find<QComboBox>(host, id);
        for (int i = 0; box && i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    // Pinyin order: wèi before wú before yǐ, and guò before sǔn before zhèng.
    EXPECT_EQ(entries(&purchases, 1008),
              QStringList({QStringLiteral("未入库"), QStringLiteral("无效"), QStringLiteral("已经入库")}));
    EXPECT_EQ(entries(&stock_outs, 1020),
              QStringList({QStringLiteral("过期"), QStringLiteral("损坏"), QStringLiteral("正常")}));
}

} // namespace
