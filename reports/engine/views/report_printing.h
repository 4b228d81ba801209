#pragma once

#include "platform/print/print_job.h"
#include "reports/engine/page_source.h"

#include <QPageLayout>
#include <QString>

class QWidget;
class work_progress;

namespace report {

// The paper a page setup asks the printer for (its size as held in portrait, the paper code,
// the orientation).
QPageLayout page_layout(const jgpage_setup& setup);

// Prints page `current` of the source as a one-page job " 单页采购单" at printer dpi / 96.
// A page outside the source prints an empty page. Returns "OK" or the message for the user.
QString print_current_page(const page_source& source, int current,
                           const print::destination& where = {});

// Prints pages first..last as the job "批量打印采购单", one printer page per report page.
// first > last starts no job and returns "OK". The progress hears the pages drawn and then the
// job's file closed, written and sent, full only once the job is sent (print::run_job); when it
// says stop, no job is sent, no file is made and print::job_cancelled() is returned.
QString print_page_range(const page_source& source, int first, int last,
                         const print::destination& where = {}, work_progress* progress = nullptr);

// The views' print buttons: print, and show a failure (no default printer, a job that cannot
// start) in a message box. The batch flow asks for the range with the "批量打印" dialog first
// (a source without pages says "没有可打印的页!" instead); Cancel prints nothing. A batch job
// that runs past half a second shows "正在打印" with the pages drawn and 取消, which sends no
// job, makes no file and tells nothing.
void on_print_current_page(const page_source& source, int current, QWidget* owner,
                           const print::destination& where = {});
void on_batch_print(const page_source& source, QWidget* owner,
                    const print::destination& where = {});

} // namespace report
