#pragma once

#include "reports/accounts/model/chaoshi_pandian_totals.h"
#include "reports/accounts/model/wuzi_mingxizhang_compute.h"
#include "reports/accounts/pages/wuzi_mingxizhang_doc.h"
#include "reports/accounts/pages/movement_heading.h"

#include "platform/ui/work_progress.h"
#include "reports/engine/qzv_page_set.h"

// The material statement as one numbered report: one document per material, in the order
// computed, with the report's grand totals carried from each document to the next.
class wuzi_mingxizhang_docs : public qzv_page_set {
public:
    // Drops every document and sets the grand totals and the pages counted back to 0.
    void clear() override;
    // Builds the next material's document, its pages numbered on from the documents before it.
    wuzi_mingxizhang_doc& add_doc(const wuzi_mingxizhang_material& material, const QString& org);
    // clear, then one document per material, each a step reported to `progress`; false
    // when the progress stopped it (the set then holds part of the report).
    bool build(const std::vector<wuzi_mingxizhang_material>& materials, const QString& org,
               work_progress* progress = nullptr);

    const chaoshi_pandian_grand_totals& totals() const { return m_running.totals; }
    const std::vector<wuzi_mingxizhang_doc*>& materials() const { return m_docs; }

private:
    running_documents m_running;
    std::vector<wuzi_mingxizhang_doc*> m_docs;
};
