#pragma once

#include "platform/ado/ole_date.h"

class QDateTimeEdit;
class QWidget;

namespace ui {

// The one place pickers are made: "yyyy-MM-dd" with a drop-down calendar, or
// "yyyy-MM-dd HH:mm:ss"; holding the moment it was made; taking every day a date may hold
// (years 100 to 9999) and typing as a desktop date field does (date_field.h). Tab and Shift+Tab
// leave the field in one key (its parts are reached by the arrow keys and separators), and the
// calendar takes no typed keys: it is worked by the mouse and the arrow keys, picks a day by
// Enter or a click on a day, and closed any other way leaves the date the field had
// (date_calendar.h).
QDateTimeEdit* make_date_picker(QWidget& host, bool show_time);

// A date picker holds a whole date and time, as the platform's picker does, even when it
// shows only the date: the time of day that was last set stays with the control and comes
// back with the date the user picked. A value read back from a picker whose date nobody changed
// since it was set is the value set, exactly. A new picker holds the moment it was created.
void set_picker_value(QDateTimeEdit& picker, const ado::ole_date& value);
ado::ole_date picker_value(const QDateTimeEdit& picker);

// Draws the picker's drop-down button narrower than the style's, so that a picker too narrow
// for its date in a readable size gives the date the room the button and frame leave. With
// `narrow` false it gets the style's own button again (a form laid out in another size fits its
// pickers anew).
void narrow_drop_down(QDateTimeEdit& picker, bool narrow = true);

} // namespace ui
