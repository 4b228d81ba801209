#include "platform/print/print_job.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {
namespace {

const QString no_printer = QStringLiteral("没有找到默认打印机");
const QString failed = QStringLiteral("打印失败");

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
    if (where.pdf_file.isEmpty()) {
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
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
    return QStringLiteral("OK");
}

} // namespace print
