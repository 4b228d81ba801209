#pragma once

#include "reports/accounts/detail_ledgers/ledger_book.h"
#include "reports/accounts/detail_ledgers/ledger_inputs.h"
#include "reports/engine/page_setup.h"

#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_report_view.h"

#include "data/doc/result_text.h"

#include <memory>

// What the two ledger screens share beyond the account-view frame (ledger family): their book
// (a page set of contents and ledger pages, which exports its contents and then every ledger
// page) and the rebuild after a computation.
// Docs is the screen's page set; the book is built aside and shown only when it is complete,
// so a refused computation or build leaves the pages shown as they were.
template <class Docs>
class ledger_view : public account_report_view {
public:
    ledger_view(const ui::dialog_template& t, const QString& title, ClarquentDoc& doc,
                QWidget* parent)
        : account_report_view(t, family::ledger, doc, parent)
    {
        setWindowTitle(title); // names the exported workbook
        set_up(*m_docs);
    }

    const Docs& docs() const { return *m_docs; }

protected:
    page_source& page_set() override { return *m_docs; }
    jgpage_setup page_setup() const override { return report::detail_ledger_page_setup(); }

    // The inputs of the screen, read and checked as every account computation does; false
    // (the refusal shown) when they do not pass.
    bool read_ledger_inputs(ledger_inputs& in)
    {
        account_query query;
        if (!read_account_query(query))
            return false;
        in.xiangmu = query.xiangmu;
        in.first_day = query.first_day;
        in.last_day = query.last_day;
        in.balance_day = query.balance_day;
        in.material = query.shipin_name;
        return true;
    }

    // Shows a computed book; false (the failure shown, the old book kept) when the computation
    // or the build failed.
    template <class Report>
    bool show_book(const Report& computed, const QString& xiangmu)
    {
        if (computed.result != result_ok) {
            show_failure(computed.result);
            return false;
        }
        auto fresh = std::make_unique<Docs>();
        set_up(*fresh);
        const QString org = load_org_name();
        if (!run_guarded([&] { fresh->build(computed.book, xiangmu, org); }))
            return false;
        m_docs = std::move(fresh);
        replace_source(*m_docs);
        return true;
    }

private:
    static void set_up(Docs& docs)
    {
        docs.set_page_setup(report::detail_ledger_page_setup());
        docs.set_contents_page_setup(report::detail_ledger_contents_page_setup());
    }

    std::unique_ptr<Docs> m_docs = std::make_unique<Docs>();
};
