/*
 * Tests moment::same, moment::earlier and moment::days_later on ole_date values, which count days.
 * A table of pairs gives the expected sameness in both orders and whether the first is earlier. A
 * second table adds days to a date and expects either the resulting date, with its time of day
 * kept, or an invalid date. Times are compared through moment::same, never as raw numbers.
 */
#include "data/moment.h"

#include <gtest/gtest.h>

namespace {

using ado::ole_date;

// One second as a fraction of a day, the unit ole_date counts in.
constexpr double second = 1.0 / 86400;
constexpr double ten = 45356 + 10.0 / 24; // 2024-03-05 10:00

// same is expected in both argument orders; a_earlier holds for earlier(a, b) only.
struct moment_case {
    const char* why;
    ole_date a;
    ole_date b;
    bool same;
    bool a_earlier;
};

// The one comparison the account records, the ledgers' row order and the report headings use.
const moment_case cases[] = {
    {"0.4 s apart is one moment, though still the smaller value (callers ask same first)",
     ole_date(ten + 0.2 * second), ole_date(ten + 0.6 * second), true, true},
    {"0.6 s apart is not", ole_date(ten), ole_date(ten + 0.6 * second), false, true},
    {"two null dates are one moment", ole_date::null_date(), ole_date::null_date(), true, false},
    {"two dates that are not valid are not", ole_date::invalid_date(), ole_date::invalid_date(),
     false, false},
    {"null beside a valid date: neither same nor earlier", ole_date::null_date(), ole_date(ten),
     false, false},
    {"before day 0 the time counts on from the day: 06:00 (-1.25) before 18:00 (-1.75)",
     ole_date(-1.25), ole_date(-1.75), false, true},
    {"-1.0 and -0.9999999 are close as numbers but a day apart", ole_date(-1.0),
     ole_date(-0.9999999), false, true},
};

TEST(Moment, ComparesOnTheContinuousTimeScale)
{
    for (const moment_case& c : cases) {
        EXPECT_EQ(moment::same(c.a, c.b), c.same) << c.why;
        EXPECT_EQ(moment::same(c.b, c.a), c.same) << c.why;
        EXPECT_EQ(moment::earlier(c.a, c.b), c.a_earlier) << c.why;
        // The reverse order is checked only where a is earlier. The other rows make no claim about
        // b before a.
        if (c.a_earlier) {
            EXPECT_FALSE(moment::earlier(c.b, c.a)) << c.why;
        }
    }
}

// A material's expiry: its production date and time, so many days on.
TEST(Moment, DaysLaterKeepTheTimeOfDayAndTheYearsADateHolds)
{
    const struct {
        const char* why;
        ole_date from;
        int days;
        // An invalid want means days_later must answer with an invalid date.
        ole_date want; // invalid: no such day
    } cases[] = {
        {"1 March 10:00 plus 7 days", ole_date(2024, 3, 1, 10, 0, 0), 7, ole_date(2024, 3, 8, 10, 0, 0)},
        {"across day 0, 06:00 stays 06:00", ole_date(1899, 12, 29, 6, 0, 0), 7, ole_date(1900, 1, 5, 6, 0, 0)},
        {"back across day 0", ole_date(1900, 1, 5, 18, 0, 0), -7, ole_date(1899, 12, 29, 18, 0, 0)},
        {"long before day 0", ole_date(1800, 1, 1, 22, 12, 0), 31, ole_date(1800, 2, 1, 22, 12, 0)},
        {"the last day a date holds", ole_date(9999, 12, 30, 23, 59, 59), 1, ole_date(9999, 12, 31, 23, 59, 59)},
        {"past it", ole_date(9999, 12, 31), 1, ole_date::invalid_date()},
        {"99999999 days", ole_date(2024, 3, 1), 99999999, ole_date::invalid_date()},
        {"before the year 100", ole_date(100, 1, 1), -1, ole_date::invalid_date()},
        {"from a null date", ole_date::null_date(), 1, ole_date::invalid_date()},
    };
    for (const auto& c : cases) {
        const ole_date got = moment::days_later(c.from, c.days);
        // Validity must agree. The time of day is compared only when a date is expected, printing
        // what came back on a mismatch.
        EXPECT_EQ(got.is_valid(), c.want.is_valid()) << c.why;
        if (c.want.is_valid()) {
            EXPECT_TRUE(moment::same(got, c.want)) << c.why << ": " << got.iso_text().toStdString();
        }
    }
}

} // namespace
