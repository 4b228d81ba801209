#pragma once

class QDateTimeEdit;

namespace ui {

// Makes a picker take keys and clicks as a desktop date field does (the rules are
// date_typing.h): a click selects the part under it, Tab into the field its first part; typed
// digits replace the selected part and go on to the next when it is full; a whole date typed
// over the selected text is taken; the picker takes each date the text gives as soon as it is
// complete, and ends the part being typed when the field is left, Enter pressed or the date
// stepped. A text that gives no date (2026-02-30, a year or part left blank, a day outside the
// picker's range) is never taken: the picker keeps its date, beeps, and shows the text in red
// with a tool tip until it is mended, another date is picked or set, or the exchange refuses it
// (finish_typed_date); Enter and the arrow keys refuse to go on from it.
void take_typed_dates(QDateTimeEdit& picker);

// Ends the part being typed, as leaving the field does; false while the picker shows a typed
// text that it cannot take.
bool finish_typed_date(QDateTimeEdit& picker);

// Drops what was typed: the picker shows its own date again.
void drop_typed_date(QDateTimeEdit& picker);

} // namespace ui
