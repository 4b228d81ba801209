#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <utility>
#include <vector>

namespace print {

// How many copies and which sides a job asks the queue for; the defaults leave both to the
// queue's own settings.
struct job_settings {
    int copies = 1;
    enum class sides { queue_default, one_sided, two_sided } duplex = sides::queue_default;
};

using cups_option_list = std::vector<std::pair<QByteArray, QByteArray>>;

// The IPP options of a job on the paper of `layout`: the media (its name as the printer knows
// it, a custom size as "Custom.WxHmm", held in portrait), landscape when the layout is, the
// copies beyond one, and the sides (two-sided binds on the long edge of the page as it reads).
cups_option_list cups_options_for(const QPageLayout& layout, const job_settings& settings);

// Hands the PDF file to the CUPS queue as one job titled `title`. Empty when CUPS took it,
// else CUPS's reason.
QString submit_pdf(const QString& queue, const QString& file, const QString& title,
                   const cups_option_list& options);

} // namespace print
