#pragma once

#include "data/doc/operation.h"

#include <QString>

// The stored day records of the daily ledger hold the spending that its last 统计 counted.
// A delete of stock-outs (one, or a lot's or a purchase's with it) takes their spending off those
// records, valued as the ledger values it (at the purchase price, the stock-out that empties its
// lot taking the lot's tail, so a lot that loses a stock-out may value its last one anew). A
// stored remainder that was the due amount less the spending moves with it; any other stays.
//
// Call inside the deleting transaction, before the stock-outs go: `where` selects them from
// shipin_chuku (for instance "ruku_id=?") with `value` bound; `whole_lots` when they are every
// stock-out of their lots (a lot or a purchase going with them). Returns result_ok, or the
// refusal of the delete where a day record's spending or remainder would become an amount
// too large to hold (a figure another tool wrote); the caller returns it, so the transaction
// rolls back and the day records stay as they were. Throws ado::database_error like every
// operation.
QString take_off_day_spending(operation& op, const QString& where, const ado::variant& value,
                              bool whole_lots);
