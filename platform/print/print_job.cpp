#include "platform/print/print_job.h"

#include "platform/print/cups_job.h"
#include "platform/print/pdf_text_map.h"
#include "platform/print/text_recorder.h"
#include "platform/work_progress.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryDir>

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

QString job_cancelled()
{
    return QStringLiteral("打印已取消");
}

QString write_pdf(const QString& path, const QPageLayout& layout, const QString& name, int pages,
                  const std::function<void(int, QPainter&, double)>& draw, work_progress* progress)
{
    // Qt writes its file aside; the file at path is the mended one, saved whole.
    const QTemporaryDir aside;
    if (!aside.isValid())
        return failed;
    const QString drawn_file = aside.filePath(QStringLiteral("drawn.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(drawn_file);
    printer.setFullPage(true);
    printer.setDocName(name);
    if (!printer.setPageLayout(layout)) {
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
        if (!advance(progress, i + 1, pages)) {
            painter.end();
            return job_cancelled();
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return failed;
    // Qt's file reads a glyph back as the lowest code point the font gives it, or as nothing
    // (pdf_text_map.h): the pages are drawn once more to learn what each glyph was drawn for.
    const std::optional<drawn_glyphs> drawn = record_drawn_text(printer, dpi, pages, draw, progress);
    if (!drawn)
        return job_cancelled();
    QFile in(drawn_file);
    if (!in.open(QIODevice::ReadOnly))
        return failed;
    const QByteArray mended = with_drawn_characters(in.readAll(), *drawn);
    in.close();
    if (progress && !progress->go_on())
        return job_cancelled();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(mended) != mended.size() || !out.commit())
        return failed;
    return QStringLiteral("OK");
}

QString run_job(const destination& where, const QPageLayout& layout, const QString& name,
                int pages, const std::function<void(int, QPainter&, double)>& draw,
                work_progress* progress)
{
    if (!has_printer(where))
        return no_printer;
    if (pages < 1)
        return QStringLiteral("OK");
    if (!where.pdf_file.isEmpty())
        return write_pdf(where.pdf_file, layout, name, pages, draw, progress);
    const QString queue = QPrinterInfo::defaultPrinter().printerName();
    const queue_state state = state_of(queue);
    if (state == queue_state::refusing)
        return failed;
    // The queue gets the mended file, not the one Qt would hand it, so that a PDF printer or
    // a queue that keeps PDF reads the characters drawn.
    const QTemporaryDir spool;
    if (!spool.isValid())
        return failed;
    const QString file = spool.filePath(QStringLiteral("job.pdf"));
    if (const QString written = write_pdf(file, layout, name, pages, draw, progress);
        written != QStringLiteral("OK"))
        return written;
    if (const QString refused = submit_pdf(queue, file, name, cups_options_for(layout));
        !refused.isEmpty()) {
        qWarning("The print job was not taken: %s", qUtf8Printable(refused));
        return failed;
    }
    return state == queue_state::paused ? waiting : QStringLiteral("OK");
}

} // namespace print
