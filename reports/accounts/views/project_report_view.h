#pragma once

#include "reports/engine/views/report_view.h"

#include "platform/ado/ole_date.h"

#include <QString>

#include <memory>
#include <optional>
#include <type_traits>

class ClarquentDoc;

// The base of the account report screens (the statements on account_report_view, the detail
// ledgers, the general ledger and its detail, the stock detail list): the project (combo 1002)
// and the period (pickers 1012 and 1013) read and checked, a failed computation shown, and the
// pages rebuilt aside and shown in place of the old ones. A refused input, a failed
// computation, a refused build or one stopped by 取消 leaves the pages shown as they were.
//
// A screen says what differs: its other fields (its do_data_exchange after this one), its
// buttons, its computation in on_compute() (read_project_and_days, then show_pages) and its
// page type and page setup.
class project_report_view : public report_view {
    Q_OBJECT
public:
    // The period as the fields hold it; cut to its days by read_project_and_days.
    ado::ole_date first_day = ado::ole_date::now();
    ado::ole_date last_day = ado::ole_date::now();

    // The 统计 button.
    virtual void on_compute() = 0;

protected:
    project_report_view(const ui::dialog_template& t, preview_kind kind, ClarquentDoc& doc,
                        QWidget* parent);

    virtual jgpage_setup page_setup() const = 0;

    void do_data_exchange(ui::data_exchange& dx) override;

    // Reads the fields and the chosen project and cuts the period to its days, in the members
    // and in the pickers. False when a field was refused or no project is chosen (the refusal
    // shown).
    bool read_project_and_days(QString& project);
    // Cuts a date to its calendar day, in `day` and in picker `id`.
    void cut_day(int id, ado::ole_date& day);

    // Shows a failure text of a computation or a check.
    void show_failure(const QString& text);

    // One 统计 (report_view::run_report): `compute()` returns the computation's record (its
    // `result` first); a fresh page set with the screen's page setup is built from it by
    // `build(Pages&, const record&, work_progress&)` and shown in place of `shown`. False when
    // nothing new is shown (a failure, a refused build, 取消).
    template <class Pages, class Compute, class Build>
    bool show_pages(Compute&& compute, std::unique_ptr<Pages>& shown, Build&& build)
    {
        std::optional<std::invoke_result_t<Compute&>> computed;
        std::unique_ptr<Pages> fresh;
        return run_report(m_doc, {[&] {
                                      computed.emplace(compute());
                                      return computed->result;
                                  },
                                  [&](work_progress& progress) {
                                      fresh = std::make_unique<Pages>();
                                      fresh->set_page_setup(page_setup());
                                      build(*fresh, *computed, progress);
                                  },
                                  [&] {
                                      shown = std::move(fresh);
                                      replace_source(*shown);
                                  }});
    }

    // The preview's canvas: the page cut to whole pixels, at the preview's zoom.
    void fit_canvas();

    ClarquentDoc& doc() const { return m_doc; }

private:
    // Shows `pages` in place of the source shown (the current page kept within its pages).
    void replace_source(page_source& pages);

    ClarquentDoc& m_doc;
};
