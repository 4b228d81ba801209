#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace ui {

// A date written whole, as it is copied or typed: "2025-12-07" (or with '/' or '.', the same
// one twice; a month and a day of one digit too), "20251207" (always year, month and day by place: "20252107" is month
// 21, never another split) or "2025年12月7日" (日 or not), any of them followed by a time of day
// or a weekday ("2025-12-07 10:00:00", "2021-08-05T10:00", "2025年12月7日 星期日"). The reading
// keeps the digits as written; whether they make a calendar day is the field's to say.
struct date_reading {
    QString year;  // up to 4 digits
    QString month; // up to 2
    QString day;   // up to 2
    // A month or day of one digit that something followed (a separator, 月, 日, a time).
    bool month_ended = false;
    bool day_ended = false;
    // Year, month and day all written: nothing typed after could change them.
    bool whole = false;

    // The part the next digit goes to: 0 year, 1 month, 2 day.
    int part() const;
    // The parts as a date field shows them: "yyyy", "MM", "dd", a part still being written
    // as its digits followed by blanks, a part ended by what followed with a leading zero.
    QString year_text() const;
    QString month_text() const;
    QString day_text() const;
};

// The date a pasted text spells whole (blanks at its ends aside), or nothing.
std::optional<date_reading> read_pasted_date(QStringView text);

// Keys typed in a row read as a date typed whole, while they can still be one: what they spell
// so far. A day of one digit 1-3 awaits its second digit; 4-9 is the day.
std::optional<date_reading> read_typed_date(QStringView keys);

} // namespace ui
