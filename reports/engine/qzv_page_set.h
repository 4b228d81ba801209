#pragma once

#include "reports/engine/made_documents.h"
#include "reports/engine/page_source.h"
#include "reports/engine/qzv_table.h"

#include <functional>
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
//   - A report of many pages whose documents are costly to build and cheap to count adds them
//     planned (add_planned): each is made when first drawn, exported or asked for, and only
//     the few made last are kept, so the build costs the records, not the page models.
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
        m_documents.push_back({std::move(doc), {}, 0});
        return ref;
    }
    // A document the set makes only when it is drawn, exported or asked for: `pages` counts
    // its pages under a page setup without making it, as the made document paginates;
    // `make` makes it (the set applies its page setup to what make returns).
    struct planned_document {
        std::function<int(const jgpage_setup&)> pages;
        std::function<std::unique_ptr<qzv_table>()> make;
    };
    // Appends a planned document, counted under the set's page setup; returns its index.
    int add_planned(planned_document plan);

    // Drops every document (and, in a derived set, what it kept of them).
    virtual void clear();

    int document_count() const { return int(m_documents.size()); }
    // The pages of a document (a planned one counted, not made); 0 outside the documents.
    int document_pages(int index) const;
    // Throws report_error for an index outside the documents. A planned document is made
    // here when not kept: the reference is valid until a few others are made.
    const qzv_table& document(int index) const;

    // The document that shows global page n and its own page number there; {-1, 0} when n is
    // outside 1..page_count of the documents.
    std::pair<int, int> locate_page(int n) const;

    int page_count() const override;
    void draw_page(int n, QPainter& painter, double scale) const override;
    // The documents in set order.
    void for_each_export_table(const std::function<bool(const qzv_table&)>& write) const override;

private:
    // A document added built (`built`), or planned with its pages under the set's setup.
    struct entry {
        std::unique_ptr<qzv_table> built;
        planned_document plan;
        int planned_pages = 0;

        int pages() const { return built ? built->page_count() : planned_pages; }
    };
    std::unique_ptr<qzv_table> make_planned(const entry& e) const;

    jgpage_setup m_setup;
    QSizeF m_page_size = report::page_size_px(jgpage_setup{});
    std::vector<entry> m_documents;
    mutable made_documents<qzv_table> m_made;
};
