/*
 * Joins several tables into one paged report, with global page numbers running on from one
 * document to the next. A document is held either built or planned, and a planned one is made on
 * demand through make_planned. Each planned entry keeps its page count for the current setup, and
 * set_page_setup recounts these counts.
 */
#include "reports/engine/qzv_page_set.h"

void qzv_page_set::set_page_setup(const jgpage_setup& setup)
{
    m_setup = setup;
    m_page_size = report::page_size_px(setup);
    // Documents in m_made were made under the old setup, so they are dropped. Built ones take the
    // new setup, and planned ones are recounted without being made.
    m_made.clear();
    for (entry& e : m_documents) {
        if (e.built)
            e.built->set_page_setup(setup);
        else
            e.planned_pages = e.plan.pages(setup);
    }
}

int qzv_page_set::add_planned(planned_document plan)
{
    // The count uses the setup in force now, and a later set_page_setup recounts it.
    const int pages = plan.pages(m_setup);
    m_documents.push_back({nullptr, std::move(plan), pages});
    return document_count() - 1;
}

void qzv_page_set::clear()
{
    m_documents.clear();
    m_made.clear();
}

std::unique_ptr<qzv_table> qzv_page_set::make_planned(const entry& e) const
{
    std::unique_ptr<qzv_table> doc = e.plan.make();
    doc->set_page_setup(m_setup);
    return doc;
}

const qzv_table& qzv_page_set::document(int index) const
{
    if (index < 0 || index >= document_count())
        throw report_error(QStringLiteral("无效的参数"));
    const entry& e = m_documents[std::size_t(index)];
    if (e.built)
        return *e.built;
    // For a planned document that is not kept, m_made gets the index and a maker that builds the
    // document under the set's setup.
    return m_made.get(index, [&] { return make_planned(e); });
}

int qzv_page_set::document_pages(int index) const
{
    if (index < 0 || index >= document_count())
        return 0;
    return m_documents[std::size_t(index)].pages();
}

std::pair<int, int> qzv_page_set::locate_page(int n) const
{
    if (n < 1)
        return {-1, 0};
    // Example: documents of 3, 0 and 4 pages with n = 5 give {2, 2}. A 0-page document is passed
    // over, because before + 0 >= n would already have matched the document before it.
    int before = 0;
    for (int i = 0; i < int(m_documents.size()); ++i) {
        const int count = m_documents[std::size_t(i)].pages();
        if (before + count >= n)
            return {i, n - before};
        before += count;
    }
    return {-1, 0};
}

int qzv_page_set::page_count() const
{
    int total = 0;
    for (const entry& e : m_documents)
        total += e.pages();
    return total;
}

void qzv_page_set::draw_page(int n, QPainter& painter, double scale) const
{
    const auto [doc, page] = locate_page(n);
    // For an n outside the pages, doc is -1 and nothing is drawn.
    if (doc >= 0)
        document(doc).draw_page(page, painter, scale);
}

// A planned document is made for its turn and freed after it, so an export of hundreds holds one.
void qzv_page_set::for_each_export_table(const std::function<bool(const qzv_table&)>& write) const
{
    // make_planned's result is a temporary freed after write returns. m_made is not touched, so an
    // export leaves the documents kept for previewing as they were.
    for (const entry& e : m_documents)
        if (!write(e.built ? *e.built : *make_planned(e)))
            return;
}
