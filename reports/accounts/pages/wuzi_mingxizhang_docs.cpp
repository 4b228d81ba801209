#include "reports/accounts/pages/wuzi_mingxizhang_docs.h"

#include "reports/accounts/pages/movement_heading.h"

void wuzi_mingxizhang_docs::clear_all()
{
    clear();
    m_docs.clear();
    m_totals = {};
}

wuzi_mingxizhang_doc& wuzi_mingxizhang_docs::add_doc(const wuzi_mingxizhang_material& material,
                                                     const QString& org)
{
    wuzi_mingxizhang_doc& doc = add_running_document<wuzi_mingxizhang_doc>(
        *this, m_totals, material.params, material.rows, org);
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
