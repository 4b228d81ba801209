#pragma once

#include "platform/ado/ole_date.h"

#include <QString>

// What a ledger computation is asked for. The record period runs from first_day to last_day,
// the opening period from balance_day to the day before first_day, and the stock-in window from
// balance_day to last_day, all in whole days.
struct ledger_inputs {
    QString xiangmu;          // the project, matched exactly
    ado::ole_date first_day;
    ado::ole_date last_day;
    ado::ole_date balance_day;
    QString material;         // empty: every material that moved; else exactly this name
    int jiesuanri = 31;       // settlement day of the monthly ledger
};

// result_ok, or the message that refuses the inputs: no project, the first day after the last,
// the balance day after the first. Days are compared without their time.
QString check_ledger_inputs(const ledger_inputs& in);
