/*
 * Keeps stocktaking rows ordered by moment, then ruku_id, leixing and chuku_id, inserting each new
 * row at its place. A row is read by index, and an out-of-range index gives an empty row. Moments
 * are compared on a continuous day scale and count as equal within half a second.
 */
#include "reports/accounts/statements/chaoshi_pandian_records.h"

#include <cmath>

namespace {

// Half a second as a fraction of a day (0.5 / 86400).
constexpr double half_second = 5.787037037037037e-6;

// Day numbers before 1899-12-30 count the day backwards but the time forwards; on a continuous
// scale they order like the moments they stand for.
double continuous(double day_number)
{
    if (day_number >= 0)
        return day_number;
    const double whole = std::ceil(day_number);
    // Example: -1.25 (day -1, six hours in) gives whole -1, and the result is -1 - (-0.25) =
    // -0.75.
    return whole - (day_number - whole);
}

bool same_moment(const ado::ole_date& a, const ado::ole_date& b)
{
    if (a.status() != b.status())
        return false;
    // Two invalid dates are the same moment only when both are null; other invalid statuses never
    // match.
    if (!a.is_valid())
        return a.status() == ado::ole_date::null;
    return std::fabs(continuous(a.day_number()) - continuous(b.day_number())) < half_second;
}

bool earlier(const ado::ole_date& a, const ado::ole_date& b)
{
    return a.is_valid() && b.is_valid() && !same_moment(a, b)
           && continuous(a.day_number()) < continuous(b.day_number());
}

} // namespace

void insert_chaoshi_pandian_data(const jgchaoshi_pandian_data& row,
                                 std::vector<jgchaoshi_pandian_data>& rows)
{
    std::size_t i = 0;
    const std::size_t n = rows.size();
    // Moves past rows whose moment is neither equal to nor later than the new row's; an invalid
    // date is never later, so such rows are passed.
    while (i < n && !(same_moment(rows[i].riqi, row.riqi) || earlier(row.riqi, rows[i].riqi)))
        ++i;
    auto same_day = [&](std::size_t k) { return same_moment(rows[k].riqi, row.riqi); };
    while (i < n && same_day(i) && rows[i].ruku_id < row.ruku_id)
        ++i;
    // Ties on moment and ruku_id are broken by leixing, then chuku_id; a new row equal on all four
    // keys goes before its equals.
    if (i < n && same_day(i) && rows[i].ruku_id == row.ruku_id) {
        while (i < n && same_day(i) && rows[i].ruku_id == row.ruku_id
               && rows[i].leixing < row.leixing)
            ++i;
        if (i < n && same_day(i) && rows[i].ruku_id == row.ruku_id
            && rows[i].leixing == row.leixing) {
            while (i < n && same_day(i) && rows[i].ruku_id == row.ruku_id
                   && rows[i].leixing == row.leixing && rows[i].chuku_id < row.chuku_id)
                ++i;
        }
    }
    rows.insert(rows.begin() + std::ptrdiff_t(i), row);
}

jgchaoshi_pandian_data get_chaoshi_pandian_data_at(int index,
                                                   const std::vector<jgchaoshi_pandian_data>& rows)
{
    if (index < 0 || std::size_t(index) >= rows.size())
        return {};
    return rows[std::size_t(index)];
}
