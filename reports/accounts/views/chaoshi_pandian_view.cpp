/*
 * Wires the stocktaking screen to the account frame: form 351 in the account family, its page
 * setup, and a computation. The computation reads the query, runs compute_chaoshi_pandian and,
 * through show_pages, rebuilds the document set from the result.
 */
#include "reports/accounts/views/chaoshi_pandian_view.h"

#include "reports/accounts/model/chaoshi_pandian_compute.h"
#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"

chaoshi_pandian_view::chaoshi_pandian_view(ClarquentDoc& doc, QWidget* parent)
    : account_report_view(chaoshi_pandian_form(), family::account, doc, parent)
{
    setWindowTitle(QStringLiteral("物资盘点")); // names the exported workbook
}

jgpage_setup chaoshi_pandian_view::page_setup() const { return report::chaoshi_pandian_page_setup(); }

void chaoshi_pandian_view::on_compute()
{
    account_query query;
    // A refused query leaves the pages already shown as they are.
    if (!read_account_query(query))
        return;
    show_pages([&] { return compute_chaoshi_pandian(doc(), query); }, m_docs,
               [&](chaoshi_pandian_docs& docs, const chaoshi_pandian_report& report,
                   work_progress& progress) { docs.build(report, load_org_name(), &progress); });
}
