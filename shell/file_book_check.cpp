#include "shell/file_book_check.h"

#include <QDir>
#include <QFileInfo>

write_failure file_book_problem(const QString& app_dir, const jgdb_settings& settings, bool open_failed)
{
    if (!settings.data_base_name.isEmpty() ||
        settings.provider.trimmed().compare(u"SQLite", Qt::CaseInsensitive) != 0 ||
        settings.server.isEmpty())
        return {};
    const QString book = QDir::cleanPath(QDir(app_dir).absoluteFilePath(settings.server));
    // The folder first: one this user may not enter hides whether the book is there.
    const QString folder = QFileInfo(book).path();
    if (QFileInfo(folder).isDir() && !writable_by_this_user(folder))
        return {folder, true, write_fault::not_writable, {}};
    if (!QFileInfo(book).isFile())
        return {};
    for (const QString& file :
         {book, book + QStringLiteral("-wal"), book + QStringLiteral("-shm")}) {
        if (QFileInfo::exists(file) && !writable_by_this_user(file))
            return {file, false, write_fault::not_writable, {}};
    }
    if (open_failed && fault_of_failed_write(folder, 0, {}) == write_fault::disk_full)
        return {folder, true, write_fault::disk_full, {}};
    return {};
}

QString file_book_failure_text(const write_failure& failure)
{
    return write_failure_text(QStringLiteral("无法打开数据库!"), failure);
}
