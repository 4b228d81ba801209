/*
 * The monthly consumption screen. On 统计 it reads an account_query through its account_report_view
 * base, computes the consumption and builds the documents from the whole result, with progress.
 * The shown set is replaced only when that build completes.
 */
#include "reports/accounts/views/wuzi_yuemingxizhang_view.h"

#include "reports/accounts/model/wuzi_yuemingxizhang_compute.h"
#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"

wuzi_yuemingxizhang_view::wuzi_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent)
    : account_report_view(wuzi_yuemingxizhang_form(), family::account, doc, parent)
{
    setWindowTitle(QStringLiteral("物资月消耗表")); // names the exported workbook
}

jgpage_setup wuzi_yuemingxizhang_view::page_setup() const { return report::chaoshi_pandian_page_setup(); }

void wuzi_yuemingxizhang_view::on_compute()
{
    account_query query;
    // A refused input returns here, and no computation or build runs.
    if (!read_account_query(query))
        return;
    // Unlike the statement, the build here receives the whole result rather than one of its
    // fields.
    show_pages([&] { return compute_wuzi_yuemingxizhang(doc(), query); }, m_docs,
               [&](wuzi_yuemingxizhang_docs& docs, const wuzi_yuemingxizhang_report& result,
                   work_progress& progress) { docs.build(result, load_org_name(), &progress); });
}
