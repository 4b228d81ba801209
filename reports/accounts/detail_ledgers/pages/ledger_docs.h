#pragma once

#include "reports/accounts/detail_ledgers/pages/ledger_form.h"
#include "reports/accounts/detail_ledgers/pages/tongji_mingxi_mulu_doc.h"

#include "platform/work_progress.h"
#include "reports/engine/made_documents.h"
#include "reports/engine/qzv_page_set.h"

#include <QPainter>

#include <memory>
#include <utility>
#include <vector>

// A ledger printed as a book: the contents pages first, then the ledger pages. Global page n
// up to the contents page count C is contents page n, drawn at the plain scale; page C + k is
// ledger page k, drawn ledger_form::page_scale times larger so the form fills the landscape
// page. The two ledgers' page sets are this template over their page model and book.
//
// A ledger page's model (a form of some 1,250 cells) is made from the book's records when the
// page is first drawn, exported or asked for, as a copy of one empty form; the few made last
// are kept. A book of thousands of pages therefore costs its records, not thousands of forms.
template <class Doc, class Book>
class ledger_docs : public qzv_page_set {
public:
    jgpage_setup contents_page_setup;
    std::vector<jgtongji_mingxizhang_docs_mulu> mulu;
    tongji_mingxi_mulu_doc mulu_doc;

    // The ledger pages' setup; pages already made are made again with it.
    void set_page_setup(const jgpage_setup& setup) override
    {
        qzv_page_set::set_page_setup(setup);
        m_made.clear();
    }

    // Stores the setup of the contents pages.
    void set_contents_page_setup(const jgpage_setup& setup)
    {
        contents_page_setup = setup;
        mulu_doc.set_page_setup(setup);
    }

    // Drops every ledger page and contents entry; the contents model keeps its pages until the
    // next build.
    void clear() override
    {
        qzv_page_set::clear();
        m_book = {};
        m_made.clear();
        mulu.clear();
    }

    // Replaces the book: its ledger pages, and the contents titled with the project. Every
    // ledger page shows the total of ledger pages. The pages are made when drawn, so the build
    // readies them all in one step reported to `progress`; false when the progress stopped it.
    bool build(const Book& book, const QString& xiangmu, const QString& org_name,
               work_progress* progress = nullptr)
    {
        const int pages = int(book.pages.size());
        if (!advance(progress, 0, pages))
            return false;
        clear();
        m_book = book;
        m_blank = Doc();
        m_blank.build_layout(org_name);
        mulu = book.mulu;
        mulu_doc.set_page_setup(contents_page_setup);
        mulu_doc.fill(mulu, xiangmu, org_name);
        return advance(progress, pages, pages);
    }

    const Book& book() const { return m_book; }
    int contents_page_count() const { return mulu_doc.page_count(); }
    int ledger_page_count() const { return int(m_book.pages.size()); }

    // The model of ledger page index (0-based), valid until the next ledger page is made or
    // the book changes.
    const Doc& ledger_page(int index) const
    {
        return m_made.get(index, [&] { return make_page(index); });
    }

    int page_count() const override { return contents_page_count() + ledger_page_count(); }

    // The contents model, then every ledger page, each made for its turn and freed after
    // it, so an export of thousands of pages holds one. A book without ledger pages (no
    // material in the period, or none computed yet) hands nothing: its empty contents is no
    // export.
    void for_each_export_table(const std::function<bool(const qzv_table&)>& write) const override
    {
        if (ledger_page_count() == 0 || !write(mulu_doc))
            return;
        for (int i = 0; i < ledger_page_count(); ++i)
            if (!write(*make_page(i)))
                return;
    }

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
            ledger_page(i).draw_page(1, painter, scale * ledger_form::page_scale);
    }

private:
    std::unique_ptr<Doc> make_page(int index) const
    {
        auto doc = std::make_unique<Doc>(m_blank);
        doc->set_page_setup(page_setup());
        doc->set_pen_ratio(1.0 / ledger_form::page_scale); // drawn 1.4 times, lines at the plain scale
        doc->fill(m_book.pages.at(std::size_t(index)));
        write_ledger_page_total(*doc, ledger_page_count());
        return doc;
    }

    Book m_book;
    Doc m_blank;
    mutable made_documents<Doc> m_made;
};
