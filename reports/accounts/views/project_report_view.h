#pragma once

#include "reports/engine/views/progress_dialog.h"
#include "reports/engine/views/report_view.h"

#include "data/doc/result_text.h"
#include "platform/ado/ole_date.h"

#include <QString>

#include <memory>

class ClarquentDoc;

// The base of the account report screens (the statements on account_report_view, the detail
// ledgers, the general ledger and its detail, the stock detail list): the project (combo 1002)
// and the period (pickers 1012 and 1013) read and checked, a failed computation shown, and the
// pages rebuilt aside and shown in place of the old ones. A refused input, a failed
// computation, a refused build or one stopped by 取消 leaves the pages shown as they were.
//
// A screen says what differs: its other fields (its do_data_exchange after this one), its
// buttons, its computation in on_compute() (read_project_and_days, compute, show_pages) and its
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

    // Shows the pages of a computation: a failed one (`computed` not OK) is shown; else a fresh
    // page set with the screen's page setup is built by `build(Pages&, work_progress&)` under
    // the "正在统计" progress dialog and, unless the build was refused or 取消 stopped it, shown
    // in place of `shown` (a build that reports no steps never shows the dialog). False when
    // nothing new is shown.
    template <class Pages, class Build>
    bool show_pages(const QString& computed, std::unique_ptr<Pages>& shown, Build&& build)
    {
        if (computed != result_ok) {
            show_failure(computed);
            return false;
        }
        auto fresh = std::make_unique<Pages>();
        fresh->set_page_setup(page_setup());
        bool stopped = false;
        if (!run_guarded([&] {
                progress_dialog progress(this, QStringLiteral("正在统计"));
                build(*fresh, progress);
                stopped = progress.cancelled();
            }) ||
            stopped)
            return false;
        shown = std::move(fresh);
        replace_source(*shown);
        return true;
    }

    // The preview's canvas: the page cut to whole pixels, at the preview's zoom.
    void fit_canvas();

    ClarquentDoc& doc() const { return m_doc; }

private:
    // Shows `pages` in place of the source shown (the current page kept within its pages).
    void replace_source(page_source& pages);

    ClarquentDoc& m_doc;
};
