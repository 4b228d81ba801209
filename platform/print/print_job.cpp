#include "platform/print/print_job.h"

#include "platform/print/pdf_text_map.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <memory>

namespace print {
namespace {

const QString no_printer = QStringLiteral("没有找到默认打印机");
const QString failed = QStringLiteral("打印失败");
const QString waiting = QStringLiteral("打印任务已送出，但打印机已暂停，任务将等到打印机恢复后打印。");

struct dest_free {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};

enum class queue_state { accepting, paused, refusing };

// What CUPS says of the queue now: whether it accepts jobs, and whether it is stopped (a job
// is then kept until the queue is started again). A queue CUPS does not know refuses.
queue_state state_of(const QString& printer)
{
    const QByteArray name = printer.toLocal8Bit();
    const std::unique_ptr<cups_dest_t, dest_free> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr));
    if (!dest)
        return queue_state::refusing;
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && qstrcmp(accepting, "true") != 0)
        return queue_state::refusing;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    return state && qstrcmp(state, "5") == 0 ? queue_state::paused : queue_state::accepting;
}

} // namespace

bool has_printer(const destination& where)
{
    return !where.pdf_file.isEmpty() || !QPrinterInfo::defaultPrinter().isNull();
}

QString run_job(const destination& where, const QPageLayout& layout, const QString& name,
                int pages, const std::function<void(int, QPainter&, double)>& draw)
{
    if (!has_printer(where))
        return no_printer;
    if (pages < 1)
        return QStringLiteral("OK");
    QPrinter printer(QPrinter::HighResolution);
    queue_state state = queue_state::accepting;
    if (where.pdf_file.isEmpty()) {
        const QString queue = QPrinterInfo::defaultPrinter().printerName();
        state = state_of(queue);
        if (state == queue_state::refusing)
            return failed;
        printer.setPrinterName(queue);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(where.pdf_file);
    }
    printer.setFullPage(true);
    printer.setDocName(name);
    if (!printer.setPageLayout(layout)) {
        // A printer that refuses the custom size still gets the size and orientation.
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return failed;
    const double dpi = printer.resolution();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return failed;
        }
        painter.save();
        draw(i, painter, dpi);
        painter.restore();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return failed;
    // Qt's file reads back radicals for ideographs a font draws alike (pdf_text_map.h).
    if (!where.pdf_file.isEmpty() && !mend_pdf_text(where.pdf_file))
        return failed;
    // The job is handed to CUPS as the painter ends, and Qt does not say whether CUPS took
    // it; the outcome of that last request does.
    if (where.pdf_file.isEmpty() && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failed;
    return state == queue_state::paused ? waiting : QStringLiteral("OK");
}

} // namespace print
