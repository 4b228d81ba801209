#pragma once

#include "platform/print/print_job.h"
#include "platform/ui/form_view.h"
#include "reports/engine/page_setup.h"
#include "reports/engine/report_run.h"

#include <functional>

class ClarquentDoc;
class page_source;
class qzv_page_preview;
class report_navigation;

// The base of the report screens: a form view whose control 1019 (a placeholder of any kind in
// the template, "Custom1") becomes the page preview, laid out over the rest of the view at
// every size (the list screens' rule: at least 1024 x 480, 5 / 10 pixels short of the right
// and 10 of the bottom edge), with the page buttons 1018 1040 1041 1042 1044, the page edit
// 1045 and the count label 1043 wired to it.
//
// How a report screen uses it:
//   - derive from report_view with the screen's template and preview kind (single table: the
//     preview starts on page 1; page set: on page 0);
//   - in on_initial_update(): report_view::on_initial_update(), then show_source(&model or
//     &page_set, the screen's page setup), then fill the combos (report_combos.h); screens of
//     the ledger and triplicate layouts call report::ledger_initial_update and bind their
//     inputs with report::exchange_query_inputs (report_layouts.h);
//   - the 统计 button: read and check the inputs, then run_report with the computation, the
//     build of the new model or set aside and the swap that shows it;
//   - bind the print buttons to on_print_current_page / on_batch_print and the export button
//     to on_export (report_export.h for other table lists).
// The view owns its model or page set; the preview only points at it. When the view goes, after
// the screen's pages, the heap's free memory goes back to the system (give_back_freed_heap).
class report_view : public ui::form_view {
    Q_OBJECT
public:
    enum class preview_kind { single_table, page_set };

    report_view(const ui::dialog_template& t, preview_kind kind, QWidget* parent = nullptr);
    ~report_view() override;

    qzv_page_preview* preview() const { return m_preview; }
    report_navigation& navigation() const { return *m_navigation; }

    // Shows `source` (not owned) after applying the page setup to it, sizes the preview canvas
    // to one page and refreshes the navigation.
    void show_source(page_source* source, const jgpage_setup& setup);
    // After a rebuild: the current page is kept within the new pages, the buttons follow, and
    // the preview repaints.
    void refresh_pages();

    // The project chosen in combo 1002, which every report screen has. With none chosen the
    // refusal ("请选择一个项目.") is shown and false returned.
    bool chosen_project(QString& project);

    // Runs a build of the report; a refused build (report_error) is shown in a message box and
    // false returned. Nothing escapes to end the program.
    bool run_guarded(const std::function<void()>& build);

    // One 统计: the loads and the computation, then the build of the new pages aside, under the
    // "正在统计" progress dialog (the loads ask it between batches of rows whether to go on, so
    // the window repaints and 取消 stops them), then the swap. A failed computation's message or
    // a refused build is shown after the dialog has closed; on those and on 取消 the pages
    // shown stay. True when the new pages are shown.
    bool run_report(ClarquentDoc& doc, const report_run& run);

    // The output commands. Printing goes to the default printer unless a destination is set.
    void on_print_current_page();
    void on_batch_print();
    void set_print_destination(const print::destination& where) { m_destination = where; }
    // Exports every table of the source into one workbook named after the view's title, saved
    // in the export folder (the documents folder unless set) and opened. Before the first 统计
    // whose pages are shown the pages are only the blank form: it
    // says "没有可导出的内容，请先统计。" and saves nothing.
    void on_export();
    void set_export_folder(const QString& folder) { m_export_folder = folder; }

    // Connects a button of the template to a handler (nothing when the button is missing).
    void on_button(int id, const std::function<void()>& handler);

private:
    qzv_page_preview* m_preview;
    report_navigation* m_navigation;
    print::destination m_destination;
    QString m_export_folder;
    bool m_counted = false; // the pages shown are those of a 统计
};
