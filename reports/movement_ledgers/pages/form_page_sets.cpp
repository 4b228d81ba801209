/*
 * Rebuilds a page set from a computed report. clear() drops the earlier documents, then each form
 * or category becomes one added document sharing the set's layout.
 */
#include "reports/movement_ledgers/pages/form_page_sets.h"

void sanlian_dan_docs::build(const paged_report& report, const QString& org)
{
    clear();
    for (const ledger_page& form : report.pages)
        add_document<sanlian_dan_doc>(m_layout).build(form, report.params.xiangmu, org);
}

void yue_dan_docs::build(const monthly_report& report, const QString& org)
{
    clear();
    for (const category_pages& category : report.categories)
        add_document<yue_dan_doc>(m_layout).build(report.params, category, org);
}
