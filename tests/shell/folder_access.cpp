/*
 * Test helpers for conditions that the ordinary owner of the files cannot make: running a check as
 * another account in a forked child, opening the folders above a path to everyone, mounting a
 * tmpfs for a scope, and filling a file until writes fail.
 */
#include "folder_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

} // namespace

int as_other_user(const std::function<int()>& check, gid_t extra_group)
{
    if (::geteuid() != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const gid_t groups[] = {extra_group};
        const int count = extra_group == gid_t(-1) ? 0 : 1;
        // The groups and group id are set first, because after setuid to nobody the child can no
        // longer change them. Exit code 100 marks a failed drop, and 101 below marks a child that
        // did not exit normally.
        if (::setgroups(size_t(count), groups) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
            ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

void open_the_way_to(const QString& path)
{
    // Walks from the path up through each parent, stopping before /, adding search for all
    // accounts and full access for the owner; entries that are not directories are skipped.
    for (QString dir = QFileInfo(path).absoluteFilePath(); dir != QStringLiteral("/");
         dir = QFileInfo(dir).path()) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(dir);
        if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            ::chmod(name.constData(), (st.st_mode & 07777) | 0711);
    }
}

scoped_tmpfs::scoped_tmpfs(const QString& folder, const QString& options) : m_folder(folder)
{
    QDir().mkpath(folder);
    m_mounted = ::mount("storeroom-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                        options.toLatin1().constData()) == 0;
}

scoped_tmpfs::~scoped_tmpfs()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void fill_the_disk(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // What is left is smaller than a block.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}
