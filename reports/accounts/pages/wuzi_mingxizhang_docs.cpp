#include "reports/accounts/pages/wuzi_mingxizhang_docs.h"

#include "reports/accounts/pages/movement_heading.h"

void wuzi_mingxizhang_docs::clear()
{
    qzv_page_set::clear();
    m_docs.clear();
    m_running = {};
}

wuzi_mingxizhang_doc& wuzi_mingxizhang_docs::add_doc(const wuzi_mingxizhang_material& material,
                                                     const QString& org)
{
    wuzi_mingxizhang_doc& doc = add_running_document<wuzi_mingxizhang_doc>(
        *this, m_running, material.params, material.rows, org);
    m_docs.push_back(&doc);
    return doc;
}

bool wuzi_mingxizhang_docs::build(const std::vector<wuzi_mingxizhang_material>& materials,
                                  const QString& org, work_progress* progress)
{
    clear();
    const int steps = int(materials.size());
    for (int done = 0; done < steps; ++done) {
        if (!advance(progress, done, steps))
            return false;
        add_doc(materials[std::size_t(done)], org);
    }
    return advance(progress, steps, steps);
}
