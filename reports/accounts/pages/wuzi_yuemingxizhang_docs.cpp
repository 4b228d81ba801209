/*
 * Builds the monthly consumption report one category at a time. build clears the set and copies
 * the result's parameters with the running sums zeroed. For each category it sets leibie and calls
 * add_doc. add_doc numbers the new document's pages on from the pages already in the set and keeps
 * a pointer to the document.
 */
#include "reports/accounts/pages/wuzi_yuemingxizhang_docs.h"

void wuzi_yuemingxizhang_docs::clear()
{
    qzv_page_set::clear();
    m_docs.clear();
}

wuzi_yuemingxizhang_doc& wuzi_yuemingxizhang_docs::add_doc(const std::vector<jgchaoshi_pandian_data>& rows,
                                                           jgchaoshi_pandian_params& params,
                                                           const QString& org)
{
    // Taken before the document is added, so it counts only the earlier categories' pages.
    params.pages_before = page_count();
    wuzi_yuemingxizhang_doc& doc = add_document<wuzi_yuemingxizhang_doc>();
    doc.org_name = org;
    doc.build_pages(rows, params);
    m_docs.push_back(&doc);
    return doc;
}

bool wuzi_yuemingxizhang_docs::build(const wuzi_yuemingxizhang_report& result, const QString& org,
                                     work_progress* progress)
{
    clear();
    jgchaoshi_pandian_params params = result.params;
    // The sums are zeroed once, before the loop, so they carry from each category's document into
    // the next through the shared params.
    params.pandian_row = {};
    const int steps = int(result.categories.size());
    for (int done = 0; done < steps; ++done) {
        if (!advance(progress, done, steps))
            return false;
        const wuzi_yuemingxizhang_category& c = result.categories[std::size_t(done)];
        params.leibie = c.leibie;
        add_doc(c.rows, params, org);
    }
    return advance(progress, steps, steps);
}
