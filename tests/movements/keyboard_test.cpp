/*
 * Drives the movement dialogs and the purchase list screen with keys alone. focused_id turns the
 * focus into a control id by walking up from the focused widget to the first whose object name
 * reads as a number, and tab_cycle and tab_to press Tab and read it back. The tests check each
 * dialog's opening focus and full Tab order, a stock-in and a stock-out done with arrows, typed
 * numbers and Enter inside scripted dialog turns, and that list keys move the one selected row
 * that 修改 then opens on.
 */
#include "movement_fixture.h"

#include "movements/shipin_caigou_dlg.h"
#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_add_dlg.h"
#include "movements/shipin_chuku_dlg.h"
#include "movements/shipin_ruku_add_dlg.h"
#include "movements/shipin_ruku_dlg.h"

#include "data/records/copy_ruku_to_chuku.h"

#include "support/date_keys.h"

#include <QPushButton>

namespace {

using ado::ole_date;

using KeyboardWork = movement_fixture;

// The id of the control that holds the focus (a picker's or a combo box's own edit counts as
// the picker or the box); 0 for none.
int focused_id()
{
    // Walking up the parents makes the inner edit of a date picker or an editable combo box count
    // as that control, since only the control itself carries a numeric object name.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        bool number = false;
        const int id = w->objectName().toInt(&number);
        if (number)
            return id;
    }
    // Reached with no focus at all, or when no widget up the chain has a numeric name.
    return 0;
}

// The controls Tab visits from the one the dialog opened on until it comes back to it, each
// once however many Tabs it takes to pass (a date picker's parts).
std::vector<int> tab_cycle()
{
    // The first entry is where the dialog opened; tabbing stops when it is reached again.
    std::vector<int> seen{focused_id()};
    // At most 100 Tabs, so a focus that never comes back fails the test instead of looping for
    // ever.
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int id = focused_id();
        // size() > 1 keeps a Tab that leaves the focus where it started from counting as a full
        // cycle.
        if (id == seen.front() && seen.size() > 1)
            return seen;
        // Only a change from the last entry is recorded: a date picker's three parts take three
        // Tabs but give one entry, so 1012, 1012, 1012 becomes 1012. A control met again later,
        // after another, would be recorded twice.
        if (id != seen.back())
            seen.push_back(id);
    }
    ADD_FAILURE() << "Tab never came back";
    return seen;
}

TEST_F(KeyboardWork, DialogsOpenWhereTheUserStartsAndTabReachesEveryFieldButTheReadOnly)
{
    const jgshipin_ruku lot =
        stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(3)), days_ago(2));
    add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(1));
    jgshipin_chuku out;
    // The stock-out record is filled from the lot, so the stock-out dialog opens on real stock.
    copy_ruku_to_chuku(out, lot);

    shipin_caigou_dlg purchase(doc);
    purchase.set_mode(shipin_caigou_dlg::mode_add);
    shipin_ruku_add_dlg stock_in_lot(doc);
    stock_in_lot.set_mode(1);
    stock_in_lot.set_record(lot);
    shipin_chuku_add_dlg stock_out(doc);
    stock_out.set_mode(1);
    stock_out.set_record(out);
    shipin_ruku_dlg purchase_pick(doc);
    shipin_chuku_dlg lot_pick(doc);
    const struct {
        const char* dialog;
        ui::template_dialog& dlg;
        std::vector<int> cycle;
    } cases[] = {
        {"purchase: the material first, then what is typed",
         purchase,
         {1004, 1018, 1003, 1001, 1023, 1020, 1021, 1012, 1013, 1006, 1014, 1015, 1016, 1019, 1005, 1022}},
        {"stock-in lot: its own fields first", stock_in_lot, {1019, 1025, 1026, 1027, 1005, 1013}},
        {"stock-out: its own fields first, the unit last",
         stock_out,
         {1026, 1027, 1020, 1002, 1004, 1028, 1021, 1005, 1018}},
        {"purchases to take in: the filters, the buttons, the list",
         purchase_pick,
         {1000, 1001, 1019, 1002, 1022, 1023, 1017, 1005, 1004, 1003}},
        {"lots to issue from",
         lot_pick,
         {1000, 1001, 1019, 1002, 1017, 1021, 1023, 1022, 1008, 1005, 1004, 1003}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Each turn answers the next dialog run; it holds c by reference, which stays valid
        // because do_modal runs it before the loop moves on.
        turns.push_back([&](QDialog& d) {
            show_active(d);
            EXPECT_EQ(tab_cycle(), c.cycle);
            // Cancelled, so nothing the Tabs touched is saved.
            return ui::id_cancel;
        });
        c.dlg.do_modal();
    }
    EXPECT_TRUE(turns.empty());
}

// Tab until the control has the focus.
void tab_to(int id)
{
    // At most 40 Tabs; the ASSERT fails the test when the control was never reached.
    for (int i = 0; i < 40 && focused_id() != id; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focused_id(), id);
}

TEST_F(KeyboardWork, AStockInAndAStockOutByKeysAlone)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(3));
    add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(2));

    // The newest purchase comes first: Down from the row the focus enters on picks the rice.
    shipin_ruku_dlg take_in(doc);
    turns.push_back([&](QDialog& d) {
        show_active(d);
        tab_to(1003);
        // Down selects the rice row. The lot dialog's turn and the yes answer are queued before
        // Enter, because Enter asks 确定要入库吗? and, answered yes, opens the lot dialog at once.
        press_keys(u"↓");
        turns.push_back([&](QDialog& lot) {
            show_active(lot);
            EXPECT_EQ(text_of(&lot, 1000), QStringLiteral("大米"));
            // The lot dialog opens on 1019, the first control of its Tab cycle in the test above.
            EXPECT_EQ(focused_id(), 1019);
            tab_to(1025);
            // 60 of the 100 are taken in; Enter confirms the lot dialog.
            press_keys(u"^60\r");
            return result_of(lot);
        });
        sink->answers = {ui::answer_yes};
        press_keys(u"\r");
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("确定要入库吗?")}));
        // The selection dialog is cancelled after the lot was saved; the lot stays, as the count
        // below shows.
        return ui::id_cancel;
    });
    take_in.do_modal();
    ASSERT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku WHERE caigou_id=? AND kucun_num=60"),
                    {ado::variant(std::int32_t(rice.caigou_id))}),
              1u);

    // The one lot in stock is not selected by itself: Down under the focus selects it.
    shipin_chuku_dlg issue(doc);
    turns.push_back([&](QDialog& d) {
        show_active(d);
        tab_to(1003);
        // No row is selected when the focus enters the list; the first Down selects the only lot.
        EXPECT_EQ(find<ui::CQzvListCtrl>(&d, 1003)->selected_count(), 0);
        press_keys(u"↓");
        turns.push_back([&](QDialog& out) {
            show_active(out);
            EXPECT_EQ(text_of(&out, 1000), QStringLiteral("大米"));
            EXPECT_EQ(focused_id(), 1026);
            tab_to(1027);
            press_keys(u"^25\r");
            return result_of(out);
        });
        sink->answers = {ui::answer_yes};
        press_keys(u"\r");
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("确定要出库吗?")}));
        return ui::id_cancel;
    });
    issue.do_modal();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE name='大米' AND chuku_num=25")),
              1u);
    EXPECT_TRUE(turns.empty());
}

TEST_F(KeyboardWork, AListScreenFollowsTheKeys)
{
    // Thirty purchases of quantities 100 to 129, purchase i dated i days ago.
    for (int i = 0; i < 30; ++i)
        add_purchase(QStringLiteral("大米"), 100 + i, 3.2, days_ago(i));
    shipin_caigou_view view(doc);
    view.initial_update();
    show_active(view);
    QTest::mouseClick(find<QPushButton>(&view, 1005), Qt::LeftButton);
    ui::CQzvListCtrl* list = view.list();
    ASSERT_EQ(list->item_count(), 30);
    for (int i = 0; i < 40 && !list->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus()) << "Tab reaches the list";
    const struct {
        QChar key;
        int row;
    } steps[] = {{u'↓', 1}, {u'↓', 2}, {u'↑', 1}, {u'⇥', 29}, {u'⇤', 0}};
    for (const auto& s : steps) {
        if (s.key == u'⇥')
            QTest::keyClick(list, Qt::Key_End);
        else if (s.key == u'⇤')
            QTest::keyClick(list, Qt::Key_Home);
        else
            press_keys(QString(s.key));
        EXPECT_EQ(list->selected_items(), std::vector<int>{s.row}) << QString(s.key).toStdString();
    }
    // PageDown from row 0 moves by what the viewport shows, so only a row past 1 is required.
    QTest::keyClick(list, Qt::Key_PageDown);
    ASSERT_EQ(list->selected_count(), 1);
    const int row = list->selected_items().front();
    EXPECT_GT(row, 1);
    // The check runs in the dialog 修改 opens, comparing its quantity field with column 5 of the
    // chosen row; false closes it with its close box.
    then([&](QDialog& d) { EXPECT_EQ(text_of(&d, 1014), list->item_text(row, 5)); }, false);
    QTest::mouseClick(find<QPushButton>(&view, 1063), Qt::LeftButton);
    EXPECT_TRUE(turns.empty()) << "修改 opens on the row the keys chose";
}

} // namespace
