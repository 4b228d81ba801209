/*
 * Classifies why start-up could not write to a folder or a file, and builds the message shown for
 * it. fault_of_failed_write tests the error number and a write-permission probe before the
 * disk-space probe, so a refused write is reported as not_writable even on a nearly full disk.
 * write_failure_text wraps failure_lines, which takes its reason line from reason_text.
 */
#include "shell/write_fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Less room than this on a file system is a full disk to the user: a book cannot even open its
// log there.
constexpr unsigned long long almost_full_bytes = 1024 * 1024;

bool almost_full(const QString& dir)
{
    struct statvfs st {};
    // A failing statvfs counts as not full, so the classification falls through to other.
    if (::statvfs(QFile::encodeName(dir).constData(), &st) != 0)
        return false;
    // Blocks free to unprivileged users times the fragment size gives bytes; anything under 1 MiB
    // counts as full.
    return static_cast<unsigned long long>(st.f_bavail) * st.f_frsize < almost_full_bytes;
}

QString reason_text(const write_failure& f)
{
    switch (f.fault) {
    case write_fault::not_writable:
        return QStringLiteral("对当前用户是只读的.");
    case write_fault::disk_full:
        return QStringLiteral("磁盘已满.");
    case write_fault::missing:
        return QStringLiteral("文件不存在.");
    case write_fault::not_readable:
        return QStringLiteral("当前用户不能读取.");
    case write_fault::damaged:
        return QStringLiteral("文件内容不正确.");
    case write_fault::empty:
        return QStringLiteral("文件是空的(0字节),不是数据库.");
    case write_fault::not_a_file:
        return QStringLiteral("不是文件.");
    case write_fault::other:
    case write_fault::none:
        break;
    }
    // For other and none, the message shows the system's own words carried in detail.
    return f.detail;
}

} // namespace

bool writable_by_this_user(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString nearest_existing_folder(const QString& path)
{
    QString dir = QDir::cleanPath(QDir(path).absolutePath());
    // Walks up one parent at a time until a folder exists, stopping at the root. Example: /a/b/c
    // with only /a present gives /a.
    while (!QFileInfo(dir).isDir() && dir != QStringLiteral("/"))
        dir = QFileInfo(dir).path();
    return dir;
}

write_fault fault_of_failed_write(const QString& dir, int error, const QString& detail)
{
    // Also not_writable when the error is unknown (0) but the access probe on dir fails.
    if (error == EACCES || error == EPERM || error == EROFS || !writable_by_this_user(dir))
        return write_fault::not_writable;
    // The text match covers failures known only by their message.
    if (error == ENOSPC || error == EDQUOT || detail.contains(QStringLiteral("disk is full")) ||
        almost_full(dir))
        return write_fault::disk_full;
    return write_fault::other;
}

QString failure_lines(const write_failure& f)
{
    return (f.is_folder ? QStringLiteral("文件夹:") : QStringLiteral("文件:")) + f.path +
           QStringLiteral("\r\n原因:") + reason_text(f);
}

QString write_failure_text(const QString& headline, const write_failure& f)
{
    return headline + QStringLiteral("\r\n\r\n") + failure_lines(f) +
           QStringLiteral("\r\n\r\n现在软件将关闭,请联系管理员。");
}
