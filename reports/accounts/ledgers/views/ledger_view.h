#pragma once

#include "reports/accounts/ledgers/ledger_book.h"
#include "reports/accounts/ledgers/ledger_inputs.h"
#include "reports/accounts/ledgers/views/ledger_page_setups.h"
#include "reports/accounts/ledgers/views/ledger_view_frame.h"

#include "data/doc/result_text.h"

#include <memory>

// What the two ledger screens share: the frame of the ledger screens, their book (a page set
// of contents and ledger pages) and the rebuild after a computation. Docs is the screen's page
// set; the book is built aside and shown only when it is complete, so a refused computation or
// build leaves the pages shown as they were.
template <class Docs>
class ledger_view : public ledger_view_frame {
public:
    ledger_view(const ui::dialog_template& t, ClarquentDoc& doc, QWidget* parent)
        : ledger_view_frame(t, doc, parent)
    {
        set_up(*m_docs);
    }

    const Docs& docs() const { return *m_docs; }

protected:
    page_source& page_set() override { return *m_docs; }

    // Shows a computed book; false (the failure shown, the old book kept) when the computation
    // or the build failed.
    template <class Book>
    bool show_book(const ledger_result<Book>& computed, const QString& xiangmu)
    {
        if (computed.result != result_ok) {
            show_failure(computed.result);
            return false;
        }
        auto fresh = std::make_unique<Docs>();
        set_up(*fresh);
        const QString org = org_name();
        if (!run_guarded([&] { fresh->build(computed.book, xiangmu, org); }))
            return false;
        m_docs = std::move(fresh);
        replace_source(*m_docs);
        return true;
    }

private:
    static void set_up(Docs& docs)
    {
        docs.set_page_setup(ledger_page_setup());
        docs.set_contents_page_setup(ledger_contents_page_setup());
    }

    std::unique_ptr<Docs> m_docs = std::make_unique<Docs>();
};
