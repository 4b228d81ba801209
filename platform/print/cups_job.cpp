/*
 * Sends a PDF file to a CUPS queue, with options built from a Qt page layout. cups_options_for
 * turns the layout into name/value pairs, and submit_pdf copies them into libcups's option array,
 * which cups_options frees when the call returns.
 */
#include "platform/print/cups_job.h"

#include <QPageSize>
#include <QSizeF>

#include <cups/cups.h>

namespace print {
namespace {

// The option array libcups builds, freed with it.
class cups_options {
public:
    explicit cups_options(const cups_option_list& list)
    {
        for (const auto& [name, value] : list)
            m_count = cupsAddOption(name.constData(), value.constData(), m_count, &m_options);
    }
    ~cups_options() { cupsFreeOptions(m_count, m_options); }
    cups_options(const cups_options&) = delete;
    cups_options& operator=(const cups_options&) = delete;

    int count() const { return m_count; }
    cups_option_t* options() const { return m_options; }

private:
    int m_count = 0;
    cups_option_t* m_options = nullptr;
};

QByteArray media_of(const QPageSize& size)
{
    if (size.id() != QPageSize::Custom)
        return size.key().toLatin1();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // A custom size is named by its millimetres to six significant digits: 210.5 by 99 mm gives
    // Custom.210.5x99mm.
    return "Custom." + QByteArray::number(mm.width(), 'g', 6) + 'x'
           + QByteArray::number(mm.height(), 'g', 6) + "mm";
}

} // namespace

cups_option_list cups_options_for(const QPageLayout& layout)
{
    cups_option_list out{{"media", media_of(layout.pageSize())}};
    if (layout.orientation() == QPageLayout::Landscape)
        out.emplace_back("landscape", "");
    return out;
}

QString submit_pdf(const QString& queue, const QString& file, const QString& title,
                   const cups_option_list& options)
{
    const cups_options list(options);
    // The queue and file path go in the local 8-bit encoding, the title in UTF-8.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toLocal8Bit().constData(),
                                   file.toLocal8Bit().constData(), title.toUtf8().constData(),
                                   list.count(), list.options());
    // A job id above zero means the queue took the file, and the empty result means success.
    if (job > 0)
        return {};
    const char* why = cupsLastErrorString();
    return why && *why ? QString::fromUtf8(why) : QStringLiteral("the job was not taken");
}

} // namespace print
