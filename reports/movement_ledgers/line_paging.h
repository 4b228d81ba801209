#pragma once

#include "reports/movement_ledgers/movement_line.h"

#include <vector>

// One page of a paged report (a ledger page, a list page, one triplicate form): its lines and
// the sums its footer prints, all in whole fen.
struct ledger_page {
    std::vector<movement_line> lines;
    int number = 0;         // 1-based
    qint64 page_fen = 0;    // the lines of this page
    qint64 day_fen = 0;     // the current calendar day so far (day-paged reports)
    qint64 running_fen = 0; // every line up to and including this page
    bool last = false;
};

// Two dates are on one calendar day when both are valid and fall on the same date, or both
// are null. Invalid dates are never on one day.
bool same_calendar_day(const ado::ole_date& a, const ado::ole_date& b);

// Cuts lines (already in print order) into pages of at most per_page lines. With day_breaks a
// change of calendar day closes a page that holds lines and restarts the day sum; a full page
// never restarts it. No lines give no pages.
std::vector<ledger_page> page_lines(const std::vector<movement_line>& lines, int per_page,
                                    bool day_breaks);

// Lines in the order a result list gives by date: ascending valid dates, equal dates in the
// order given.
std::vector<movement_line> by_date(std::vector<movement_line> lines);
