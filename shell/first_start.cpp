#include "shell/first_start.h"

#include "platform/ado/database_error.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

const QString book_name = QStringLiteral("book_db.sqlite");

write_failure file_failure(const QString& path, write_fault fault, const QString& detail = {})
{
    return {path, false, fault, detail};
}

write_failure failed_write(const QString& path, int error, const QString& detail)
{
    const QString dir = QFileInfo(path).path();
    const write_fault fault = fault_of_failed_write(dir, error, detail);
    // A folder this user may not write names the folder, not the file that was to be in it.
    if (fault == write_fault::not_writable && !writable_by_this_user(dir))
        return {dir, true, fault, detail};
    return file_failure(path, fault, detail);
}

write_failure create_book(const QString& book, const QString& schema_path)
{
    QFile schema(schema_path);
    if (!schema.open(QIODevice::ReadOnly))
        return file_failure(schema_path, schema.exists() ? write_fault::other : write_fault::missing,
                            schema.errorString());
    // Made under another name and then renamed, so a start killed half-way leaves no half book
    // that the next start would take as the user's.
    const QString partial = book + QStringLiteral(".new");
    QFile::remove(partial);
    try {
        ado::sqlite::create_database(partial, QString::fromUtf8(schema.readAll()));
    } catch (const ado::database_error& e) {
        QFile::remove(partial);
        return failed_write(book, 0, e.description());
    }
    if (!QFile::rename(partial, book)) {
        const int error = errno;
        QFile::remove(partial);
        return failed_write(book, error, {});
    }
    return {};
}

} // namespace

write_failure lay_out_first_start(const QString& app_dir, const QString& schema_path)
{
    const QString ini = app_dir + QStringLiteral("/mervik.ini");
    if (QFileInfo::exists(ini))
        return {};
    errno = 0;
    if (!QDir().mkpath(app_dir)) {
        const int error = errno;
        const QString parent = nearest_existing_folder(app_dir);
        return {parent, true, fault_of_failed_write(parent, error, {}), {}};
    }
    if (!writable_by_this_user(app_dir))
        return {app_dir, true, write_fault::not_writable, {}};

    const QString book = app_dir + u'/' + book_name;
    if (!QFileInfo::exists(book)) {
        const write_failure failed = create_book(book, schema_path);
        if (failed.failed())
            return failed;
    }

    // The settings scripts/run writes: the file database selected by an empty database name.
    // Written whole, so an interrupted first start leaves no half settings file behind.
    QSaveFile file(ini);
    const QByteArray content =
        "[ado]\nprovider=SQLite\nserver=" + book_name.toUtf8() + "\ndata_base_name=\nuser_name=\n";
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        const int error = errno;
        return failed_write(ini, error, file.errorString());
    }
    return {};
}

QString first_start_failure_text(const write_failure& failure)
{
    return write_failure_text(QStringLiteral("无法建立数据文件夹!"), failure);
}
