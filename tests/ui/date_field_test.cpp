/*
 * Drives a date field placed between two edits in a shown dialog with simulated keys, clicks,
 * clipboard pastes and input-method commits, and checks its date, shown text, selection, focus and
 * refusal mark. The DateField fixture builds the dialog for every test and starts the focus in the
 * edit before the field; marked() reads a refusal from the field's colour and the picker's tooltip
 * together. Most tests run tables of rows: each row resets the picker's value, selects a part (0
 * year, 1 month, 2 day) by click or Tab, enters text and compares. enter_text sends one text as
 * keys, as a Ctrl+V paste or as an input-method commit, so one table can run every way against the
 * same expectations.
 */
#include "platform/ui/date_field.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/dialog_builder.h"

#include "support/date_keys.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using ui::control_kind;

// A date field between two edits in a shown, active window, as a user meets it.
class DateField : public ::testing::Test {
protected:
    // The three controls are given left to right, and the tests rely on Tab from the first edit
    // reaching the picker and on Tab from the picker reaching the second edit.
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
        // Keys and clicks need a shown, active window; a fatal failure here stops SetUp and the
        // test.
        ASSERT_NO_FATAL_FAILURE(show_active(*dialog));
        picker = ui::find_control<QDateEdit>(dialog.get(), 1012);
        ASSERT_NE(picker, nullptr);
        // The picker's inner line edit: its text is what the tests read as shown, and its
        // selection is what they read as the selected part.
        field = picker->findChild<QLineEdit*>();
        before = ui::find_control<QLineEdit>(dialog.get(), 1000);
        after = ui::find_control<QLineEdit>(dialog.get(), 1001);
        // Starting outside the field lets a click or a Tab enter it as a user would, with that
        // entry's own selection.
        before->setFocus();
    }

    // Both signs must hold: a changed base colour without a tooltip, or a tooltip without the
    // colour, reads as not marked.
    bool marked() const
    {
        return field->palette().color(QPalette::Base) != dialog->palette().color(QPalette::Base)
               && !picker->toolTip().isEmpty();
    }

    // gtest makes a new fixture for every test, so each test gets its own dialog; the raw pointers
    // below point into it.
    std::unique_ptr<QDialog> dialog;
    QDateEdit* picker = nullptr;
    QLineEdit* field = nullptr;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

// How a row enters the field: by clicking a part, by Tab from the edit before (which selects the
// year), or by Tab then ^, the press_keys key that the whole-text cases below use. The first three
// values are 0, 1 and 2, the part indexes click_date_part takes.
enum class entry { year, month, day, tab, tab_then_select_all };

TEST_F(DateField, KeysReplaceThePartTheyAreTypedInto)
{
    // In the key strings \b is Backspace and \r is Enter, and the arrows are the arrow keys the
    // descriptions name. Worked: "3028" typed into the day of 15 February shows 30, which is
    // refused, and then 28 over it, which is taken. "079" fills the day with 07, and the 9 turns
    // the keys into a whole date being typed: 079 shows in the year with a blank month and day,
    // and the date stays the 15th.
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
        {"Backspace empties a day typed full, digits fill it again", {2026, 12, 15}, entry::day, u"07\b08", false,
         {2026, 12, 8}, u"2026-12-08", false},
        {"a third digit in a row is no day: the keys are read as a date typed whole", {2026, 12, 15}, entry::day,
         u"079", false, {2026, 12, 15}, u"079 -  -  ", false},
        {"which is refused on leaving", {2026, 12, 15}, entry::day, u"079", true, {2026, 12, 15}, u"079 -  -  ",
         true},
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
        // Moving the focus out first makes every row enter the field afresh instead of going on
        // from the last row's state; the Tab rows need it to start from before.
        before->setFocus();
        switch (r.how) {
        case entry::year: click_date_part(picker, 0); break;
        case entry::month: click_date_part(picker, 1); break;
        case entry::day: click_date_part(picker, 2); break;
        case entry::tab: press_keys(u"\t"); break;
        case entry::tab_then_select_all: press_keys(u"\t^"); break;
        }
        // An ASSERT inside the loop ends the whole test, not just the row, if entering did not
        // focus the picker.
        ASSERT_EQ(QApplication::focusWidget(), picker);
        press_keys(r.keys);
        if (r.leave) {
            // Leaving is tried by a click on the next edit. The static_cast below gives the
            // conditional one pointer type, since QDateEdit* and QLineEdit* have no common type
            // otherwise.
            QTest::mouseClick(after, Qt::LeftButton);
            // A text refused takes the focus back.
            EXPECT_EQ(QApplication::focusWidget(), r.marked ? static_cast<QWidget*>(picker) : after);
        }
        // The date and the text can differ: a refused row keeps the start date while the text
        // shows what was typed.
        EXPECT_EQ(picker->date(), r.date);
        EXPECT_EQ(field->text(), QString::fromUtf16(r.text));
        EXPECT_EQ(marked(), r.marked);
    }
}

TEST_F(DateField, AClickOrTabSelectsAPart)
{
    ui::set_picker_value(*picker, ado::ole_date(2026, 12, 15));
    // Each part index paired with the text it selects out of 2026-12-15.
    const std::pair<int, QString> parts[] = {{0, "2026"}, {1, "12"}, {2, "15"}};
    for (const auto& [part, text] : parts) {
        click_date_part(picker, part);
        EXPECT_EQ(field->selectedText(), text) << part;
    }
    before->setFocus();
    press_keys(u"\t");
    EXPECT_EQ(field->selectedText(), QStringLiteral("2026")) << "Tab in selects the year";
}

// A refused text is never left behind: Tab, Shift+Tab and a click elsewhere leave the focus in
// the field, on the part it was left on, the date unchanged; a field switched off takes back its
// last good date.
TEST_F(DateField, ARefusedTextKeepsTheFocus)
{
    // Each refused text is typed into the day of 15 January and then left four ways; after each
    // way, still_there checks that nothing moved.
    const struct {
        const char* why;
        const char16_t* keys; // typed into the day of 2024-01-15
        const char16_t* text;
    } refused[] = {
        {"a day 00", u"0", u"2024-01-00"},
        {"a day left blank", u"\b", u"2024-01-  "},
        {"a day January lacks", u"32", u"2024-01-32"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.why);
        ui::set_picker_value(*picker, ado::ole_date(2024, 1, 15));
        click_date_part(picker, 2);
        press_keys(r.keys);
        // Captures the row by reference, so one check serves all four leaving attempts; the inner
        // trace names the attempt that failed.
        const auto still_there = [&](const char* how) {
            SCOPED_TRACE(how);
            EXPECT_EQ(QApplication::focusWidget(), picker);
            EXPECT_EQ(field->text(), QString::fromUtf16(r.text));
            // mid(8) is the day: "2024-01-" is eight characters, so the selection must be the last
            // two, such as "00" or two blanks.
            EXPECT_EQ(field->selectedText(), field->text().mid(8));
            EXPECT_TRUE(marked());
            EXPECT_EQ(picker->date(), QDate(2024, 1, 15));
        };
        press_keys(u"\t");
        still_there("Tab");
        // Shift+Tab is sent straight to the picker as Backtab, the key Qt reports for it.
        QTest::keyClick(picker, Qt::Key_Backtab);
        still_there("Shift+Tab");
        QTest::mouseClick(after, Qt::LeftButton);
        still_there("a click on the next field");
        QTest::mouseClick(before, Qt::LeftButton);
        still_there("a click on the field before");

        // Mended, it is left as any date.
        click_date_part(picker, 2);
        // 20 replaces the refused day, and this time the Tab leaves, with the 20th taken.
        press_keys(u"20\t");
        EXPECT_EQ(QApplication::focusWidget(), after);
        EXPECT_EQ(picker->date(), QDate(2024, 1, 20));
    }

    // The calendar, or the program, sets a date over it.
    click_date_part(picker, 2);
    // A lone 0 in the day is refused, as in the first refused row, so the setDate below meets a
    // marked field and must replace its text and clear the mark.
    press_keys(u"0");
    picker->setDate(QDate(2026, 12, 20));
    EXPECT_EQ(field->text(), QStringLiteral("2026-12-20"));
    EXPECT_FALSE(marked());

    // A field switched off (a filter's 启用) cannot keep the focus Qt moves on from it.
    click_date_part(picker, 2);
    // The Tab cannot leave the refused day, so the picker still has the focus and the mark when it
    // is disabled; its last good date is the 20th that setDate gave.
    press_keys(u"0\t");
    ASSERT_TRUE(marked());
    picker->setEnabled(false);
    EXPECT_NE(QApplication::focusWidget(), picker);
    EXPECT_EQ(field->text(), QStringLiteral("2026-12-20")) << "its last good date";
    EXPECT_FALSE(marked());
}

TEST_F(DateField, APastedDateIsTypedIntoTheSelection)
{
    ui::set_picker_value(*picker, ado::ole_date(2026, 12, 7));
    // Tab enters at the year and ^ selects the whole text; the clipboard's leading space and
    // trailing newline must not stop the date from being read.
    press_keys(u"\t^");
    QApplication::clipboard()->setText(QStringLiteral(" 2026-12-08\n"));
    QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(picker->date(), QDate(2026, 12, 8));
}

// A whole date typed or pasted is the date, whichever part was selected; a paste that spells no
// whole date is refused whole.
TEST_F(DateField, AWholeDateTypedOrPastedIsTakenWhicheverPartIsSelected)
{
    // When refused is set, it is typed into the day first and must mark the field; a row checks
    // the date only when that date is valid.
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
        {"a paste that is no whole date is refused whole", nullptr, entry::day, "07", nullptr, {2025, 2, 15},
         u"    -  -  ", true},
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
        // Worked: "-/09" entered at the year moves on one part per separator, from year to month
        // to day, so 09 replaces the day and gives the 9th of February. "03-09" entered at the
        // month fills it with 03, which already selects the day, so the dash stays on the day and
        // 09 lands there, giving 9 March.
        ui::set_picker_value(*picker, ado::ole_date(2025, 2, 15));
        before->setFocus();
        // The refusal is made before the part click, so the paste or the keys land over a marked
        // field.
        if (r.refused) {
            click_date_part(picker, 2);
            press_keys(r.refused);
            ASSERT_TRUE(marked());
        }
        // The rows use only year, month and day, so the cast always gives a part index.
        click_date_part(picker, int(r.part));
        if (r.pasted) {
            QApplication::clipboard()->setText(QString::fromLatin1(r.pasted));
            QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
        } else {
            press_keys(r.keys);
        }
        // The row whose whole date the calendar lacks has no date to check; only its text and mark
        // are compared.
        if (r.date.isValid()) {
            EXPECT_EQ(picker->date(), r.date);
        }
        EXPECT_EQ(field->text(), QString::fromUtf16(r.text));
        EXPECT_EQ(marked(), r.marked);
    }
}

enum class way { typed, pasted, committed };

// Characters to the focused widget as keys, each as the key that types it (年 included), as
// pasted with Ctrl+V, or as an input method's commit.
void enter_text(way how, const QString& text)
{
    // The paste and the commit go to the widget focused at the start. Each typed character goes to
    // whatever holds the focus when it is sent, so a key that moves the focus sends the rest of
    // the text on.
    QWidget* to = QApplication::focusWidget();
    // An ASSERT returns only from this function, which must return void for it; the calling test
    // goes on with the failure recorded.
    ASSERT_NE(to, nullptr);
    switch (how) {
    case way::typed:
        for (const QChar c : text) {
            // ASCII characters go as the keys that type them. Others, such as 年 or full-width
            // digits, go as Key_unknown events that carry only the character as text.
            if (c.unicode() < 128)
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
        break;
    case way::pasted:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
        break;
    case way::committed: {
        // One commit event with no preedit delivers the whole text at once, unlike the typed way's
        // one event per character.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(to, &commit);
        break;
    }
    }
}

// Every way a whole date comes, over every part selected and over the whole text, over a date
// and over a text refused before: it is the date written whole (eight digits by place), or a
// refusal that keeps the focus and the date the field had. No date is made of a part of it.
TEST_F(DateField, AWholeDateIsTheDateWrittenOrARefusalWhicheverPartWasSelected)
{
    // Runs every row over a date and over a refused day, with each of four selections: 2 × 38 × 4
    // = 304 cases. The digits are read eight by place: "12072025" gives year 1207, month 20 and
    // day 25, so month 20 refuses it and "1207-20-25" is shown.
    const QDate kept(2025, 2, 15);
    const struct {
        const char* why;
        way how;
        const char16_t* text;
        QDate date;          // invalid: refused
        const char16_t* red; // the refused text shown, where it is the same over every part
    } rows[] = {
        {"eight digits", way::typed, u"20251207", {2025, 12, 7}, nullptr},
        {"with dashes", way::typed, u"2025-12-07", {2025, 12, 7}, nullptr},
        {"with slashes and a day of one digit", way::typed, u"2025/12/7", {2025, 12, 7}, nullptr},
        {"with dots", way::typed, u"2025.12.07", {2025, 12, 7}, nullptr},
        {"年月日", way::typed, u"2025年12月07日", {2025, 12, 7}, nullptr},
        {"年月日 of one digit", way::typed, u"2025年1月7日", {2025, 1, 7}, nullptr},
        {"eight digits that are no date: month 21", way::typed, u"20252107", {}, u"2025-21-07"},
        {"month 41", way::typed, u"20254107", {}, u"2025-41-07"},
        {"a day-first date", way::typed, u"12072025", {}, u"1207-20-25"},
        {"and its month-first twin", way::typed, u"07122025", {}, u"0712-20-25"},
        {"day 32", way::typed, u"20261232", {}, u"2026-12-32"},
        {"month 13", way::typed, u"20251307", {}, u"2025-13-07"},
        {"a day February lacks", way::typed, u"20260230", {}, u"2026-02-30"},
        {"a day-first date with slashes typed", way::typed, u"12/07/2025", {}, u"    -  -  "},
        {"pasted with dashes", way::pasted, u"2025-12-07", {2025, 12, 7}, nullptr},
        {"pasted with slashes", way::pasted, u"2025/12/7", {2025, 12, 7}, nullptr},
        {"pasted with dots", way::pasted, u"2025.12.07", {2025, 12, 7}, nullptr},
        {"pasted as eight digits", way::pasted, u"20251207", {2025, 12, 7}, nullptr},
        {"pasted 年月日", way::pasted, u"2025年12月07日", {2025, 12, 7}, nullptr},
        {"pasted 年月日 of one digit", way::pasted, u"2025年12月7日", {2025, 12, 7}, nullptr},
        {"pasted without 日", way::pasted, u"2025年12月7", {2025, 12, 7}, nullptr},
        {"pasted with the time", way::pasted, u"2025-12-07 10:00:00", {2025, 12, 7}, nullptr},
        {"pasted with a T and the time", way::pasted, u"2025-12-07T10:00", {2025, 12, 7}, nullptr},
        {"pasted with slashes and the time", way::pasted, u"2025/12/7 10:30", {2025, 12, 7}, nullptr},
        {"pasted with a weekday", way::pasted, u"2025年12月7日 星期日", {2025, 12, 7}, nullptr},
        {"pasted with a short weekday", way::pasted, u"2025-12-07 周日", {2025, 12, 7}, nullptr},
        {"pasted in full-width characters", way::pasted, u"２０２５－１２－０７", {2025, 12, 7}, nullptr},
        {"pasted eight digits that are no date", way::pasted, u"20252107", {}, u"2025-21-07"},
        {"pasted day-first", way::pasted, u"12072025", {}, u"1207-20-25"},
        {"pasted 年月日 of a day February lacks", way::pasted, u"2026年2月30日", {}, u"2026-02-30"},
        {"a pasted number of days is refused whole", way::pasted, u"45998", {}, u"    -  -  "},
        {"a pasted day-first date with slashes", way::pasted, u"12/07/2025", {}, u"    -  -  "},
        {"a pasted part", way::pasted, u"07", {}, u"    -  -  "},
        {"a pasted year and month", way::pasted, u"2025-12", {}, u"    -  -  "},
        {"committed 年月日", way::committed, u"2025年12月7日", {2025, 12, 7}, nullptr},
        {"committed eight digits", way::committed, u"20251207", {2025, 12, 7}, nullptr},
        {"committed eight digits that are no date", way::committed, u"20252107", {}, u"2025-21-07"},
        {"a commit that leaves its part", way::committed, u"202512", {}, u"    -  -  "},
    };
    // Index 3 is the whole text, entered by a click on the day followed by ^.
    const char* parts[] = {"the year selected", "the month selected", "the day selected", "the whole text selected"};
    int finished = 0;
    // Counts date_finished for the whole test. The count is reset before each case, so each case
    // expects 1 on a taken date and 0 on a refusal.
    QObject::connect(ui::entry_of(*picker), &ui::date_entry::date_finished, [&] { ++finished; });
    for (const bool over_refused : {false, true}) {
        SCOPED_TRACE(over_refused ? "over a refused text" : "over a date");
        for (const auto& r : rows) {
            SCOPED_TRACE(r.why);
            for (int part = 0; part < 4; ++part) {
                SCOPED_TRACE(parts[part]);
                before->setFocus();
                // Every case starts from kept, which is also the date a refusal must leave.
                ui::set_picker_value(*picker, ado::ole_date(kept.year(), kept.month(), kept.day()));
                if (over_refused) {
                    click_date_part(picker, 2);
                    // A day of 30 in February is refused, which leaves a marked text to be written
                    // over.
                    press_keys(u"30");
                    ASSERT_TRUE(marked());
                }
                click_date_part(picker, part < 3 ? part : 2);
                if (part == 3)
                    press_keys(u"^");
                finished = 0;
                enter_text(r.how, QString::fromUtf16(r.text));
                // Tab is what takes or refuses the text: a taken date leaves for after, and a
                // refused one keeps the focus.
                press_keys(u"\t");
                if (r.date.isValid()) {
                    EXPECT_EQ(QApplication::focusWidget(), after);
                    EXPECT_EQ(picker->date(), r.date);
                    EXPECT_EQ(field->text(), r.date.toString(QStringLiteral("yyyy-MM-dd")));
                    EXPECT_FALSE(marked());
                    EXPECT_EQ(finished, 1);
                } else {
                    EXPECT_EQ(QApplication::focusWidget(), picker);
                    EXPECT_EQ(picker->date(), kept);
                    EXPECT_EQ(field->text(), QString::fromUtf16(r.red));
                    EXPECT_TRUE(marked());
                    EXPECT_EQ(finished, 0);
                }
            }
        }
    }
}

// Digits typed in a row that stay in their part are typed into it; a commit that stays in its
// part too.
TEST_F(DateField, KeysThatStayInTheirPartAreTypedIntoIt)
{
    // Worked: "45998" typed at the year fills it with 4599. The 8 cannot begin a two-digit month,
    // so it closes the month as 08 and gives "4599-08-15", though the same digits pasted are
    // refused whole. "38" typed at the month closes it as 03 and puts 08 in the day.
    const struct {
        const char* why;
        int part;
        way how;
        const char16_t* text;
        const char16_t* shown;
    } rows[] = {
        {"a year", 0, way::typed, u"2030", u"2030-02-15"},
        {"a year and a month go on part to part", 0, way::typed, u"203011", u"2030-11-15"},
        {"and a month digit 8 closes the month", 0, way::typed, u"45998", u"4599-08-15"},
        {"a month digit 2-9 closes the month", 1, way::typed, u"3", u"2025-03-15"},
        {"and the day follows", 1, way::typed, u"38", u"2025-03-08"},
        {"a day", 2, way::typed, u"09", u"2025-02-09"},
        {"a commit of a month", 1, way::committed, u"11", u"2025-11-15"},
        {"a commit of a year", 0, way::committed, u"2030", u"2030-02-15"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        ui::set_picker_value(*picker, ado::ole_date(2025, 2, 15));
        click_date_part(picker, r.part);
        enter_text(r.how, QString::fromUtf16(r.text));
        EXPECT_EQ(field->text(), QString::fromUtf16(r.shown));
        // The expected date is parsed from the shown text, so the value and the text must agree.
        EXPECT_EQ(picker->date(), QDate::fromString(QString::fromUtf16(r.shown), QStringLiteral("yyyy-MM-dd")));
        EXPECT_FALSE(marked());
    }
}

// The edit's context menu pastes as Ctrl+V does: Qt's own paste would make 2026-02-30 the 28th.
TEST_F(DateField, TheContextMenuPastesAsCtrlVDoes)
{
    // The first row's text is kept and shown while the date stays unchanged, the bare number is
    // refused whole, and the third row is taken.
    const struct {
        const char16_t* pasted;
        const char16_t* shown;
        QDate date;
    } rows[] = {
        {u"2026-02-30", u"2026-02-30", {2024, 3, 15}},
        {u"45998", u"    -  -  ", {2024, 3, 15}},
        {u"2025年12月7日", u"2025-12-07", {2025, 12, 7}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.pasted).toStdString());
        ui::set_picker_value(*picker, ado::ole_date(2024, 3, 15));
        click_date_part(picker, 2);
        QApplication::clipboard()->setText(QString::fromUtf16(r.pasted));
        bool pasted = false;
        // The lambda must run while the menu is open: the ASSERT_TRUE after sendEvent requires it
        // to have triggered Paste and closed the menu before sendEvent returns. An ASSERT inside
        // it returns only from the lambda.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text().contains(QStringLiteral("Paste"))) {
                    action->trigger();
                    pasted = true;
                }
            }
            menu->close();
        });
        // A keyboard-reason context menu at (4, 4) in the picker, with the same point mapped to
        // global coordinates.
        QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, QPoint(4, 4), picker->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(picker, &menu_key);
        ASSERT_TRUE(pasted);
        EXPECT_EQ(field->text(), QString::fromUtf16(r.shown));
        EXPECT_EQ(picker->date(), r.date);
    }
}

// Tab and Shift+Tab pass a date field in one key, whatever was typed into it.
TEST_F(DateField, OneTabPassesTheField)
{
    // Tab from before enters the field and a second Tab leaves it, so the field takes one key, not
    // one per part; Backtab does the same backwards.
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
    // 05 fills the month and selects the day, yet the Tab still leaves to after, with month 5
    // taken.
    press_keys(u"05\t");
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(picker->date(), QDate(2026, 5, 15));
}

// Keys typed while the calendar is open never make a date; Escape closes it on the date kept.
TEST_F(DateField, TheCalendarTakesNoTypedDateAndEscapeKeepsTheDateItOpenedOn)
{
    ui::set_picker_value(*picker, ado::ole_date(2026, 12, 15));
    // A click 4 pixels from the right edge, halfway down, is where these tests open the calendar.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    QWidget* calendar = QApplication::activePopupWidget();
    ASSERT_NE(calendar, nullptr);
    // Digits sent to the open calendar must make no date, whatever its own keyboard handling does
    // with them.
    for (const char c : {'0', '7'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::qWait(1000); // within the time its keyboard editor waited for more digits
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(picker->date(), QDate(2026, 12, 15));
    EXPECT_EQ(field->text(), QStringLiteral("2026-12-15"));

    // Days gone to by the arrow keys are left on Escape too.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    // Reopening must show the same popup widget as before.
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
    // Keys go to the calendar's window handle, as the window system sends them. Down moves a week,
    // from the 15th to the 22nd, Left moves one day to the 21st, and Return picks it.
    for (const bool switched_off_first : {false, true}) {
        SCOPED_TRACE(switched_off_first ? "switched off and on" : "always on");
        ui::set_picker_value(*picker, ado::ole_date(2026, 12, 15));
        // Disabling and re-enabling the field first must not send the keys anywhere but the
        // calendar.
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
