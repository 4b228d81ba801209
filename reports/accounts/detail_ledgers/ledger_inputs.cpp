#include "reports/accounts/detail_ledgers/ledger_inputs.h"

#include "data/doc/result_text.h"

QString check_ledger_inputs(const ledger_inputs& in)
{
    if (in.xiangmu.isEmpty())
        return QStringLiteral("请选择一个项目.");
    const ado::ole_date first = in.first_day.date_only();
    if (first > in.last_day.date_only())
        return QStringLiteral("记录开始日期必须小于等于结束日期!");
    if (in.balance_day.date_only() > first)
        return QStringLiteral("余额统计日期必须小于等于记录开始日期!");
    return result_ok;
}
