#pragma once

#include "reports/accounts/model/chaoshi_pandian_compute.h"
#include "reports/accounts/model/chaoshi_pandian_totals.h"
#include "reports/accounts/pages/chaoshi_pandian_doc.h"
#include "reports/accounts/pages/movement_heading.h"

#include "platform/work_progress.h"
#include "reports/engine/qzv_page_set.h"

// The stocktaking as one numbered report: one document per material, in the order computed,
// with the report's grand totals carried from each document to the next.
class chaoshi_pandian_docs : public qzv_page_set {
public:
    // Drops every document and sets the grand totals and the pages counted back to 0.
    void clear() override;
    // Builds the next material's document: its pages are numbered on from the documents before
    // it, and the totals it shows start from theirs plus its own opening stock.
    chaoshi_pandian_doc& add_material(const chaoshi_pandian_material& material, const QString& org);
    // clear, then one document per material of the report, each a step reported to
    // `progress`; false when the progress stopped it (the set then holds part of the report).
    bool build(const chaoshi_pandian_report& report, const QString& org,
               work_progress* progress = nullptr);

    const chaoshi_pandian_grand_totals& totals() const { return m_running.totals; }
    // The documents in page order (owned by the set).
    const std::vector<chaoshi_pandian_doc*>& materials() const { return m_docs; }

private:
    running_documents m_running;
    std::vector<chaoshi_pandian_doc*> m_docs;
};
