/*
 * Keeps one process-wide opener in a function-local static, built on first use; set_file_opener
 * replaces it and open_file calls whatever was set last.
 */
#include "platform/sheet/file_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace sheet {

namespace {

bool open_with_desktop(const QString& file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

file_opener& current_opener()
{
    static file_opener opener = open_with_desktop;
    return opener;
}

} // namespace

void set_file_opener(file_opener opener)
{
    current_opener() = opener ? std::move(opener) : file_opener(open_with_desktop);
}

bool open_file(const QString& file)
{
    return current_opener()(file);
}

} // namespace sheet
