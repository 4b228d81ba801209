/*
 * Checks that a date picker holding text no calendar has, February 30, is refused only where its
 * value is used. On the list screens, a switched-on date filter with that text makes the query
 * report one message. Switching its box off disables the picker, shows the date it last kept and
 * lets the query run without the condition. In the purchase dialog the refused text keeps the
 * focus and survives other typing and a material pick without a word. Only the confirm button
 * reports it, and once the day is mended the dialog hands back the typed values.
 */
#include "movement_fixture.h"

#include "movements/shipin_caigou_dlg.h"
#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_view.h"

#include "support/date_keys.h"

#include <QCheckBox>
#include <QPushButton>

#include <memory>

namespace {

using ado::ole_date;

using DateRefusals = movement_fixture;

// Types 02 over the month and 30 over the day: a date February lacks, kept in red.
void type_refused_date(QDateTimeEdit* picker)
{
    // Part 1 of the picker is the month and part 2 the day, as the dialog test below also shows.
    // From 2024-12-15, 02 over the month gives 2024-02-15, still a real date the picker keeps; 30
    // over the day then shows 2024-02-30, which it cannot keep.
    click_date_part(picker, 1);
    press_keys(u"02");
    click_date_part(picker, 2);
    press_keys(u"30");
    // A non-empty tooltip is the only sign of the refused state the test reads; the ASSERT stops
    // the calling test when the typing did not get there.
    ASSERT_FALSE(picker->toolTip().isEmpty()) << "marked as refused";
}

TEST_F(DateRefusals, ASwitchedOffDateFilterReadsNothingAndDropsItsRefusedText)
{
    // One purchase, and a second one stocked in and partly issued, so each of the three screens
    // below has a row to list once a query runs without the date condition.
    add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(3));
    stock_out(stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(2)), days_ago(1)), 5,
              days_ago(0));
    const struct {
        const char* screen;
        std::function<QWidget*()> make;
        // box is the filter's enable tick box and picker the date it enables, both looked up by
        // control id on the screen.
        int box, picker;
    } cases[] = {
        {"purchases, purchase date from", [&] { return new shipin_caigou_view(doc); }, 1022, 1012},
        {"purchases, expiry bound", [&] { return new shipin_caigou_view(doc); }, 1023, 1013},
        {"stock-in lots, stock-in date to", [&] { return new shipin_ruku_view(doc); }, 1021, 1016},
        {"stock-outs, stock-out date from", [&] { return new shipin_chuku_view(doc); }, 1021, 1018},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        std::unique_ptr<QWidget> screen(c.make());
        // Each make returns one of the list views, all used here through movement_screen.
        static_cast<movement_screen*>(screen.get())->initial_update();
        show_active(*screen);
        auto* box = find<QCheckBox>(screen.get(), c.box);
        auto* picker = find<QDateTimeEdit>(screen.get(), c.picker);
        // This valid date is the one the picker keeps through the refused typing, which is why
        // 2024-02-15 is expected once the box is off.
        set_date(screen.get(), c.picker, QDate(2024, 12, 15));
        // The first click switches the filter on; the picker must then take input.
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(picker->isEnabled());
        type_refused_date(picker);
        // With the filter on, the query button refuses the text with the single message checked
        // here.
        QTest::mouseClick(find<QPushButton>(screen.get(), 1005), Qt::LeftButton);
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请输入一个有效的日期。")}))
            << "switched on, it refuses";

        // The second click switches the filter off again.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(picker->isEnabled());
        EXPECT_EQ(shown_text(picker), QStringLiteral("2024-02-15"))
            << "the date the picker kept, the refused text gone";
        EXPECT_TRUE(picker->toolTip().isEmpty());
        QTest::mouseClick(find<QPushButton>(screen.get(), 1005), Qt::LeftButton);
        // Switched off, the same query says nothing at all.
        EXPECT_EQ(take_messages(), QStringList());
        EXPECT_FALSE(column(static_cast<movement_screen*>(screen.get())->list()).isEmpty())
            << "queried without the condition";
    }
}

TEST_F(DateRefusals, ThePurchaseDialogRefusesAPurchaseDateOnlyWhenConfirmed)
{
    jgshipin_caigou p;
    // Both dates start at 2026-12-15 10:00, so the purchase date follows the production date while
    // the two are equal.
    p.shengchan_riqi = ole_date(2026, 12, 15, 10, 0, 0);
    p.caigou_riqi = p.shengchan_riqi;
    p.baozhi_riqi = ole_date(2027, 1, 15);
    p.xiangmu = QStringLiteral("一食堂");
    shipin_caigou_dlg dlg(doc);
    dlg.set_mode(shipin_caigou_dlg::mode_add);
    dlg.set_record(p);
    turns.push_back([&](QDialog& d) {
        show_active(d);
        auto* purchase = find<QDateTimeEdit>(&d, 1012);
        auto* production = find<QDateTimeEdit>(&d, 1020);
        // Day part 2 of the production picker gets 10; the purchase date does not move until the
        // focus leaves.
        click_date_part(production, 2);
        press_keys(u"10");
        EXPECT_EQ(shown_text(purchase), QStringLiteral("2026-12-15")) << "a production date being typed";
        press_keys(u"\t");
        EXPECT_EQ(take_messages(), QStringList()) << "nothing said while typing elsewhere";
        // Only the day follows; the stored production date at the end keeps its 10:00 time.
        EXPECT_EQ(shown_text(purchase), QStringLiteral("2026-12-10")) << "follows the production date finished";

        QTest::mouseClick(find<QLineEdit>(&d, 1014), Qt::LeftButton);
        press_keys(u"^12");
        QTest::mouseClick(find<QLineEdit>(&d, 1015), Qt::LeftButton);
        press_keys(u"^3.5");

        // Only the purchase date carries the refused 2026-02-30; the production date stays
        // 2026-12-10.
        type_refused_date(purchase);
        QTest::mouseClick(find<QLineEdit>(&d, 1014), Qt::LeftButton);
        // Clicking the quantity field does not take the focus from a picker with refused text.
        EXPECT_EQ(QApplication::focusWidget(), purchase) << "a refused text keeps the focus";
        EXPECT_EQ(take_messages(), QStringList()) << "nothing said before the confirm";
        // pick_material scripts the material picker that the button clicked next opens.
        pick_material(QStringLiteral("大白菜"));
        QTest::mouseClick(find<QPushButton>(&d, 1004), Qt::LeftButton);
        EXPECT_EQ(take_messages(), QStringList()) << "nor when a material is picked";
        EXPECT_EQ(text_of(&d, 1000), QStringLiteral("大白菜"));
        EXPECT_EQ(text_of(&d, 1014), QStringLiteral("12")) << "typed entries stay";
        EXPECT_EQ(text_of(&d, 1015), QStringLiteral("3.5"));
        EXPECT_EQ(shown_text(purchase), QStringLiteral("2026-02-30")) << "still there to be mended";
        // Expiry is recomputed from the new production day: 2026-12-10 plus 7 days gives
        // 2026-12-17, not the 2027-01-15 the record came with.
        EXPECT_EQ(text_of(&d, 1013), QStringLiteral("2026-12-17")) << "the production day plus 7";

        QTest::mouseClick(find<QPushButton>(&d, 1005), Qt::LeftButton);
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请输入一个有效的日期。")}));
        EXPECT_EQ(QApplication::focusWidget(), purchase);
        // Day 28 over the refused 30 gives 2026-02-28, a real date, so the second confirm closes
        // the dialog with OK.
        click_date_part(purchase, 2);
        press_keys(u"28");
        QTest::mouseClick(find<QPushButton>(&d, 1005), Qt::LeftButton);
        return result_of(d);
    });
    // do_modal returns what the turn returned through result_of.
    ASSERT_EQ(dlg.do_modal(), ui::id_ok);
    EXPECT_EQ(take_messages(), QStringList());
    const jgshipin_caigou& r = dlg.handed_back();
    EXPECT_EQ(r.caigou_riqi, ole_date(2026, 2, 28));
    EXPECT_EQ(r.shengchan_riqi, ole_date(2026, 12, 10, 10, 0, 0));
    EXPECT_EQ(r.num, 12);
    EXPECT_EQ(r.price, 3.5);
    EXPECT_EQ(r.name, QStringLiteral("大白菜"));
}

} // namespace
