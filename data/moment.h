#pragma once

#include "platform/ado/ole_date.h"

// The date type's own comparisons, which the sorted inserts of the report rows rely on.
namespace moment {

// Equal: both valid and less than half a second apart, or both null; never when the statuses
// differ.
bool same(const ado::ole_date& a, const ado::ole_date& b);

// Earlier: both valid and a's day value smaller, negative day values read on a continuous
// scale (-1.25, 06:00 on the day before day 0, comes after -1.0).
bool earlier(const ado::ole_date& a, const ado::ole_date& b);

// The same time of day `days` days later (earlier when negative), counted on the continuous
// scale, so a time before day 0 stays the time it was. Not valid when `d` is not, or when the
// day falls outside the years a date holds (100 to 9999).
ado::ole_date days_later(const ado::ole_date& d, int days);

} // namespace moment
