#pragma once

#include "reports/accounts/ledgers/pages/ledger_form.h"
#include "reports/accounts/ledgers/pages/tongji_mingxi_mulu_doc.h"

#include "reports/engine/qzv_page_set.h"

#include <QPainter>

#include <vector>

// A ledger printed as a book: the contents pages first, then one page model per ledger page.
// Global page n up to the contents page count C is contents page n, drawn at the plain scale;
// page C + k is ledger page k, drawn ledger_form::page_scale times larger so the form fills
// the landscape page. The two ledgers' page sets are this template over their page model.
template <class Doc>
class ledger_docs : public qzv_page_set {
public:
    jgpage_setup contents_page_setup;
    std::vector<jgtongji_mingxizhang_docs_mulu> mulu;
    tongji_mingxi_mulu_doc mulu_doc;

    // Stores the setup of the contents pages; the ledger pages take the set's own
    // (qzv_page_set::set_page_setup).
    void set_contents_page_setup(const jgpage_setup& setup)
    {
        contents_page_setup = setup;
        mulu_doc.set_page_setup(setup);
    }

    // Drops every ledger page and contents entry; the contents model keeps its pages until the
    // next build.
    void clear()
    {
        qzv_page_set::clear();
        m_pages.clear();
        mulu.clear();
    }

    // Replaces the book: one page model per page of the computed book, the contents titled with
    // the project, and the total of ledger pages written into every ledger page.
    template <class Book>
    void build(const Book& book, const QString& xiangmu, const QString& org_name)
    {
        clear();
        for (const auto& page : book.pages) {
            Doc& doc = add_document<Doc>();
            doc.build(page, org_name);
            m_pages.push_back(&doc);
        }
        mulu = book.mulu;
        mulu_doc.set_page_setup(contents_page_setup);
        mulu_doc.fill(mulu, xiangmu, org_name);
        for (Doc* doc : m_pages)
            write_ledger_page_total(*doc, ledger_page_count());
    }

    int contents_page_count() const { return mulu_doc.page_count(); }
    int ledger_page_count() const { return int(m_pages.size()); }
    const Doc& ledger_page(int index) const { return *m_pages.at(std::size_t(index)); }

    int page_count() const override { return contents_page_count() + ledger_page_count(); }

    void draw_page(int n, QPainter& painter, double scale) const override
    {
        const int contents = contents_page_count();
        if (n < 1)
            return;
        if (n <= contents) {
            mulu_doc.draw_page(n, painter, scale);
            return;
        }
        const int i = n - contents - 1;
        if (i < ledger_page_count())
            m_pages[std::size_t(i)]->draw_page(1, painter, scale * ledger_form::page_scale);
    }

private:
    std::vector<Doc*> m_pages; // the documents of the set, typed; owned by the base
};
