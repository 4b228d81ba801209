/*
 * Prints a page source's pages through print::run_job, one printer page per report page, and backs
 * the report views' print buttons. The source's page setup becomes the job's paper, and each page
 * is drawn at the printer's dpi scaled by reference_dpi. Any result other than "OK" or the
 * cancelled result is shown to the user. Batch printing checks for a printer and for pages, asks
 * for the range in a dialog, then prints under a progress dialog.
 */
#include "reports/engine/views/report_printing.h"

#include "platform/print/paper.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/progress_dialog.h"
#include "reports/engine/views/piliang_dayin_dlg.h"

#include <QPainter>

namespace report {
namespace {

const QString single_page_job = QStringLiteral(" 单页采购单");
const QString batch_job = QStringLiteral("批量打印采购单");

QString print_pages(const page_source& source, int first, int count, const QString& name,
                    const print::destination& where, work_progress* progress = nullptr)
{
    return print::run_job(
        where, page_layout(source.page_setup()), name, count,
        [&](int i, QPainter& painter, double dpi) { source.draw_page(first + i, painter, dpi / reference_dpi); },
        progress);
}

void show_failure(const QString& result, QWidget* owner)
{
    // A cancelled job is not a failure, so neither it nor "OK" is shown.
    if (result != QStringLiteral("OK") && result != print::job_cancelled())
        ui::show_message(result, QString(), ui::icon_exclamation, ui::buttons_ok, owner);
}

} // namespace

QPageLayout page_layout(const jgpage_setup& setup)
{
    print::paper p;
    p.width_mm = setup.paper_width_mm;
    p.height_mm = setup.paper_height_mm;
    p.paper_code = setup.paper_code;
    p.orientation = setup.orientation;
    return print::page_layout_for(p);
}

QString print_current_page(const page_source& source, int current,
                           const print::destination& where)
{
    // Nothing built yet: no job, not even an empty one.
    if (print::has_printer(where) && source.page_count() < 1)
        return QStringLiteral("OK");
    // Without a printer the call still reaches run_job, whose result goes back to the caller to be
    // shown.
    return print_pages(source, current, 1, single_page_job, where);
}

QString print_page_range(const page_source& source, int first, int last,
                         const print::destination& where, work_progress* progress)
{
    // Without a printer a zero-page job is started only for run_job's result, before the range is
    // looked at.
    if (!print::has_printer(where))
        return print_pages(source, first, 0, batch_job, where);
    if (first > last)
        return QStringLiteral("OK");
    return print_pages(source, first, last - first + 1, batch_job, where, progress);
}

void on_print_current_page(const page_source& source, int current, QWidget* owner,
                           const print::destination& where)
{
    show_failure(print_current_page(source, current, where), owner);
}

void on_batch_print(const page_source& source, QWidget* owner, const print::destination& where)
{
    if (!print::has_printer(where)) {
        // With no printer the range 1..0 reaches the zero-page job, so its message is shown
        // without the range dialog.
        show_failure(print_page_range(source, 1, 0, where), owner);
        return;
    }
    if (source.page_count() < 1) {
        // Nothing built yet: no range to ask for.
        ui::show_message(QStringLiteral("没有可打印的页!"), QString(), ui::icon_none, ui::buttons_ok,
                         owner);
        return;
    }
    piliang_dayin_dlg dlg(owner);
    dlg.total_pages = source.page_count();
    if (dlg.do_modal() != ui::id_ok)
        return;
    // Hundreds of pages take many seconds: past half a second the job shows how far it has
    // come, with 取消.
    progress_dialog progress(owner, QStringLiteral("正在打印"));
    // The progress is finished only after the job returns, and any failure is shown after that.
    const QString result = print_page_range(source, dlg.first_page, dlg.last_page, where, &progress);
    progress.finish();
    show_failure(result, owner);
}

} // namespace report
