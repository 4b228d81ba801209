#pragma once

#include "reports/accounts/ledgers/ledger_inputs.h"

#include "reports/engine/views/report_view.h"

#include "platform/ado/ole_date.h"

#include <QString>

class ClarquentDoc;

// The frame of the two ledger screens: project 1002 (a choice required), first and last day
// 1012 1013, balance day 1014, material 1001, zoom 1000 (1.45 at first), 统计 1004, 批量打印
// 1005, 打印当前页 1064, 导出 1065 and the page buttons of report_view over a page set.
//
// A derived screen gives its page set, computes in on_compute() (starting with
// read_ledger_inputs, which refuses a missing project or dates out of order) and shows what it
// built with replace_source. A failure is shown with show_failure and leaves the pages as they
// were.
class ledger_view_frame : public report_view {
    Q_OBJECT
public:
    ledger_view_frame(const ui::dialog_template& t, ClarquentDoc& doc, QWidget* parent = nullptr);

    // The inputs, as the data exchange reads them.
    ado::ole_date first_day = ado::ole_date::now();
    ado::ole_date last_day = ado::ole_date::now();
    ado::ole_date balance_day = ado::ole_date::now();
    double zoom = 1.45;
    QString shipin_name; // empty: every material

    // The 统计 button.
    virtual void on_compute() = 0;
    // The preview's canvas and drawing scale follow the zoom field (kept within the preview's
    // bounds; a zoom of 0 or below keeps the previous one).
    void on_zoom_change();
    // Exports the book into one workbook named after the screen (导出).
    virtual void on_export_book() = 0;

protected:
    virtual page_source& page_set() = 0;

    void do_data_exchange(ui::data_exchange& dx) override;
    // Shows the page set, fills the project combo, applies the zoom and computes once.
    void on_initial_update() override;

    // Reads the inputs and runs the checks every ledger computation starts with: a project
    // chosen, the three dates cut to their days (written back), the first day not after the
    // last, the balance day not after the first. On a refusal the message is shown and false
    // returned.
    bool read_ledger_inputs(ledger_inputs& in);
    void show_failure(const QString& text);
    // Shows a rebuilt page set in place of the one shown.
    void replace_source(page_source& pages);
    // The organisation name that heads the pages (key org_name of [tongji] in the settings).
    static QString org_name();

    ClarquentDoc& doc() const { return m_doc; }

private:
    ClarquentDoc& m_doc;
    bool m_ready = false;
};
