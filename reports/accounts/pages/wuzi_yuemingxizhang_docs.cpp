#include "reports/accounts/pages/wuzi_yuemingxizhang_docs.h"

void wuzi_yuemingxizhang_docs::clear_all()
{
    clear();
    m_docs.clear();
}

wuzi_yuemingxizhang_doc& wuzi_yuemingxizhang_docs::add_doc(const std::vector<jgchaoshi_pandian_data>& rows,
                                                           jgchaoshi_pandian_params& params,
                                                           const QString& org)
{
    params.pages_before = page_count();
    wuzi_yuemingxizhang_doc& doc = add_document<wuzi_yuemingxizhang_doc>();
    doc.org_name = org;
    doc.build_pages(rows, params);
    m_docs.push_back(&doc);
    return doc;
}

void wuzi_yuemingxizhang_docs::build(const wuzi_yuemingxizhang_report& result, const QString& org)
{
    clear_all();
    jgchaoshi_pandian_params params = result.params;
    params.pandian_row = {};
    for (const wuzi_yuemingxizhang_category& c : result.categories) {
        params.leibie = c.leibie;
        add_doc(c.rows, params, org);
    }
}
