/*
 * Date helpers for account queries: cutting a date to its day, the order checks on the dates, and
 * placing a day against the balance, first and last days.
 */
#include "reports/accounts/model/account_query.h"

#include <cmath>

ado::ole_date cut_to_day(const ado::ole_date& date)
{
    ado::ole_date::parts p;
    if (!date.get_parts(p))
        return ado::ole_date::invalid_date();
    return ado::ole_date(p.year, p.month, p.day);
}

QString check_account_dates(const ado::ole_date& first_day, const ado::ole_date& last_day,
                            const ado::ole_date& balance_day)
{
    // The checks run in this order, so dates that break both rules show only the first message.
    if (first_day > last_day)
        return QStringLiteral("记录开始日期必须小于等于结束日期!");
    if (balance_day > first_day)
        return QStringLiteral("余额统计日期必须小于等于记录开始日期!");
    return {};
}

int day_of(const ado::ole_date& date)
{
    // Negative day numbers carry a positive time fraction, so truncation finds their day.
    return int(std::trunc(date.day_number()));
}

period_part part_of(const ado::ole_date& when, const account_query& query)
{
    // With day numbers balance 1, first 10 and last 20, day 0 is before, day 5 is opening, days 10
    // and 20 are record, and day 21 is after.
    const int d = day_of(when);
    if (d < day_of(query.balance_day))
        return period_part::before;
    if (d < day_of(query.first_day))
        return period_part::opening;
    if (d <= day_of(query.last_day))
        return period_part::record;
    return period_part::after;
}
