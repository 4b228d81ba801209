#pragma once

#include "reports/accounts/model/chaoshi_pandian_totals.h"
#include "reports/accounts/model/wuzi_mingxizhang_compute.h"
#include "reports/accounts/pages/wuzi_mingxizhang_doc.h"
#include "reports/accounts/pages/movement_heading.h"

#include "platform/work_progress.h"
#include "reports/engine/qzv_page_set.h"

#include <memory>
#include <vector>

// The material statement as one numbered report: one document per material, in the order
// computed, with the report's grand totals carried from each document to the next.
//
// A material's document is planned (qzv_page_set::add_planned): the build carries the totals
// and counts the pages over its lines, and its form is made from them only when drawn,
// exported or asked for, so a statement of hundreds of pages costs its records.
class wuzi_mingxizhang_docs : public qzv_page_set {
public:
    // A material as its document is made from it: the parameters on entry (opening balance,
    // the report's totals before it, pages_before) and its lines.
    struct planned_material {
        jgchaoshi_pandian_params params;
        std::vector<jgchaoshi_pandian_data> rows;
    };

    // Drops every document and sets the grand totals and the pages counted back to 0.
    void clear() override;
    // Adds the next material's document, its pages numbered on from the documents before it;
    // returns it made.
    const wuzi_mingxizhang_doc& add_doc(const wuzi_mingxizhang_material& material, const QString& org);
    // clear, then one document per material, each a step reported to `progress`; false
    // when the progress stopped it (the set then holds part of the report).
    bool build(const std::vector<wuzi_mingxizhang_material>& materials, const QString& org,
               work_progress* progress = nullptr);

    const chaoshi_pandian_grand_totals& totals() const { return m_running.totals; }
    const std::vector<planned_material>& materials() const { return m_materials; }

private:
    void plan(const wuzi_mingxizhang_material& material, const QString& org);
    std::unique_ptr<qzv_table> make_material_document(std::size_t index, const QString& org) const;

    running_documents m_running;
    std::vector<planned_material> m_materials;
};
