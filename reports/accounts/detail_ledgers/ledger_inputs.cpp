/*
 * Checks stop at the first refusal: the project first, then the dates without their time. An empty
 * message means the check passed.
 */
#include "reports/accounts/detail_ledgers/ledger_inputs.h"

#include "reports/accounts/model/account_query.h"

#include "data/doc/result_text.h"

QString check_ledger_inputs(const ledger_inputs& in)
{
    QString refused = check_project_chosen(!in.xiangmu.isEmpty());
    if (refused.isEmpty())
        refused = check_account_dates(in.first_day.date_only(), in.last_day.date_only(),
                                      in.balance_day.date_only());
    return refused.isEmpty() ? result_ok : refused;
}
