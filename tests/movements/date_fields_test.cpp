/*
 * Drives the purchase and stock-in dialogs and the purchase list's date filter through real
 * clicks, key presses and clipboard pastes on their date pickers. It checks which dates are stored
 * or queried and which are refused with the invalid-date message. Each dialog test queues a turn
 * that acts on the open dialog, then runs the dialog modally or clicks the view button that opens
 * it. Messages raised meanwhile are gathered and checked through take_messages. purchase_of gives
 * the change dialogs their starting record, and whole_entries is shared by a dialog test and a
 * filter test.
 */
#include "movement_fixture.h"

#include "movements/shipin_caigou_dlg.h"
#include "movements/shipin_caigou_view.h"
#include "movements/shipin_ruku_add_dlg.h"

#include "data/records/copy_caigou_to_ruku.h"

#include "platform/ui/date_picker.h"

#include "data/convert.h"

#include "support/date_keys.h"

#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>

namespace {

using ado::ole_date;

using DateFields = movement_fixture;

// Builds a purchase whose production and purchase dates are the given day. Its expiry is twenty
// days later, counted in day numbers.
jgshipin_caigou purchase_of(const ole_date& day)
{
    jgshipin_caigou p;
    p.caigou_id = 7;
    p.name = QStringLiteral("猪肉");
    p.type = QStringLiteral("肉类");
    p.danwei = QStringLiteral("公斤");
    p.guige = QStringLiteral("冷鲜");
    p.xiangmu = QStringLiteral("二食堂");
    p.shengchan_riqi = day;
    p.caigou_riqi = day;
    p.baozhi_riqi = ole_date(day.day_number() + 20);
    p.num = 30;
    p.price = 26.5;
    return p;
}

TEST_F(DateFields, ThePurchaseDialogTakesDatesAsTheyAreTyped)
{
    shipin_caigou_dlg dlg(doc);
    dlg.set_mode(shipin_caigou_dlg::mode_change);
    dlg.set_record(purchase_of(ole_date(2026, 12, 15)));
    turns.push_back([&](QDialog& d) {
        show_active(d);
        auto* purchase = find<QDateTimeEdit>(&d, 1012);
        // Typing 07 over the day gives 2026-12-07, and typing 9 alone gives 2026-12-09. A
        // backspace then 08 rewrites the day, so the stored purchase date is 2026-12-08.
        click_date_part(purchase, 2);
        press_keys(u"07");
        EXPECT_EQ(purchase->date(), QDate(2026, 12, 7));
        click_date_part(purchase, 2);
        press_keys(u"9");
        EXPECT_EQ(purchase->date(), QDate(2026, 12, 9));
        press_keys(u"\b08");
        auto* expiry = find<QDateTimeEdit>(&d, 1013);
        click_date_part(expiry, 1);
        // ^ selects the whole text, as the Ctrl+A row comment below uses it, so the eight digits
        // replace the expiry date whole with 2027-01-05.
        press_keys(u"^20270105");
        QTest::mouseClick(find<QPushButton>(&d, 1005), Qt::LeftButton);
        return result_of(d);
    });
    ASSERT_EQ(dlg.do_modal(), ui::id_ok);
    EXPECT_EQ(dlg.handed_back().caigou_riqi, ole_date(2026, 12, 8));
    EXPECT_EQ(dlg.handed_back().baozhi_riqi, ole_date(2027, 1, 5));
    // Only the purchase and expiry dates were edited, so the production date must come back
    // exactly as set.
    EXPECT_EQ(dlg.handed_back().shengchan_riqi, ole_date(2026, 12, 15));
    EXPECT_EQ(take_messages(), QStringList());
}

// The ways a user puts 2025-12-07 whole into a field while one of its parts is selected.
struct whole_entry {
    const char* why;
    int part; // clicked first: 0 year, 1 month, 2 day
    // Clipboard text put in with Ctrl+V; when it is null the keys are typed instead.
    const char* pasted;
    const char16_t* keys; // typed, when nothing is pasted
};
// Every row enters 2025-12-07, so each test using the table expects that one date whatever part
// was selected or format used.
const whole_entry whole_entries[] = {
    {"pasted over the day", 2, "2025-12-07", nullptr},
    {"pasted as eight digits over the day", 2, "20251207", nullptr},
    {"pasted over the month", 1, "2025-12-07", nullptr},
    {"typed as eight digits over the day", 2, nullptr, u"20251207"},
    {"typed with separators over the month", 1, nullptr, u"2025-12-07"},
};

// Selects the part first, then pastes or types. Pasting overwrites the clipboard, so no test may
// rely on what it held before.
void enter_whole(QDateTimeEdit* picker, const whole_entry& e)
{
    click_date_part(picker, e.part);
    if (e.pasted) {
        QApplication::clipboard()->setText(QString::fromLatin1(e.pasted));
        QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    } else {
        press_keys(e.keys);
    }
}

TEST_F(DateFields, ThePurchaseDialogStoresAWholeDateWhicheverPartWasSelected)
{
    for (const whole_entry& e : whole_entries) {
        SCOPED_TRACE(e.why);
        // Each row opens its own dialog and queues its own turn.
        shipin_caigou_dlg dlg(doc);
        // The purchase date starts at 2024-03-15, so a stored 2025-12-07 can only come from the
        // entry. The expiry is set to 2027-01-01, past the entered date.
        jgshipin_caigou p = purchase_of(ole_date(2024, 3, 15));
        p.baozhi_riqi = ole_date(2027, 1, 1);
        dlg.set_mode(shipin_caigou_dlg::mode_change);
        dlg.set_record(p);
        turns.push_back([&](QDialog& d) {
            show_active(d);
            enter_whole(find<QDateTimeEdit>(&d, 1012), e);
            QTest::mouseClick(find<QPushButton>(&d, 1005), Qt::LeftButton);
            return result_of(d);
        });
        ASSERT_EQ(dlg.do_modal(), ui::id_ok);
        EXPECT_EQ(dlg.handed_back().caigou_riqi, ole_date(2025, 12, 7));
        EXPECT_EQ(take_messages(), QStringList());
    }
}

// 入库日期 refused on confirming: the field comes back with its whole text selected, so a date
// typed anew replaces it whole.
TEST_F(DateFields, TheStockInDialogTakesTheDateTypedAfterARefusal)
{
    jgshipin_ruku lot;
    // The lot is copied from a stored purchase, then given its own stock, price and dates.
    copy_caigou_to_ruku(lot, add_purchase(QStringLiteral("大白菜"), 50, 1.2, ole_date(2024, 3, 1)));
    lot.kucun_num = 50;
    lot.chuku_price = lot.price;
    // Starting on 2025-02-15 means typing 29 over the day makes 2025-02-29, a day 2025 lacks.
    lot.ruku_riqi = ole_date(2025, 2, 15);
    lot.baozhi_riqi = ole_date(2027, 6, 1);
    shipin_ruku_add_dlg dlg(doc);
    dlg.set_mode(1);
    dlg.set_record(lot);
    turns.push_back([&](QDialog& d) {
        show_active(d);
        auto* stock_in_day = find<QDateTimeEdit>(&d, 1019);
        click_date_part(stock_in_day, 2);
        press_keys(u"29");
        QTest::mouseClick(find<QPushButton>(&d, 1005), Qt::LeftButton);
        // The first confirm is refused, and focus returns to the field with its whole text
        // selected. The eight digits typed next therefore replace all of it, giving 2026-12-07.
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请输入一个有效的日期。")}));
        EXPECT_EQ(QApplication::focusWidget(), stock_in_day);
        EXPECT_EQ(stock_in_day->findChild<QLineEdit*>()->selectedText(), QStringLiteral("2025-02-29"));
        press_keys(u"20261207");
        // Yes answers the stock-in question asked on the second confirm. It is the only message
        // left to collect, since the refusal was taken above.
        sink->answers = {ui::answer_yes};
        QTest::mouseClick(find<QPushButton>(&d, 1005), Qt::LeftButton);
        return result_of(d);
    });
    ASSERT_EQ(dlg.do_modal(), ui::id_ok);
    EXPECT_EQ(dlg.accepted().ruku_riqi, ole_date(2026, 12, 7));
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("确定要入库吗?")}));
}

TEST_F(DateFields, ThePurchaseDateFilterQueriesAWholeDateWhicheverPartWasSelected)
{
    // The quantity of each purchase equals its day, so a list showing only 7 in that column proves
    // only the 7th matched.
    for (const int day : {6, 7, 8})
        add_purchase(QStringLiteral("大米"), day, 3.2, ole_date(2025, 12, day));
    shipin_caigou_view view(doc);
    view.initial_update();
    show_active(view);
    QTest::mouseClick(find<QCheckBox>(&view, 1022), Qt::LeftButton);
    auto* from = find<QDateTimeEdit>(&view, 1012);
    auto* to = find<QDateTimeEdit>(&view, 1014);
    for (const whole_entry& e : whole_entries) {
        SCOPED_TRACE(e.why);
        // Both ends are reset to 2024-03-15 on every row, so the range 2025-12-07 to 2025-12-07
        // can come only from the entry.
        ui::set_picker_value(*from, ole_date(2024, 3, 15));
        ui::set_picker_value(*to, ole_date(2024, 3, 15));
        enter_whole(from, e);
        enter_whole(to, e);
        QTest::mouseClick(find<QPushButton>(&view, 1005), Qt::LeftButton);
        EXPECT_EQ(take_messages(), QStringList());
        EXPECT_EQ(column(view.list(), 5), QStringList({"7"})) << "the day's purchase alone";
    }
}

// 确认增加 stores the 采购日期 written whole, whichever part it was written over, or the confirm
// refuses it and nothing is stored: no date is made of a part of what was typed or pasted.
TEST_F(DateFields, ANewPurchaseStoresTheDateWrittenOrNone)
{
    // Year-first dates, with or without 年月日, slashes or a time, are stored as 2025-12-07. A
    // day-first date, a bare number of days and eight digits that form no date are refused,
    // leaving the old date in place.
    const struct {
        const char* why;
        int part; // clicked first: 0 year, 1 month, 2 day; 3 the day, then Ctrl+A
        const char* pasted;
        const char16_t* keys; // typed, when nothing is pasted
        QDate stored;         // invalid: refused
    } rows[] = {
        {"年月日 pasted over the day", 2, "2025年12月07日", nullptr, {2025, 12, 7}},
        {"年月日 of one digit pasted over the year", 0, "2025年12月7日", nullptr, {2025, 12, 7}},
        {"slashes and a time pasted over the month", 1, "2025/12/7 10:30", nullptr, {2025, 12, 7}},
        {"eight digits typed over the day", 2, nullptr, u"20251207", {2025, 12, 7}},
        {"a day-first date pasted over the month", 1, "12/07/2025", nullptr, {}},
        {"a number of days pasted over the day", 2, "45998", nullptr, {}},
        {"eight digits that are no date typed over the whole text", 3, nullptr, u"20252107", {}},
        {"a day-first date typed over the day", 2, nullptr, u"12072025", {}},
    };
    shipin_caigou_view view(doc);
    view.initial_update();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        // Counts rows straight from the connection, so storing is checked in the book itself, not
        // in the list.
        const auto count = [&] {
            return variant_to_int(conn.execute(QStringLiteral("SELECT COUNT(*) AS n FROM shipin_caigou")).collect(u"n"));
        };
        const int before = count();
        then(
            [&](QDialog& d) {
                show_active(d);
                pick_material(QStringLiteral("大米"));
                click(&d, 1004);
                // The date is set first so that a refusal can be seen to leave 2024-03-15
                // unchanged.
                set_date(&d, 1012, QDate(2024, 3, 15));
                type(&d, 1014, QStringLiteral("10"));
                type(&d, 1015, QStringLiteral("3.2"));
                auto* purchase = find<QDateTimeEdit>(&d, 1012);
                // Part 3 clicks the day and then presses ^, so what follows replaces the whole
                // text rather than one part.
                click_date_part(purchase, r.part < 3 ? r.part : 2);
                if (r.part == 3)
                    press_keys(u"^");
                if (r.pasted) {
                    QApplication::clipboard()->setText(QString::fromUtf8(r.pasted));
                    QTest::keyClick(purchase, Qt::Key_V, Qt::ControlModifier);
                } else {
                    press_keys(r.keys);
                }
                QTest::mouseClick(find<QPushButton>(&d, 1005), Qt::LeftButton);
                // On refusal the dialog stays visible with focus on the picker and its old date.
                // reject then closes it, so the view's add ends and the next row starts clean.
                if (!r.stored.isValid()) {
                    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请输入一个有效的日期。")}));
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_EQ(QApplication::focusWidget(), purchase);
                    EXPECT_EQ(purchase->date(), QDate(2024, 3, 15)) << "the date kept";
                    d.reject();
                }
            },
            false);
        // No answers the question asked after a stored add, so no second dialog opens. Refused
        // rows never reach that question.
        sink->answers = {ui::answer_no};
        click(&view, 1004);
        EXPECT_TRUE(turns.empty());
        if (r.stored.isValid()) {
            ASSERT_EQ(count(), before + 1);
            // The newest row by descending id is the one just added, and its date parts are
            // compared as a QDate.
            ado::recordset rs = conn.execute(
                QStringLiteral("SELECT caigou_riqi FROM shipin_caigou ORDER BY caigou_id DESC"));
            ole_date::parts day;
            ASSERT_TRUE(variant_to_date(rs.collect(u"caigou_riqi")).get_parts(day));
            EXPECT_EQ(QDate(day.year, day.month, day.day), r.stored);
        } else {
            EXPECT_EQ(count(), before) << "nothing stored";
        }
        // Leftover messages and unused answers are cleared so that none leak into the next row.
        take_messages();
        sink->answers.clear();
    }
}

TEST_F(DateFields, ThePurchaseDialogRefusesADayTheMonthLacksUntilItIsMended)
{
    shipin_caigou_dlg dlg(doc);
    dlg.set_mode(shipin_caigou_dlg::mode_change);
    dlg.set_record(purchase_of(ole_date(2026, 2, 15)));
    turns.push_back([&](QDialog& d) {
        show_active(d);
        auto* purchase = find<QDateTimeEdit>(&d, 1012);
        click_date_part(purchase, 2);
        // Typing 30 over the day makes 2026-02-30. Enter from the picker then neither confirms nor
        // raises a message.
        press_keys(u"30\r");
        EXPECT_TRUE(d.isVisible()) << "Enter goes nowhere from it";
        EXPECT_EQ(take_messages(), QStringList());
        QTest::mouseClick(find<QPushButton>(&d, 1005), Qt::LeftButton);
        EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请输入一个有效的日期。")}));
        EXPECT_TRUE(d.isVisible());
        // The field keeps showing the impossible date rather than a corrected one, with focus on
        // it, so the user mends it in place.
        EXPECT_EQ(shown_text(purchase), QStringLiteral("2026-02-30")) << "left on show to be mended";
        EXPECT_EQ(QApplication::focusWidget(), purchase);
        click_date_part(purchase, 2);
        // Once the day is valid, Enter confirms the dialog and 2026-02-28 is handed back.
        press_keys(u"28\r");
        return result_of(d);
    });
    ASSERT_EQ(dlg.do_modal(), ui::id_ok);
    EXPECT_EQ(dlg.handed_back().caigou_riqi, ole_date(2026, 2, 28));
}

TEST_F(DateFields, AChangeThatLeavesTheDatesAloneKeepsThemAsStored)
{
    // Dates another tool wrote before the pickers' own first day (1752-09-14).
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(1700, 6, 15));
    shipin_caigou_view view(doc);
    view.initial_update();
    // The same button the filter tests press to query fills the list before a row is selected.
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 1);
    select_rows(view.list(), {0});
    // Only the quantity is changed; the date pickers are never touched.
    then([](QDialog& d) { type(&d, 1014, QStringLiteral("90")); });
    click(&view, 1063);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("恭喜!修改成功!")}));
    ado::recordset rs = conn.execute(
        QStringLiteral("SELECT shengchan_riqi, caigou_riqi, baozhi_riqi, num FROM shipin_caigou"));
    EXPECT_EQ(variant_to_double(rs.collect(u"num")), 90);
    // All three dates must read back exactly as stored, 1700-06-15 included, so the change writes
    // the stored values rather than anything the pickers could show.
    EXPECT_EQ(variant_to_date(rs.collect(u"shengchan_riqi")), rice.shengchan_riqi);
    EXPECT_EQ(variant_to_date(rs.collect(u"caigou_riqi")), ole_date(1700, 6, 15));
    EXPECT_EQ(variant_to_date(rs.collect(u"baozhi_riqi")), rice.baozhi_riqi);
}

TEST_F(DateFields, ThePurchaseDateFilterTakesTypedDays)
{
    add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1));
    add_purchase(QStringLiteral("猪肉"), 30, 26.5, ole_date(2024, 9, 5));
    add_purchase(QStringLiteral("土豆"), 80, 1.1, ole_date(2024, 9, 9));
    shipin_caigou_view view(doc);
    view.initial_update();
    show_active(view);
    const auto query = [&] {
        QTest::mouseClick(find<QPushButton>(&view, 1005), Qt::LeftButton);
        return column(view.list(), 2);
    };
    QTest::mouseClick(find<QCheckBox>(&view, 1022), Qt::LeftButton);
    auto* from = find<QDateTimeEdit>(&view, 1012);
    auto* to = find<QDateTimeEdit>(&view, 1014);
    // Eight digits typed from the year set the lower end to 2024-09-05. After ^, a dashed date
    // with single-digit month and day sets the upper end to 2024-09-09.
    click_date_part(from, 0);
    press_keys(u"20240905");
    click_date_part(to, 1);
    press_keys(u"^2024-9-9");
    // The range 09-05 to 09-09 matches 猪肉 and 土豆, in the order the view lists them.
    EXPECT_EQ(query(), QStringList({"土豆", "猪肉"}));

    // A day September lacks: the query is refused and the list stays.
    click_date_part(from, 2);
    press_keys(u"31");
    EXPECT_EQ(query(), QStringList({"土豆", "猪肉"}));
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请输入一个有效的日期。")}));
    // The refused 31 leaves the lower end at 2024-09-05.
    EXPECT_EQ(from->date(), QDate(2024, 9, 5));
    click_date_part(from, 2);
    // Typing 1 over the day gives 2024-09-01, which widens the range to take in 大米.
    press_keys(u"1");
    EXPECT_EQ(query(), QStringList({"土豆", "猪肉", "大米"}));
}

} // namespace
