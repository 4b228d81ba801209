#pragma once

#include "data/doc/operation.h"

#include <QString>

// The stored day records of the daily ledger hold the spending that its last 统计 counted.
// A delete that takes stock-outs with it (a lot's, a purchase's) takes their spending off those
// records too, valued as the ledger values them (at the purchase price, the lot that is emptied
// taking its tail), so no stored day shows spending that no longer exists. A stored remainder
// that was the due amount less the spending moves with it; any other remainder stays.
//
// Call inside the deleting transaction, before the stock-outs go: `where` selects them from
// shipin_chuku (for instance "ruku_id=?") with `value` bound. Every stock-out of a lot must be
// among them. Throws ado::database_error like every operation.
void take_off_day_spending(operation& op, const QString& where, const ado::variant& value);
