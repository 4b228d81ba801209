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

} // namespace moment
