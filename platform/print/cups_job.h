#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <utility>
#include <vector>

namespace print {

using cups_option_list = std::vector<std::pair<QByteArray, QByteArray>>;

// The IPP options of a job on the paper of `layout`: the media (its name as the printer knows
// it, a custom size as "Custom.WxHmm", held in portrait) and landscape when the layout is.
// Copies and sides are left to the queue's own settings.
cups_option_list cups_options_for(const QPageLayout& layout);

// Hands the PDF file to the CUPS queue as one job titled `title`. Empty when CUPS took it,
// else CUPS's reason.
QString submit_pdf(const QString& queue, const QString& file, const QString& title,
                   const cups_option_list& options);

} // namespace print
