#include "platform/ui/date_picker.h"
#include "platform/ui/dialog_builder.h"

#include "support/date_keys.h"

#include <QClipboard>
#include <QDateEdit>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

using ui::control_kind;

// A date field between two edits in a shown, active window, as a user meets it.
class DateField : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::dialog_template t;
        t.cx = 220;
        t.cy = 30;
        t.controls = {
            {1000, control_kind::edit, {}, 5, 5, 60, 12},
            {1012, control_kind::date_time_picker, {}, 75, 5, 68, 12},
            {1001, control_kind::edit, {}, 150, 5, 60, 12},
        };
        dialog = ui::build_dialog(t);
        ASSERT_NO_FATAL_FAILURE(show_active(*dialog));
        picker = ui::find_control<QDateEdit>(dialog.get(), 1012);
        ASSERT_NE(picker, nullptr);
        field = picker->findChild<QLineEdit*>();
        before = ui::find_control<QLineEdit>(dialog.get(), 1000);
        after = ui::find_control<QLineEdit>(dialog.get(), 1001);
        before->setFocus();
    }

    bool marked() const
    {
        return field->palette().color(QPalette::Base) != dialog->palette().color(QPalette::Base)
               && !picker->toolTip().isEmpty();
    }

    std::unique_ptr<QDialog> dialog;
    QDateEdit* picker = nullptr;
    QLineEdit* field = nullptr;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

enum class entry { year, month, day, tab, tab_then_select_all };

TEST_F(DateField, KeysReplaceThePartTheyAreTypedInto)
{
    const struct {
        const char* why;
        QDate start;
        entry how;
        const char16_t* keys;
        bool leave; // by a click on the next field
        QDate date; // the picker's date afterwards
        const char16_t* text;
        bool marked;
    } rows[] = {
        {"two digits replace the day", {2026, 12, 15}, entry::day, u"07", false, {2026, 12, 7}, u"2026-12-07", false},
        {"a 9 can only be day 09", {2026, 12, 15}, entry::day, u"9", false, {2026, 12, 9}, u"2026-12-09", false},
        {"every digit goes to the selected day, Backspace empties it", {2026, 12, 15}, entry::day, u"079\b08",
         false, {2026, 12, 8}, u"2026-12-08", false},
        {"a whole date typed over the year goes on from part to part", {2026, 12, 7}, entry::tab, u"20261208",
         false, {2026, 12, 8}, u"2026-12-08", false},
        {"and with its separators", {2026, 12, 7}, entry::tab_then_select_all, u"2026-12-08", false,
         {2026, 12, 8}, u"2026-12-08", false},
        {"a separator ends a part of one digit", {2026, 12, 7}, entry::tab, u"2026-1-8", false, {2026, 1, 8},
         u"2026-01-08", false},
        {"one digit left in a part is taken on leaving", {2026, 12, 15}, entry::day, u"3", true, {2026, 12, 3},
         u"2026-12-03", false},
        {"→ goes to the next part", {2026, 12, 15}, entry::year, u"→05", false, {2026, 5, 15}, u"2026-05-15",
         false},
        {"↑ steps the selected part", {2026, 12, 15}, entry::day, u"↑", false, {2026, 12, 16}, u"2026-12-16",
         false},
        {"a day the month lacks is refused", {2026, 2, 15}, entry::day, u"30", false, {2026, 2, 15},
         u"2026-02-30", true},
        {"and stays refused on leaving", {2026, 2, 15}, entry::day, u"30", true, {2026, 2, 15}, u"2026-02-30",
         true},
        {"mended, it is taken", {2026, 2, 15}, entry::day, u"3028", false, {2026, 2, 28}, u"2026-02-28", false},
        {"month 13 is refused", {2026, 12, 15}, entry::month, u"13", false, {2026, 12, 15}, u"2026-13-15", true},
        {"a day left empty is refused on leaving", {2026, 12, 15}, entry::day, u"\b", true, {2026, 12, 15},
         u"2026-12-  ", true},
        {"but not while typing goes on", {2026, 12, 15}, entry::day, u"\b", false, {2026, 12, 15}, u"2026-12-  ",
         false},
        {"a year takes four digits", {2026, 12, 15}, entry::year, u"202", true, {2026, 12, 15}, u"202 -12-15",
         true},
        {"Enter does not go on from a refused date", {2026, 2, 15}, entry::day, u"31\r", false, {2026, 2, 15},
         u"2026-02-31", true},
        {"a year long before 1752 is a date", {2026, 12, 15}, entry::year, u"1700", false, {1700, 12, 15},
         u"1700-12-15", false},
        {"years before 100 are not", {2026, 12, 15}, entry::year, u"0099", false, {2026, 12, 15},
         u"0099-12-15", true},
        {"letters are no part of a date", {2026, 12, 15}, entry::day, u"x", false, {2026, 12, 15}, u"2026-12-15",
         false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        ui::set_picker_value(*picker, ado::ole_date(r.start.year(), r.start.month(), r.start.day()));
        before->setFocus();
        switch (r.how) {
        case entry::year: click_date_part(picker, 0); break;
        case entry::month: click_date_part(picker, 1); break;
        case entry::day: click_date_part(picker, 2); break;
        case entry::tab: press_keys(u"\t"); break;
        case entry::tab_then_select_all: press_keys(u"\t^"); break;
        }
        ASSERT_EQ(QApplication::focusWidget(), picker);
        press_keys(r.keys);
        if (r.leave) {
            QTest::mouseClick(after, Qt::LeftButton);
            EXPECT_EQ(QApplication::focusWidget(), after);
        }
        EXPECT_EQ(picker->date(), r.date);
        EXPECT_EQ(field->text(), QString::fromUtf16(r.text));
        EXPECT_EQ(marked(), r.marked);
    }
}

TEST_F(DateField, AClickOrTabSelectsAPartAndTabGoesOnThroughAnEntryLeftRefused)
{
    ui::set_picker_value(*picker, ado::ole_date(2026, 12, 15));
    const std::pair<int, QString> parts[] = {{0, "2026"}, {1, "12"}, {2, "15"}};
    for (const auto& [part, text] : parts) {
        click_date_part(picker, part);
        EXPECT_EQ(field->selectedText(), text) << part;
    }
    before->setFocus();
    press_keys(u"\t");
    EXPECT_EQ(field->selectedText(), QStringLiteral("2026")) << "Tab in selects the year";

    // A refused day: Tab leaves it on show and marked in the next field; Shift+Tab comes back
    // to it, the date unchanged all the while.
    click_date_part(picker, 2);
    press_keys(u"\b");
    press_keys(u"\t");
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(field->text(), QStringLiteral("2026-12-  "));
    EXPECT_TRUE(marked());
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), picker);
    EXPECT_EQ(field->text(), QStringLiteral("2026-12-  "));
    EXPECT_EQ(picker->date(), QDate(2026, 12, 15));

    // The calendar, or the program, sets a date over it.
    picker->setDate(QDate(2026, 12, 20));
    EXPECT_EQ(field->text(), QStringLiteral("2026-12-20"));
    EXPECT_FALSE(marked());
}

TEST_F(DateField, APastedDateIsTypedIntoTheSelection)
{
    ui::set_picker_value(*picker, ado::ole_date(2026, 12, 7));
    press_keys(u"\t^");
    QApplication::clipboard()->setText(QStringLiteral(" 2026-12-08\n"));
    QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(picker->date(), QDate(2026, 12, 8));
}

// A whole date typed or pasted is the date, whichever part was selected; a paste or a run of keys
// that spells no whole date goes into the selected part as typing does.
TEST_F(DateField, AWholeDateTypedOrPastedIsTakenWhicheverPartIsSelected)
{
    const struct {
        const char* why;
        const char16_t* refused; // keys typed into the day first, leaving it red
        entry part;
        const char* pasted; // or typed, when null
        const char16_t* keys;
        QDate date;
        const char16_t* text;
        bool marked;
    } rows[] = {
        {"pasted over the day", nullptr, entry::day, "2025-12-07", nullptr, {2025, 12, 7}, u"2025-12-07", false},
        {"eight digits pasted over the day", nullptr, entry::day, "20251207", nullptr, {2025, 12, 7}, u"2025-12-07",
         false},
        {"pasted over the month", nullptr, entry::month, "2025-12-07", nullptr, {2025, 12, 7}, u"2025-12-07",
         false},
        {"pasted with slashes and one-digit parts", nullptr, entry::day, "2025/1/7", nullptr, {2025, 1, 7},
         u"2025-01-07", false},
        {"pasted with the time of day it was copied with", nullptr, entry::day, "2021-08-05 10:00:00", nullptr,
         {2021, 8, 5}, u"2021-08-05", false},
        {"and with a T before the time", nullptr, entry::month, "2021-08-05T10:00", nullptr, {2021, 8, 5},
         u"2021-08-05", false},
        {"pasted over a refused day", u"30", entry::day, "2025-12-07", nullptr, {2025, 12, 7}, u"2025-12-07",
         false},
        {"a paste that is no whole date goes into the part", nullptr, entry::day, "07", nullptr, {2025, 2, 7},
         u"2025-02-07", false},
        {"eight digits typed over the day", nullptr, entry::day, nullptr, u"20261207", {2026, 12, 7},
         u"2026-12-07", false},
        {"and over a refused day", u"30", entry::day, nullptr, u"20261207", {2026, 12, 7}, u"2026-12-07", false},
        {"typed with separators over the month", nullptr, entry::month, nullptr, u"2026-12-07", {2026, 12, 7},
         u"2026-12-07", false},
        {"typed with one-digit parts over the day", nullptr, entry::day, nullptr, u"2026.1.18", {2026, 1, 18},
         u"2026-01-18", false},
        {"a whole date the calendar lacks is refused as typed", nullptr, entry::day, nullptr, u"20260230",
         QDate(), u"2026-02-30", true},
        {"a separator goes on to the next part", nullptr, entry::year, nullptr, u"-05", {2025, 5, 15},
         u"2025-05-15", false},
        {"and on again", nullptr, entry::year, nullptr, u"-/09", {2025, 2, 9}, u"2025-02-09", false},
        {"after a part typed full it is the one that follows it", nullptr, entry::month, nullptr, u"03-09",
         {2025, 3, 9}, u"2025-03-09", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        ui::set_picker_value(*picker, ado::ole_date(2025, 2, 15));
        before->setFocus();
        if (r.refused) {
            click_date_part(picker, 2);
            press_keys(r.refused);
            ASSERT_TRUE(marked());
        }
        click_date_part(picker, int(r.part));
        if (r.pasted) {
            QApplication::clipboard()->setText(QString::fromLatin1(r.pasted));
            QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
        } else {
            press_keys(r.keys);
        }
        if (r.date.isValid()) {
            EXPECT_EQ(picker->date(), r.date);
        }
        EXPECT_EQ(field->text(), QString::fromUtf16(r.text));
        EXPECT_EQ(marked(), r.marked);
    }
}

// Tab and Shift+Tab pass a date field in one key, whatever was typed into it.
TEST_F(DateField, OneTabPassesTheField)
{
    ui::set_picker_value(*picker, ado::ole_date(2026, 12, 15));
    press_keys(u"\t");
    ASSERT_EQ(QApplication::focusWidget(), picker);
    press_keys(u"\t");
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    QTest::keyClick(picker, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // The month typed full selects the day; Tab still leaves.
    click_date_part(picker, 1);
    press_keys(u"05\t");
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(picker->date(), QDate(2026, 5, 15));
}

// Keys typed while the calendar is open never make a date; Escape closes it on the date kept.
TEST_F(DateField, TheCalendarTakesNoTypedDateAndEscapeKeepsTheDateItOpenedOn)
{
    ui::set_picker_value(*picker, ado::ole_date(2026, 12, 15));
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    QWidget* calendar = QApplication::activePopupWidget();
    ASSERT_NE(calendar, nullptr);
    for (const char c : {'0', '7'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::qWait(1000); // within the time its keyboard editor waited for more digits
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(picker->date(), QDate(2026, 12, 15));
    EXPECT_EQ(field->text(), QStringLiteral("2026-12-15"));

    // Days gone to by the arrow keys are left on Escape too.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    ASSERT_EQ(QApplication::activePopupWidget(), calendar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(picker->date(), QDate(2026, 12, 15));
}

// The calendar is worked by keys as by the mouse, also in a field that was switched off and on
// (a filter's 启用): the keys go where the window system sends them, to the open calendar.
TEST_F(DateField, TheCalendarGoesToADayByKeysAndEnterPicksIt)
{
    for (const bool switched_off_first : {false, true}) {
        SCOPED_TRACE(switched_off_first ? "switched off and on" : "always on");
        ui::set_picker_value(*picker, ado::ole_date(2026, 12, 15));
        if (switched_off_first) {
            picker->setEnabled(false);
            picker->setEnabled(true);
        }
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
        QWidget* calendar = QApplication::activePopupWidget();
        ASSERT_NE(calendar, nullptr);
        QTest::keyClick(calendar->windowHandle(), Qt::Key_Down);
        QTest::keyClick(calendar->windowHandle(), Qt::Key_Left);
        QTest::keyClick(calendar->windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(picker->date(), QDate(2026, 12, 21));
    }
}

} // namespace
