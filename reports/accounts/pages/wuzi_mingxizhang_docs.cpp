#include "reports/accounts/pages/wuzi_mingxizhang_docs.h"

void wuzi_mingxizhang_docs::clear_all()
{
    clear();
    m_docs.clear();
    m_totals = {};
}

wuzi_mingxizhang_doc& wuzi_mingxizhang_docs::add_doc(const wuzi_mingxizhang_material& material,
                                                     const QString& org)
{
    jgchaoshi_pandian_params p = material.params;
    hand_grand_totals(m_totals, p);
    p.pages_before = page_count();
    wuzi_mingxizhang_doc& doc = add_document<wuzi_mingxizhang_doc>();
    doc.org_name = org;
    doc.build_pages(material.rows, p);
    take_grand_totals(m_totals, p);
    m_docs.push_back(&doc);
    return doc;
}

void wuzi_mingxizhang_docs::build(const std::vector<wuzi_mingxizhang_material>& materials,
                                  const QString& org)
{
    clear_all();
    for (const wuzi_mingxizhang_material& m : materials)
        add_doc(m, org);
}
