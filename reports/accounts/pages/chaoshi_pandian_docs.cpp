/*
 * Builds the stocktaking as one page set. Each material's document is added through
 * add_running_document, which carries the grand totals and the page count on from one document to
 * the next. clear resets both, so a rebuild starts from zero.
 */
#include "reports/accounts/pages/chaoshi_pandian_docs.h"

#include "reports/accounts/pages/movement_heading.h"

void chaoshi_pandian_docs::clear()
{
    qzv_page_set::clear();
    m_docs.clear();
    m_running = {};
}

chaoshi_pandian_doc& chaoshi_pandian_docs::add_material(const chaoshi_pandian_material& material,
                                                        const QString& org)
{
    chaoshi_pandian_doc& doc = add_running_document<chaoshi_pandian_doc>(
        *this, m_running, material.params, material.rows, org);
    m_docs.push_back(&doc);
    return doc;
}

bool chaoshi_pandian_docs::build(const chaoshi_pandian_report& report, const QString& org,
                                 work_progress* progress)
{
    clear();
    const int steps = int(report.materials.size());
    for (int done = 0; done < steps; ++done) {
        // A stop leaves the documents added so far in the set.
        if (!advance(progress, done, steps))
            return false;
        add_material(report.materials[std::size_t(done)], org);
    }
    return advance(progress, steps, steps);
}
