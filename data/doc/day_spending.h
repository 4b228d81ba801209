#pragma once

#include "data/doc/operation.h"
#include "data/doc/project_day.h"
#include "data/records/jgshipin_chuku.h"

#include <QString>

#include <map>

// The stored day records of the daily ledger hold the spending that its last 统计 counted in
// its save's own transaction (count_day, project_day.h).
// Every change that alters stock-outs (an add, a delete of one, a lot's or a purchase's, and a
// change of a stock-out's quantity, price, date or project, or of its purchase down the chain)
// moves those records by what it makes of their days' spending, valued as the ledger values it
// (at the purchase price, the stock-out that empties its lot taking the lot's tail, so a lot
// that gains or loses a stock-out may value its last one anew). A stored remainder that was the
// due amount less the spending moves with it; any other stays. One rule: the lots' stock-outs
// valued before the change and after it, each day taking the difference. A stock-out's day and
// the day's row are those of project_day.h, the one definition 统计 counts by too.
// A stock-out as the shift reads it, with its project as stored: the two make its day.
struct stock_out_with_project {
    jgshipin_chuku c;
    stored_text project;
};

class day_spending_shift {
public:
    enum class kind { change, deletion };

    // Inside the change's transaction, before it writes: reads the stock-outs that `where`
    // selects from shipin_chuku with `value` bound. They must be whole lots ("ruku_id=?",
    // "caigou_id=?"), since a lot's last stock-out is valued by the others.
    day_spending_shift(operation& op, QString where, ado::variant value, kind what);

    // After the change wrote, in its transaction: reads the same stock-outs again and moves the
    // stored day of every project and day whose spending changed. Returns result_ok, or the
    // refusal where a day record's spending or remainder would become an amount too large to
    // hold (a figure another tool wrote); the caller returns it, so the transaction rolls back
    // and the change is not made. Throws ado::database_error like every operation.
    QString apply(operation& op) const;

private:
    QString m_where;
    ado::variant m_value;
    kind m_kind;
    std::map<std::int64_t, stock_out_with_project> m_before; // by chuku_id
};
