#pragma once

#include "reports/accounts/detail_ledgers/ledger_book.h"
#include "reports/accounts/detail_ledgers/ledger_inputs.h"
#include "reports/engine/page_setup.h"

#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_report_view.h"

#include <memory>

// What the two ledger screens share beyond the account-view frame (ledger family): their book
// (a page set of contents and ledger pages, which exports its contents and then every ledger
// page) and the rebuild after a computation. Docs is the screen's page set.
template <class Docs>
class ledger_view : public account_report_view {
public:
    ledger_view(const ui::dialog_template& t, const QString& title, ClarquentDoc& doc,
                QWidget* parent)
        : account_report_view(t, family::ledger, doc, parent)
    {
        setWindowTitle(title); // names the exported workbook
        m_docs->set_page_setup(report::detail_ledger_page_setup());
        m_docs->set_contents_page_setup(report::detail_ledger_contents_page_setup());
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

    // Computes a book (`compute()`) and shows it; false (the failure shown, the old book kept)
    // when the computation or the build failed or was stopped.
    template <class Compute>
    bool show_book(Compute&& compute, const QString& xiangmu)
    {
        return show_pages(compute, m_docs,
                          [&](Docs& docs, const auto& computed, work_progress& progress) {
                              docs.set_contents_page_setup(
                                  report::detail_ledger_contents_page_setup());
                              docs.build(computed.book, xiangmu, load_org_name(), &progress);
                          });
    }

private:
    std::unique_ptr<Docs> m_docs = std::make_unique<Docs>();
};
