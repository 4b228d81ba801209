/*
 * Checks how dates pasted or typed into a date field are read into year, month and day parts. Each
 * table row gives an input and the text expected from shown(), which joins the parts with dashes
 * and marks a reading that is not yet whole. An empty expectation means no reading at all. For
 * typed keys the test also checks which part the next digit goes into.
 */
#include "platform/ui/date_reading.h"

#include <gtest/gtest.h>

namespace {

// What a reading shows in the field's date parts, "" when there is none.
QString shown(const std::optional<ui::date_reading>& r)
{
    // No reading gives the empty string, the same value the tables use for "none", so a rejected
    // input and an empty expectation compare equal.
    if (!r)
        return {};
    // The typed-keys table shows each part padded with blanks to four, two and two places, so
    // "202" gives "202 -  -   …". The trailing " …" appears only while whole is false.
    return r->year_text() + u'-' + r->month_text() + u'-' + r->day_text() + (r->whole ? QString() : QStringLiteral(" …"));
}

// Every pasted row expects either a full date or nothing, never a " …" reading. Eight digits are
// always cut 4, 2 and 2 with no range check, so 20252107 gives month 21 and 12072025 gives year
// 1207. A time or weekday may follow the date, but any other words make the paste none.
TEST(DateReading, APasteIsOneDateWholeOrNone)
{
    const struct {
        const char* why;
        const char16_t* pasted;
        const char16_t* shown; // "" for none
    } rows[] = {
        {"dashes", u"2025-12-07", u"2025-12-07"},
        {"slashes and parts of one digit", u"2025/1/7", u"2025-01-07"},
        {"dots", u"2025.12.07", u"2025-12-07"},
        {"blanks at the ends", u" 2025-12-07\n", u"2025-12-07"},
        {"eight digits are year, month and day by place", u"20251207", u"2025-12-07"},
        {"never another split: month 21", u"20252107", u"2025-21-07"},
        {"nor a day-month-year", u"12072025", u"1207-20-25"},
        {"a day 32 is read as written", u"20261232", u"2026-12-32"},
        {"年月日", u"2025年12月07日", u"2025-12-07"},
        {"年月 without 日", u"2025年12月7", u"2025-12-07"},
        {"with the time of day", u"2021-08-05 10:00:00", u"2021-08-05"},
        {"with a T and the time", u"2021-08-05T10:00", u"2021-08-05"},
        {"with seconds' fractions", u"2021-08-05 10:00:00.250", u"2021-08-05"},
        {"with a weekday", u"2025年12月7日 星期日", u"2025-12-07"},
        {"a weekday right after 日", u"2025年12月7日星期日", u"2025-12-07"},
        {"a short weekday in brackets", u"2025-12-07（周日）", u"2025-12-07"},
        {"a weekday in English and the time", u"2025/12/7 Sun 10:30", u"2025-12-07"},
        {"eight digits and the time", u"20251207 08:30", u"2025-12-07"},
        {"a number of days is no date", u"45998", u""},
        {"a day-first date is none", u"12/07/2025", u""},
        {"a year of two digits is none", u"25-12-07", u""},
        {"a part alone is none", u"07", u""},
        {"a year and month are none", u"2025-12", u""},
        {"nine digits are none", u"202512071", u""},
        {"a month of three digits is none", u"2025-123-07", u""},
        {"年 goes with 月", u"2025年12-07", u""},
        {"separators of two kinds are none", u"2025-12/07", u""},
        {"a dot after a slash is none", u"2025/12.07", u""},
        {"other words after it", u"2025-12-07 morning", u""},
        {"nothing", u"", u""},
    };
    for (const auto& r : rows) {
        // SCOPED_TRACE tags a failure with the row's reason, since the loop alone would not tell
        // the rows apart.
        SCOPED_TRACE(r.why);
        EXPECT_EQ(shown(ui::read_pasted_date(QString::fromUtf16(r.pasted))), QString::fromUtf16(r.shown));
    }
}

// Keys in a row while they can still be a whole date: a day of one digit 1-3 awaits another.
TEST(DateReading, KeysInARowAreReadAsFarAsTheyGo)
{
    // part is 0 for the year, 1 for the month and 2 for the day. After "2025" the next digit goes
    // to the month, and after "202521" it goes to the day.
    const struct {
        const char* why;
        const char16_t* keys;
        const char16_t* shown; // "" when they can be no whole date; " …" when not yet whole
        int part;              // where the next digit goes
    } rows[] = {
        {"a year begun", u"202", u"202 -  -   …", 0},
        {"a year", u"2025", u"2025-  -   …", 1},
        {"a month digit 2 waits for the second", u"20252", u"2025-2 -   …", 1},
        {"month 21 by place", u"202521", u"2025-21-   …", 2},
        {"eight digits are whole", u"20252107", u"2025-21-07", 2},
        {"a separator ends a month of one digit", u"2025-1-", u"2025-01-   …", 2},
        {"a day 1 awaits its second digit", u"2025-1-1", u"2025-01-1  …", 2},
        {"a day 4 is whole", u"2025-1-4", u"2025-01-04", 2},
        {"a day 1 ended by 日", u"2025年1月1日", u"2025-01-01", 2},
        {"a time of day may follow", u"2025-12-07 10:", u"2025-12-07", 2},
        {"a weekday may follow", u"2025年12月7日 星", u"2025-12-07", 2},
        {"a ninth digit is none", u"202512071", u"", 0},
        {"a separator after two digits is none", u"12/", u"", 0},
        {"a letter is none", u"2025x", u"", 0},
        {"a separator of another kind is none", u"2025-12/", u"", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        const std::optional<ui::date_reading> read = ui::read_typed_date(QString::fromUtf16(r.keys));
        EXPECT_EQ(shown(read), QString::fromUtf16(r.shown));
        // part() is compared only when there is a reading; rows that expect none carry an unused
        // 0.
        if (read) {
            EXPECT_EQ(read->part(), r.part);
        }
    }
}

} // namespace
