/*
 * Compares dates by calendar day, cuts print-ordered lines into numbered pages carrying page, day
 * and running sums in fen, and reorders lines into the result lists' date order. A page closes
 * when it is full, at a day change when day_breaks is set, or at the end, and the last page is
 * flagged.
 */
#include "reports/movement_ledgers/line_paging.h"

#include "data/lists/movement_list.h"
#include "data/money.h"

bool same_calendar_day(const ado::ole_date& a, const ado::ole_date& b)
{
    // Differing statuses never match, two nulls always match, and two invalid dates never match.
    if (a.status() != b.status())
        return false;
    if (a.status() == ado::ole_date::null)
        return true;
    if (!a.is_valid())
        return false;
    return a.date_only() == b.date_only();
}

std::vector<ledger_page> page_lines(const std::vector<movement_line>& lines, int per_page,
                                    bool day_breaks)
{
    std::vector<ledger_page> pages;
    if (per_page < 1)
        return pages;
    ledger_page open;
    qint64 day = 0;
    qint64 running = 0;
    auto close = [&] {
        open.number = int(pages.size()) + 1;
        open.day_fen = day;
        open.running_fen = running;
        pages.push_back(std::move(open));
        open = ledger_page{};
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const movement_line& l = lines[i];
        if (day_breaks && i > 0 && !same_calendar_day(l.date, lines[i - 1].date)) {
            if (!open.lines.empty())
                close();
            // The day sum restarts only here: with 24 per page, 30 lines of one day give page 2 a
            // day_fen of all 30 lines.
            day = 0;
        }
        open.lines.push_back(l);
        open.page_fen = fen_sum(open.page_fen, l.amount_fen);
        day = fen_sum(day, l.amount_fen);
        running = fen_sum(running, l.amount_fen);
        if (int(open.lines.size()) == per_page)
            close();
    }
    if (!open.lines.empty())
        close();
    if (!pages.empty())
        pages.back().last = true;
    return pages;
}

std::vector<movement_line> by_date(std::vector<movement_line> lines)
{
    // The result lists' own date order, so a form orders its rows exactly as a list would.
    movement_list<movement_line, &movement_line::id, &movement_line::date> list;
    for (const movement_line& l : lines)
        list.insert(l);
    return {list.by_date().begin(), list.by_date().end()};
}
