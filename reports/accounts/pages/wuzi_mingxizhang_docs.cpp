/*
 * Keeps the material statement as planned documents rather than built tables. plan stores each
 * material's entry parameters and lines, moves the report's grand totals and page count on over
 * those lines without building a table, and registers a page counter and a maker with
 * qzv_page_set. The maker later rebuilds the document from the stored entry state, so it sees the
 * same totals and pages_before the plan used.
 */
#include "reports/accounts/pages/wuzi_mingxizhang_docs.h"

#include "reports/accounts/pages/movement_heading.h"

void wuzi_mingxizhang_docs::clear()
{
    qzv_page_set::clear();
    m_materials.clear();
    // Resetting m_running also resets the page count, so a new build numbers its pages from the
    // start.
    m_running = {};
}

void wuzi_mingxizhang_docs::plan(const wuzi_mingxizhang_material& material, const QString& org)
{
    jgchaoshi_pandian_params p = material.params;
    // p receives the report totals reached so far and the page count before this material; that
    // entry state is what gets stored.
    hand_grand_totals(m_running.totals, p);
    p.pages_before = m_running.pages;
    const std::size_t index = m_materials.size();
    // Stored before the lines are applied, so make_material_document can replay them from the same
    // starting point.
    m_materials.push_back({p, material.rows});

    // The totals move on over the lines as the document's build moves them.
    for (const jgchaoshi_pandian_data& r : material.rows)
        apply_chaoshi_pandian_row(p, r);
    // Hands back the totals as this material leaves them, ready for the next plan.
    take_grand_totals(m_running.totals, p);

    const int lines = int(material.rows.size());
    const QString title = wuzi_mingxizhang_doc::title(org, p.xiangmu);
    // The counter captures this and reads m_running.heading when it is called; the maker finds its
    // material by index.
    const int doc = add_planned({[this, lines, title](const jgpage_setup& setup) {
                                     return wuzi_mingxizhang_doc::page_count_for(lines, title, m_running.heading,
                                                                                 setup);
                                 },
                                 [this, index, org] { return make_material_document(index, org); }});
    // The running page count becomes the next material's pages_before.
    m_running.pages += document_pages(doc);
}

std::unique_ptr<qzv_table> wuzi_mingxizhang_docs::make_material_document(std::size_t index,
                                                                         const QString& org) const
{
    const planned_material& m = m_materials[index];
    auto doc = std::make_unique<wuzi_mingxizhang_doc>();
    doc->org_name = org;
    // Builds from a copy, so the stored entry state stays unchanged and the document can be made
    // again.
    jgchaoshi_pandian_params p = m.params;
    doc->build_pages(m.rows, p, m_running.heading);
    return doc;
}

const wuzi_mingxizhang_doc& wuzi_mingxizhang_docs::add_doc(const wuzi_mingxizhang_material& material,
                                                           const QString& org)
{
    plan(material, org);
    // The last planned document belongs to this material; the cast holds because its maker returns
    // a wuzi_mingxizhang_doc.
    return static_cast<const wuzi_mingxizhang_doc&>(document(document_count() - 1));
}

bool wuzi_mingxizhang_docs::build(const std::vector<wuzi_mingxizhang_material>& materials,
                                  const QString& org, work_progress* progress)
{
    clear();
    const int steps = int(materials.size());
    m_materials.reserve(materials.size());
    for (int done = 0; done < steps; ++done) {
        // Checked before each material. A stop leaves only the materials planned so far.
        if (!advance(progress, done, steps))
            return false;
        plan(materials[std::size_t(done)], org);
    }
    return advance(progress, steps, steps);
}
