#include "data/moment.h"

#include <cmath>

namespace {

constexpr double half_second = 5.787037037037037e-6;

double continuous(double d)
{
    if (d >= 0)
        return d;
    const double whole = std::trunc(d);
    return whole - (d - whole);
}

// The day number of a point on the continuous scale: before day 0 the time of day counts on
// from the start of its day.
double from_continuous(double c)
{
    if (c >= 0)
        return c;
    const double whole = std::floor(c);
    return whole - (c - whole);
}

} // namespace

namespace moment {

bool same(const ado::ole_date& a, const ado::ole_date& b)
{
    if (a.status() != b.status())
        return false;
    if (a.status() == ado::ole_date::null)
        return true;
    if (!a.is_valid())
        return false;
    return std::fabs(continuous(a.day_number()) - continuous(b.day_number())) < half_second;
}

bool earlier(const ado::ole_date& a, const ado::ole_date& b)
{
    return a.is_valid() && b.is_valid() && continuous(a.day_number()) < continuous(b.day_number());
}

ado::ole_date days_later(const ado::ole_date& d, int days)
{
    if (!d.is_valid())
        return ado::ole_date::invalid_date();
    const ado::ole_date later(from_continuous(continuous(d.day_number()) + days));
    ado::ole_date::parts parts;
    return later.get_parts(parts) ? later : ado::ole_date::invalid_date();
}

} // namespace moment
