#include "reports/accounts/views/chaoshi_pandian_view.h"

#include "reports/accounts/model/chaoshi_pandian_compute.h"
#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"

#include "data/doc/result_text.h"

chaoshi_pandian_view::chaoshi_pandian_view(ClarquentDoc& doc, QWidget* parent)
    : account_report_view(chaoshi_pandian_form(), family::account, doc, parent)
{
    setWindowTitle(QStringLiteral("物资盘点")); // names the exported workbook
}

jgpage_setup chaoshi_pandian_view::page_setup() const { return report::chaoshi_pandian_page_setup(); }

void chaoshi_pandian_view::on_compute()
{
    account_query query;
    if (!read_account_query(query))
        return;
    const chaoshi_pandian_report report = compute_chaoshi_pandian(doc(), query);
    if (report.result != result_ok) {
        show_failure(report.result);
        return;
    }
    // Built aside, so a refused build leaves the pages shown as they were.
    auto fresh = std::make_unique<chaoshi_pandian_docs>();
    fresh->set_page_setup(page_setup());
    const QString org = load_org_name();
    if (!run_guarded([&] { fresh->build(report, org); }))
        return;
    m_docs = std::move(fresh);
    replace_source(*m_docs);
}
