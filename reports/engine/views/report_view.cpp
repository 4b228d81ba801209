/*
 * Implements report_view, the base screen that puts a page preview in place of template control
 * 1019, attaches the navigation to it and runs the 统计, print and export commands. run_report loads
 * and computes under a progress dialog, builds the new pages through run_guarded, then calls the
 * run's show step and marks the view as counted. on_export refuses until then. Print and export go
 * through the preview's current source and do nothing, or refuse, when there is none.
 */
#include "reports/engine/views/report_view.h"

#include "data/doc/result_text.h"
#include "data/query/report_refusals.h"
#include "data/watched_loads.h"
#include "platform/heap_policy.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/progress_dialog.h"
#include "reports/engine/report_error.h"
#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_export.h"
#include "reports/engine/views/report_navigation.h"
#include "reports/engine/views/report_printing.h"

#include <QAbstractButton>
#include <QComboBox>

namespace {

constexpr int preview_id = 1019;
constexpr int project_id = 1002;

} // namespace

report_view::report_view(const ui::dialog_template& t, preview_kind kind, QWidget* parent)
    : ui::form_view(t, parent)
{
    // The placeholder may be missing, and then the preview is created without taking its geometry.
    QWidget* placeholder = control<QWidget>(preview_id);
    if (kind == preview_kind::single_table)
        m_preview = new qzv_print_table_ctrl(form());
    else
        m_preview = new qzv_docs_ctrl(form());
    if (placeholder) {
        // Kept hidden: a form laid out again in another size places the preview where it is.
        m_preview->setGeometry(placeholder->geometry());
        // The id's object name moves from the hidden placeholder to the preview.
        placeholder->setObjectName(QString());
        placeholder->hide();
    }
    m_preview->setObjectName(QString::number(preview_id));
    m_preview->show();
    m_navigation = new report_navigation(form(), m_preview, this);
    set_layout_list(m_preview);
}

report_view::~report_view()
{
    // The screen's pages and what it computed them from are gone by now (they are the derived
    // screen's); after a long 统计 that is hundreds of megabytes of freed heap, of a size the
    // heap policy keeps for the next build, which no other screen reuses.
    give_back_freed_heap();
}

void report_view::show_source(page_source* source, const jgpage_setup& setup)
{
    if (source)
        source->set_page_setup(setup);
    // The source is set before the navigation updates, because the navigation reads the page count
    // from the preview's source; a null source is passed on with no setup applied.
    m_preview->set_source(source);
    m_preview->fit_canvas();
    m_navigation->update();
    m_preview->repaint_page();
}

void report_view::refresh_pages()
{
    m_navigation->update();
    m_preview->repaint_page();
}

bool report_view::chosen_project(QString& project)
{
    auto* combo = control<QComboBox>(project_id);
    // check_project_chosen is told only whether a combo exists with an item selected; a non-empty
    // text is its refusal, shown here.
    const QString refused = check_project_chosen(combo && combo->currentIndex() >= 0);
    if (!refused.isEmpty()) {
        ui::show_message(refused, QString(), ui::icon_none, ui::buttons_ok, this);
        return false;
    }
    project = combo->currentText();
    return true;
}

bool report_view::run_guarded(const std::function<void()>& build)
{
    try {
        build();
        return true;
    } catch (const report_error& e) {
        ui::show_message(e.text(), QString(), ui::icon_exclamation, ui::buttons_ok, this);
    }
    return false;
}

bool report_view::run_report(ClarquentDoc& doc, const report_run& run)
{
    progress_dialog progress(this, QStringLiteral("正在统计"));
    QString computed;
    {
        // The loads are watched by the progress dialog only while the computation runs; leaving
        // the scope ends the watch before the cancel check.
        const watched_loads watched(doc, progress);
        computed = run.compute();
    }
    // A 取消 during the loads ends the run without a message, returning before show(), so the shown
    // pages stay.
    if (progress.cancelled())
        return false;
    // A message closes the progress dialog before it shows.
    if (computed != result_ok) {
        ui::show_message(computed, QString(), ui::icon_none, ui::buttons_ok, this);
        return false;
    }
    // A build that returns after 取消 counts as not built, so show() is skipped and m_counted stays
    // as it was.
    const bool built = run_guarded([&] { run.build(progress); }) && !progress.cancelled();
    progress.finish();
    if (!built)
        return false;
    run.show();
    // From here on on_export writes; a later failed or cancelled run leaves the flag set, since
    // the earlier pages stay shown.
    m_counted = true;
    return true;
}

void report_view::on_print_current_page()
{
    if (page_source* source = m_preview->source())
        report::on_print_current_page(*source, m_preview->current_page(), this, m_destination);
}

void report_view::on_batch_print()
{
    if (page_source* source = m_preview->source())
        report::on_batch_print(*source, this, m_destination);
}

void report_view::on_export()
{
    page_source* source = m_preview->source();
    // Before a successful 统计 the source holds only the blank form, so nothing is exported.
    if (!source || !m_counted) {
        report::tell_nothing_to_export(this);
        return;
    }
    // The progress dialog lives inside the guarded call, so it is destroyed before a caught
    // report_error's message is shown.
    run_guarded([&] {
        progress_dialog progress(this, QStringLiteral("正在导出"));
        report::export_report(*source, windowTitle(), this,
                              m_export_folder.isEmpty() ? sheet::documents_folder() : m_export_folder,
                              &progress);
    });
}

void report_view::on_button(int id, const std::function<void()>& handler)
{
    // The handler is copied into the connection; a missing button leaves it unconnected.
    if (auto* b = control<QAbstractButton>(id))
        connect(b, &QAbstractButton::clicked, this, [handler] { handler(); });
}
