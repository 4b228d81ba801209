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
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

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

namespace {

// The steps a job's progress counts: a page drawn (and its texts recorded) is a step, and the
// work after the last page is weighed in pages too, so that the bar moves on while the file is
// closed, mended, written and handed to the queue, and is full only once the job is done. The
// label counts the pages drawn.
class job_steps {
public:
    job_steps(work_progress* progress, int pages, bool sends)
        : m_progress(progress), m_pages(pages),
          m_closing(weight(pages, closing_per_page)), m_writing(weight(pages, writing_per_page)),
          m_sending(sends ? weight(pages, sending_per_page) : 0)
    {
    }

    bool page_drawn(int drawn) { return at(drawn); }
    // The file Qt wrote is closed (its fonts embedded).
    bool closed() { return at(m_pages + m_closing); }
    // part (0..1) of the mended file written.
    bool writing(double part) { return at(m_pages + m_closing + part_of(m_writing, part)); }
    // The file is made, or the job taken: the work is done.
    void done() { advance_counting(m_progress, total(), total(), m_pages, m_pages); }
    // Between steps that cannot count themselves.
    bool go_on() { return !m_progress || m_progress->go_on(); }

private:
    // What each part after the drawing weighs, in pages' worth per page: on a long job of the
    // ten-year book they took under a hundredth of the job (bench_print_memory's
    // after_last_page_s); a few hundredths leave room for a slower disk or queue.
    static constexpr double closing_per_page = 0.01;
    static constexpr double writing_per_page = 0.02;
    static constexpr double sending_per_page = 0.01;

    static int weight(int pages, double per_page) { return std::max(1, int(pages * per_page)); }
    static int part_of(int steps, double part) { return int(steps * std::clamp(part, 0.0, 1.0)); }
    int total() const { return m_pages + m_closing + m_writing + m_sending; }
    // Short of full: the bar is full once the job is done.
    bool at(int done)
    {
        return advance_counting(m_progress, std::min(done, total() - 1), total(), std::min(done, m_pages), m_pages);
    }

    work_progress* m_progress;
    int m_pages;
    int m_closing;
    int m_writing;
    int m_sending;
};

// Draws the pages into a PDF at path, as write_pdf says, telling steps.
QString write_pdf_steps(const QString& path, const QPageLayout& layout, const QString& name, int pages,
                        const std::function<void(int, QPainter&, double)>& draw, job_steps& steps)
{
    // Qt writes its file aside; the file at path is the mended one, saved whole.
    const QTemporaryDir aside;
    if (!aside.isValid())
        return failed;
    const QString drawn_file = aside.filePath(QStringLiteral("drawn.pdf"));
    std::optional<drawn_glyphs> drawn;
    {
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
        // Qt's file reads a glyph back as the lowest code point the font gives it, or as nothing
        // (pdf_text_map.h): each page is drawn once more, right after, to learn what each glyph
        // was drawn for.
        text_recorder recorder(printer);
        for (int i = 0; i < pages; ++i) {
            if (i > 0 && !printer.newPage()) {
                painter.end();
                return failed;
            }
            painter.save();
            draw(i, painter, dpi);
            painter.restore();
            recorder.record_page(i, dpi, draw);
            if (!steps.page_drawn(i + 1)) {
                painter.end();
                return job_cancelled();
            }
        }
        if (!painter.end() || printer.printerState() == QPrinter::Error)
            return failed;
        drawn = recorder.take();
    }
    if (!steps.closed())
        return job_cancelled();
    // Read through a mapping and written in pieces, each piece of the mapping let go once
    // copied: a long job's file is never held whole.
    QFile in(drawn_file);
    if (!in.open(QIODevice::ReadOnly) || in.size() == 0)
        return failed;
    uchar* mapped = in.map(0, in.size());
    if (!mapped)
        return failed;
    const QByteArray pdf = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), in.size());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return failed;
    bool stopped = false;
    const qint64 page_size = ::sysconf(_SC_PAGESIZE);
    const bool written = write_with_drawn_characters(out, pdf, *drawn, [&](qint64 copied) {
        if (const qint64 done = copied / page_size * page_size; done > 0)
            ::madvise(mapped, std::size_t(done), MADV_DONTNEED);
        stopped = !steps.writing(double(copied) / double(pdf.size()));
        return !stopped;
    });
    drawn.reset();
    if (stopped || !steps.go_on()) {
        out.cancelWriting();
        return job_cancelled();
    }
    if (!written || !out.commit())
        return failed;
    return QStringLiteral("OK");
}

} // namespace

QString write_pdf(const QString& path, const QPageLayout& layout, const QString& name, int pages,
                  const std::function<void(int, QPainter&, double)>& draw, work_progress* progress)
{
    job_steps steps(progress, pages, false);
    const QString result = write_pdf_steps(path, layout, name, pages, draw, steps);
    if (result == QStringLiteral("OK"))
        steps.done();
    return result;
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
    job_steps steps(progress, pages, true);
    if (const QString written = write_pdf_steps(file, layout, name, pages, draw, steps);
        written != QStringLiteral("OK"))
        return written;
    // The last moment 取消 is heard: once the queue has the file, the job is sent.
    if (!steps.go_on())
        return job_cancelled();
    if (const QString refused = submit_pdf(queue, file, name, cups_options_for(layout));
        !refused.isEmpty()) {
        qWarning("The print job was not taken: %s", qUtf8Printable(refused));
        return failed;
    }
    steps.done();
    return state == queue_state::paused ? waiting : QStringLiteral("OK");
}

} // namespace print
