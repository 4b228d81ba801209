#include "reports/accounts/views/wuzi_mingxizhang_view.h"

#include "reports/accounts/model/wuzi_mingxizhang_compute.h"
#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"

#include "data/doc/result_text.h"

wuzi_mingxizhang_view::wuzi_mingxizhang_view(ClarquentDoc& doc, QWidget* parent)
    : account_report_view(wuzi_mingxizhang_form(), family::account, doc, parent)
{
    setWindowTitle(QStringLiteral("物资明细账")); // names the exported workbook
}

jgpage_setup wuzi_mingxizhang_view::page_setup() const { return report::chaoshi_pandian_page_setup(); }

void wuzi_mingxizhang_view::on_compute()
{
    account_query query;
    if (!read_account_query(query))
        return;
    const wuzi_mingxizhang_report report = compute_wuzi_mingxizhang(doc(), query);
    if (report.result != result_ok) {
        show_failure(report.result);
        return;
    }
    // Built aside, so a refused build leaves the pages shown as they were.
    auto fresh = std::make_unique<wuzi_mingxizhang_docs>();
    fresh->set_page_setup(page_setup());
    const QString org = load_org_name();
    if (!run_guarded([&] { fresh->build(report.materials, org); }))
        return;
    m_docs = std::move(fresh);
    replace_source(*m_docs);
}
