#include "reports/accounts/pages/chaoshi_pandian_docs.h"

void chaoshi_pandian_docs::clear_all()
{
    clear();
    m_docs.clear();
    m_totals = {};
}

chaoshi_pandian_doc& chaoshi_pandian_docs::add_material(const chaoshi_pandian_material& material,
                                                        const QString& org)
{
    jgchaoshi_pandian_params p = material.params;
    hand_grand_totals(m_totals, p);
    p.pages_before = page_count();
    chaoshi_pandian_doc& doc = add_document<chaoshi_pandian_doc>();
    doc.org_name = org;
    doc.build_pages(material.rows, p);
    take_grand_totals(m_totals, p);
    m_docs.push_back(&doc);
    return doc;
}

void chaoshi_pandian_docs::build(const chaoshi_pandian_report& report, const QString& org)
{
    clear_all();
    for (const chaoshi_pandian_material& m : report.materials)
        add_material(m, org);
}
