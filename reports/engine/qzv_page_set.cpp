#include "reports/engine/qzv_page_set.h"

void qzv_page_set::set_page_setup(const jgpage_setup& setup)
{
    m_setup = setup;
    m_page_size = report::page_size_px(setup);
    for (auto& doc : m_documents)
        doc->set_page_setup(setup);
}

qzv_table& qzv_page_set::document(int index)
{
    if (index < 0 || index >= document_count())
        throw report_error(QStringLiteral("无效的参数"));
    return *m_documents[std::size_t(index)];
}

const qzv_table& qzv_page_set::document(int index) const
{
    if (index < 0 || index >= document_count())
        throw report_error(QStringLiteral("无效的参数"));
    return *m_documents[std::size_t(index)];
}

std::pair<int, int> qzv_page_set::locate_page(int n) const
{
    if (n < 1)
        return {-1, 0};
    int before = 0;
    for (int i = 0; i < int(m_documents.size()); ++i) {
        const int count = m_documents[i]->page_count();
        if (before + count >= n)
            return {i, n - before};
        before += count;
    }
    return {-1, 0};
}

int qzv_page_set::page_count() const
{
    int total = 0;
    for (const auto& doc : m_documents)
        total += doc->page_count();
    return total;
}

void qzv_page_set::draw_page(int n, QPainter& painter, double scale) const
{
    const auto [doc, page] = locate_page(n);
    if (doc >= 0)
        m_documents[doc]->draw_page(page, painter, scale);
}

void qzv_page_set::for_each_export_table(const std::function<bool(const qzv_table&)>& write) const
{
    for (const auto& doc : m_documents)
        if (!write(*doc))
            return;
}
