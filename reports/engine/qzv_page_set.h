#pragma once

#include "reports/engine/page_source.h"
#include "reports/engine/qzv_table.h"

#include <memory>
#include <utility>
#include <vector>

// A page set: page models shown, printed and paged through as one report, pages numbered
// continuously over the documents in order. Global page n belongs to the first document whose
// running page total reaches n and is that document's page n minus the pages before it.
//
// How to build a page-set report on the engine:
//   - Derive the report's page set from qzv_page_set (no casting between page-set classes);
//     keep typed pointers to what add_document returns if the build needs them.
//   - The view applies its page setup once (set_page_setup); documents added later take it.
//   - A computation calls clear() and adds the documents anew. A set that keeps more than its
//     documents (typed pointers, running totals) overrides clear() to drop that too, so a set
//     cleared through any of its names starts anew.
//   - Reports whose pages are not all table pages (contents pages, say) override page_count
//     and draw_page; both must agree.
class qzv_page_set : public page_source {
public:
    qzv_page_set() = default;
    ~qzv_page_set() override = default;
    qzv_page_set(const qzv_page_set&) = delete;
    qzv_page_set& operator=(const qzv_page_set&) = delete;

    // Copies the setup, sets the page size in reference pixels (exchanged for orientation 2)
    // and applies it to every document held.
    void set_page_setup(const jgpage_setup& setup) override;
    const jgpage_setup& page_setup() const override { return m_setup; }
    QSizeF page_size_px() const override { return m_page_size; }
    double px_per_mm_x() const { return reference_px_per_mm; }
    double px_per_mm_y() const { return reference_px_per_mm; }

    // Appends a document (T derives from qzv_table) that takes the set's page setup; the set
    // owns it. The reference stays valid until clear().
    template <class T = qzv_table, class... Args>
    T& add_document(Args&&... args)
    {
        auto doc = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *doc;
        ref.set_page_setup(m_setup);
        m_documents.push_back(std::move(doc));
        return ref;
    }
    // Drops every document (and, in a derived set, what it kept of them).
    virtual void clear() { m_documents.clear(); }

    int document_count() const { return int(m_documents.size()); }
    // Throws report_error for an index outside the documents.
    qzv_table& document(int index);
    const qzv_table& document(int index) const;

    // The document that shows global page n and its own page number there; {-1, 0} when n is
    // outside 1..page_count of the documents.
    std::pair<int, int> locate_page(int n) const;

    int page_count() const override;
    void draw_page(int n, QPainter& painter, double scale) const override;
    // The documents in set order.
    void for_each_export_table(const std::function<bool(const qzv_table&)>& write) const override;

private:
    jgpage_setup m_setup;
    QSizeF m_page_size = report::page_size_px(jgpage_setup{});
    std::vector<std::unique_ptr<qzv_table>> m_documents;
};
