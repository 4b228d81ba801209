#include "shell/file_book_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Whether a file's first 100 bytes are the header of a SQLite book that the file holds whole:
// the header's page count of its page size, where the header tells it (a book cut short, its
// header still saying SQLite, holds fewer bytes), and whole pages.
bool looks_whole(const QByteArray& header, qint64 file_size)
{
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    const auto byte = [&](int at) { return quint32(quint8(header[at])); };
    const auto word = [&](int at) { return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3); };
    const quint32 page_size = (byte(16) << 8 | byte(17)) == 1 ? 65536 : (byte(16) << 8 | byte(17));
    if (page_size < 512 || (page_size & (page_size - 1)) != 0 || file_size % page_size != 0)
        return false;
    // The page count is valid when the change counter and the version-valid-for number agree.
    const quint32 pages = word(28);
    if (pages != 0 && word(24) == word(92) && qint64(pages) * page_size > file_size)
        return false;
    return true;
}

} // namespace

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
    if (!QFileInfo::exists(book))
        return {};
    // A folder where the book should be is no book: named, as a file that is no database is.
    if (!QFileInfo(book).isFile())
        return open_failed ? write_failure{book, false, write_fault::not_a_file, {}} : write_failure{};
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
        if (!looks_whole(file.read(100), QFileInfo(book).size()))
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
