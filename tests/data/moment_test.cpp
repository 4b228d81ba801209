#include "data/moment.h"

#include <gtest/gtest.h>

namespace {

using ado::ole_date;

constexpr double second = 1.0 / 86400;
constexpr double ten = 45356 + 10.0 / 24; // 2024-03-05 10:00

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
        if (c.a_earlier) {
            EXPECT_FALSE(moment::earlier(c.b, c.a)) << c.why;
        }
    }
}

} // namespace
