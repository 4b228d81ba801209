#pragma once

#include <QObject>

class QDateTimeEdit;

namespace ui {

// Makes a picker take keys and clicks as a desktop date field does (the rules are
// date_typing.h): a click selects the part under it, Tab into the field its first part; typed
// digits replace the selected part and go on to the next when it is full, the arrow keys and a
// typed separator go from part to part; a whole date typed or
// pasted is taken whole, whichever part is selected, and a paste that is no whole date is
// refused whole (date_typing.h); the picker takes each date the text gives
// as soon as it is complete, and ends the part being typed when the field is left, Enter
// pressed or the date stepped. A text that gives no date (2026-02-30, a year or part left blank, a day outside the
// picker's range) is never taken: the picker keeps its date, beeps, and shows the text in red
// with a tool tip until it is mended, another date is picked or set, or the exchange refuses it
// (finish_typed_date); Enter and the arrow keys refuse to go on from it, and Tab, Shift+Tab or a
// click elsewhere leave the focus in it (a field switched off or hidden takes back its date).
void take_typed_dates(QDateTimeEdit& picker);

// When the user has finished a date. The picker takes each date its text gives while the user
// types (after "2025" typed over the year of 2024-12-15 it holds 2025-12-15); a screen that acts
// on a date (loads a day) waits for date_finished instead: a date picked in the calendar, a
// whole date typed or pasted, or the field left or Enter pressed on a date the field took. A
// date the program sets while the user is not in the field is finished at once. It comes once
// for each date that differs from the last one finished, never while the field shows a text it
// refused.
class date_entry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void date_finished();
};

// The entry of a picker made by take_typed_dates, or nullptr.
date_entry* entry_of(const QDateTimeEdit& picker);

// Ends the part being typed, as leaving the field does; false while the picker shows a typed
// text that it cannot take.
bool finish_typed_date(QDateTimeEdit& picker);

// Drops what was typed: the picker shows its own date again.
void drop_typed_date(QDateTimeEdit& picker);

// Selects the whole text of a picker being given the focus back after a refusal, so that a
// date typed anew replaces it whole; when the focus is still to come, as it comes.
void select_whole_date(QDateTimeEdit& picker);

} // namespace ui
