#pragma once

#include <QStringList>

#include <string>

#include <cstdlib>

#include <dirent.h>
#include <unistd.h>

// The files this process holds open, a line "<descriptor> <what it names>" each ("7 /tmp/x
// (deleted)" for a removed file still held): what any ending of an export must leave as it
// found it.
inline std::string open_files()
{
    QStringList files;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return "/proc/self/fd cannot be read";
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == ::dirfd(dir))
            continue;
        char target[4096];
        const ssize_t n = ::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target);
        files << QStringLiteral("%1 %2").arg(QString::fromLatin1(entry->d_name),
                                             QString::fromLocal8Bit(target, n < 0 ? 0 : n));
    }
    ::closedir(dir);
    files.sort();
    return files.join(u'\n').toStdString();
}
