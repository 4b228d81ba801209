// The drop-down calendar of a date field, worked by keys and clicks as a user works it: it picks
// a day by Enter or a click on a day, and every other way of closing it is Escape.
#include "platform/ui/date_field.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/dialog_builder.h"

#include "support/calendar_clicks.h"
#include "support/date_keys.h"

#include <QDateEdit>
#include <QDialog>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::control_kind;

// Each row starts again from the 15th, opens the calendar and moves two days right before its
// close. A close that keeps the date leaves the 15th, Enter takes the 17th (15 + 2), and a click
// on day 21 takes the 21st whatever day the arrows reached.
TEST(DateCalendar, PicksOnlyByEnterOrAClickOnADayAndAnyOtherCloseIsEscape)
{
    ui::dialog_template t;
    t.cx = 220;
    t.cy = 60;
    t.controls = {
        {1000, control_kind::edit, {}, 5, 5, 60, 12},
        {1012, control_kind::date_time_picker, {}, 75, 5, 68, 12},
        {1001, control_kind::edit, {}, 150, 5, 60, 12},
    };
    const auto dialog = ui::build_dialog(t);
    ASSERT_NO_FATAL_FAILURE(show_active(*dialog));
    auto* picker = ui::find_control<QDateEdit>(dialog.get(), 1012);
    auto* after = ui::find_control<QLineEdit>(dialog.get(), 1001);
    ASSERT_TRUE(picker && after);
    // The spy counts date_finished emissions; clearing it for each row makes every count that
    // row's alone.
    QSignalSpy finished(ui::entry_of(*picker), &ui::date_entry::date_finished);

    const struct {
        const char* why;
        std::function<void(QWidget& popup)> close;
        QDate date;
        bool picked;
    } rows[] = {
        {"Escape", [](QWidget& popup) { calendar_keys(popup, {Qt::Key_Escape}); }, {2026, 12, 15}, false},
        {"a click on the next field", [&](QWidget& popup) { click_outside(popup, *after); }, {2026, 12, 15},
         false},
        {"a click on a blank of the window, left of the calendar",
         [&](QWidget& popup) { click_outside(popup, *dialog, QPoint(3, dialog->height() - 3)); }, {2026, 12, 15},
         false},
        {"a click on its own button",
         [&](QWidget& popup) { click_outside(popup, *picker, QPoint(picker->width() - 4, picker->height() / 2)); },
         {2026, 12, 15}, false},
        {"Enter picks the day gone to", [](QWidget& popup) { calendar_keys(popup, {Qt::Key_Return}); },
         {2026, 12, 17}, true},
        {"a click on a day picks it", [](QWidget& popup) { click_day(popup, 21); }, {2026, 12, 21}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        ui::set_picker_value(*picker, ado::ole_date(2026, 12, 15));
        finished.clear();
        // open_calendar gives the popup it opened, or null, which ends the test through the
        // assertion.
        QWidget* popup = open_calendar(picker);
        ASSERT_NE(popup, nullptr);
        // The arrow keys only move within the calendar: the count staying 0 here shows that moving
        // to a day does not finish a date.
        calendar_keys(*popup, {Qt::Key_Right, Qt::Key_Right});
        EXPECT_EQ(finished.count(), 0) << "a day gone through is no date finished";
        r.close(*popup);
        // Every close, picked or not, must leave no popup open.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(picker->date(), r.date);
        // The shown text must spell the same date as the value, in yyyy-MM-dd, so neither can run
        // ahead of the other.
        EXPECT_EQ(shown_text(picker), r.date.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(finished.count(), r.picked ? 1 : 0);
        // Nor is a day not picked finished when the field is left.
        after->setFocus();
        EXPECT_EQ(finished.count(), r.picked ? 1 : 0);
    }
}

} // namespace
