/*
 * The detail ledger screen gives ledger_view its form and title, and computes from the checked
 * inputs.
 */
#include "reports/accounts/detail_ledgers/views/tongji_mingxizhang_view.h"

#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/views/ledger_templates.h"

tongji_mingxizhang_view::tongji_mingxizhang_view(ClarquentDoc& doc, QWidget* parent)
    : ledger_view(tongji_mingxizhang_form(), QStringLiteral("统计明细账"), doc, parent)
{
}

void tongji_mingxizhang_view::on_compute()
{
    ledger_inputs in;
    if (!read_ledger_inputs(in))
        return;
    // show_book runs this lambda, which uses the inputs by reference. A failed computation keeps
    // the previous book.
    show_book([&] { return compute_detail_ledger(doc(), in); }, in.xiangmu);
}

