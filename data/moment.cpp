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

} // namespace moment
