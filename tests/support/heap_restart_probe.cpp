// Started by the heap-restart tests: starts itself again as the program does, then starts
// another program as the program starts its printing and spreadsheet programs. Says on stdout
// "start <GLIBC_TUNABLES as this image was given it, or ->" once for every image, then
// "name <the name the system gives the process>", "arg0 <argv[0]>", and "child <line>" for
// every line of the environment the started program found.
#include "platform/heap_policy.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // As this image was given it, nothing changed yet; written straight away, so nothing
    // buffered is left for the image that replaces this one.
    const char* given = std::getenv("GLIBC_TUNABLES");
    const QByteArray start = "start " + QByteArray(given ? given : "-") + '\n';
    if (::write(STDOUT_FILENO, start.constData(), std::size_t(start.size())) != start.size())
        return 2;
    start_again_with_huge_pages();
    QFile comm(QStringLiteral("/proc/self/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return 4;
    std::printf("name %s\n", comm.readAll().trimmed().constData());
    std::printf("arg0 %s\n", argv[0]);
    QCoreApplication app(argc, argv);
    QProcess child;
    child.start(QStringLiteral("/usr/bin/env"), {});
    if (!child.waitForFinished(30000))
        return 3;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            std::printf("child %s\n", line.constData());
    return 0;
}
