#pragma once

#include "reports/accounts/model/wuzi_yuemingxizhang_compute.h"
#include "reports/accounts/pages/wuzi_yuemingxizhang_doc.h"

#include "platform/work_progress.h"
#include "reports/engine/qzv_page_set.h"

// The monthly consumption as one numbered report: one document per category, in the order
// computed, the report's sums running on from one category to the next.
class wuzi_yuemingxizhang_docs : public qzv_page_set {
public:
    // Drops every document.
    void clear() override;
    // Builds the next category's document, its pages numbered on from the documents before it.
    wuzi_yuemingxizhang_doc& add_doc(const std::vector<jgchaoshi_pandian_data>& rows,
                                     jgchaoshi_pandian_params& params, const QString& org);
    // clear, then one document per category of the result, each a step reported to
    // `progress`; false when the progress stopped it (the set then holds part of the report).
    bool build(const wuzi_yuemingxizhang_report& result, const QString& org,
               work_progress* progress = nullptr);

    const std::vector<wuzi_yuemingxizhang_doc*>& categories() const { return m_docs; }

private:
    std::vector<wuzi_yuemingxizhang_doc*> m_docs;
};
