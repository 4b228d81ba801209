#pragma once

#include "data/query/report_refusals.h"
#include "platform/ado/ole_date.h"

#include <QString>

// The inputs of the account reports that count from a balance day (stocktaking and the
// reports built like it), as the view hands them over; the dates are calendar days.
struct account_query {
    QString xiangmu;     // the project, matched exactly
    QString type_filter; // empty: every category; else matched anywhere in the category column
    QString shipin_name; // empty: every material; else exactly this material
    ado::ole_date first_day;
    ado::ole_date last_day;
    ado::ole_date balance_day; // the first day counted into the opening stock
};

// The date cut to its calendar day (00:00:00); a date that cannot be broken down becomes
// invalid.
ado::ole_date cut_to_day(const ado::ole_date& date);

// The checks every account computation runs on its (cut) dates: the empty text when they pass,
// else the message to show.
QString check_account_dates(const ado::ole_date& first_day, const ado::ole_date& last_day,
                            const ado::ole_date& balance_day);

// The calendar day of a date as a whole day number (dates are compared by whole days).
int day_of(const ado::ole_date& date);

// Where a movement's calendar day falls: before the balance day, in the opening period (balance
// day to the day before the first day), in the record period (first to last day), or after it.
enum class period_part { before, opening, record, after };
period_part part_of(const ado::ole_date& when, const account_query& query);
