#include "shell/file_book_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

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
    if (open_failed) {
        // A file that is no database is the user's own: named, never rewritten.
        QFile file(book);
        if (QFileInfo(book).size() == 0)
            return {book, false, write_fault::empty, {}};
        if (!file.open(QIODevice::ReadOnly))
            return {book, false, write_fault::not_readable, {}};
        if (!file.read(16).startsWith(QByteArrayLiteral("SQLite format 3\0")))
            return {book, false, write_fault::damaged, {}};
    }
    return {};
}

write_failure program_folder_problem(const QString& app_dir)
{
    // A shared folder whose group this user is not in: its settings cannot even be read, and
    // the defaults would name a server nobody set up.
    const QByteArray folder = QFile::encodeName(app_dir);
    if (QFileInfo(app_dir).isDir() && ::access(folder.constData(), R_OK | X_OK) != 0)
        return {app_dir, true, write_fault::not_readable, {}};
    const QString ini = app_dir + QStringLiteral("/mervik.ini");
    if (QFileInfo::exists(ini) && ::access(QFile::encodeName(ini).constData(), R_OK) != 0)
        return {ini, false, write_fault::not_readable, {}};
    return {};
}

QString file_book_failure_text(const write_failure& failure)
{
    return write_failure_text(QStringLiteral("无法打开数据库!"), failure);
}
