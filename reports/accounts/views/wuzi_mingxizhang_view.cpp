/*
 * The material statement screen. On 统计 it reads an account_query through its account_report_view
 * base, computes the statement and builds one document set from the report's materials. Progress
 * is passed to the build so it can be followed or stopped, and the shown set is replaced only when
 * the build completes.
 */
#include "reports/accounts/views/wuzi_mingxizhang_view.h"

#include "reports/accounts/model/wuzi_mingxizhang_compute.h"
#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"

wuzi_mingxizhang_view::wuzi_mingxizhang_view(ClarquentDoc& doc, QWidget* parent)
    : account_report_view(wuzi_mingxizhang_form(), family::account, doc, parent)
{
    setWindowTitle(QStringLiteral("物资明细账")); // names the exported workbook
}

jgpage_setup wuzi_mingxizhang_view::page_setup() const { return report::chaoshi_pandian_page_setup(); }

void wuzi_mingxizhang_view::on_compute()
{
    account_query query;
    // A refused input stops before any computation, leaving the pages shown as they were.
    if (!read_account_query(query))
        return;
    show_pages([&] { return compute_wuzi_mingxizhang(doc(), query); }, m_docs,
               [&](wuzi_mingxizhang_docs& docs, const wuzi_mingxizhang_report& report,
                   work_progress& progress) {
                   // Only the materials of the report go into the build, together with the
                   // organisation name read at build time.
                   docs.build(report.materials, load_org_name(), &progress);
               });
}
