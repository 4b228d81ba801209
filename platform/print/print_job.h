#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPainter;
class work_progress;

namespace print {

// Where a job goes: the default printer of the system (CUPS), or a PDF file (tests, and any
// caller that wants a file).
struct destination {
    QString pdf_file; // empty: the default printer
};

// Whether a default printer exists (always true for a PDF destination).
bool has_printer(const destination& where);

// The result of a job its progress stopped: nothing was sent to the printer and no file was
// made; there is nothing to tell the user.
QString job_cancelled();

// Draws `pages` pages into a PDF file at path as run_job draws them, with every glyph mapped
// back to the character drawn (pdf_text_map.h). "OK", "打印失败" when the file cannot be
// written, or job_cancelled() when the progress said stop. The file at path is replaced only
// once complete: a failed or stopped job leaves what was there. The file a printer's job hands
// to CUPS is written by this. `draw` is called twice a page, the second time right after the
// first, on a device that only records the texts (text_recorder.h): it must draw the same both
// times. The progress hears each page drawn and then the file's closing and writing, all in
// steps of one count (advance_counting, the label counting the pages); it is full only once
// the file is made. Qt's file is never held whole in memory: it is mended and written from a
// mapping, piece by piece.
QString write_pdf(const QString& path, const QPageLayout& layout, const QString& name, int pages,
                  const std::function<void(int, QPainter&, double)>& draw,
                  work_progress* progress = nullptr);

// Draws one job of `pages` pages on the destination, each page with the full sheet of `layout`
// as the painter's coordinate space in device units; `draw(i, painter, dpi)` draws page i
// (0-based). Returns "OK", "没有找到默认打印机" when there is no default printer, or "打印失败"
// when the job cannot start, a page cannot be added, the printer's queue does not accept jobs
// (CUPS's printer-is-accepting-jobs) or CUPS refused the job. A stopped queue takes the job and
// keeps it: the result then says the job waits for the printer. pages < 1 starts no job. A PDF
// file, and the file a printer is handed (written to a temporary folder, removed after the
// job went to CUPS, with the paper and orientation of the layout as its options), map every
// glyph back to the character drawn (pdf_text_map.h). The progress hears the job as write_pdf
// tells it, the handing to the queue counted too: full only once the queue took the job. When
// it says stop, no job is sent, no file is made and job_cancelled() is returned.
QString run_job(const destination& where, const QPageLayout& layout, const QString& name,
                int pages, const std::function<void(int, QPainter&, double)>& draw,
                work_progress* progress = nullptr);

} // namespace print
