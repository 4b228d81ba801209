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

} // namespace
