#include "shell/process_start.h"

#include "platform/sheet/file_opener.h"
#include "platform/sheet/sheet_export.h"
#include "platform/sheet/worksheet.h"

#include "support/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct child_end {
    int status = 0;
    std::string said;
};

// An export in a child process under a file-size limit (ulimit -f), started as the program
// starts or not at all.
child_end export_under_limit(bool started, const QString& folder)
{
    sheet::worksheet s;
    for (int row = 1; row <= 1500; ++row)
        s.set_value({row, 1}, QStringLiteral("第%1行的一段文字").arg(row));
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return {-1, "no pipe"};
    const pid_t child = ::fork();
    if (child < 0)
        return {-1, "no child"};
    if (child == 0) {
        ::close(pipe_ends[0]);
        std::signal(SIGXFSZ, SIG_DFL); // as a fresh process has it
        if (started)
            start_process();
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const sheet::export_result r = sheet::export_sheet(s, QStringLiteral("盘点"), folder);
        const QByteArray said = (r.ok() ? QStringLiteral("saved") : r.error).toUtf8();
        [[maybe_unused]] const auto written = ::write(pipe_ends[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    child_end end;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        end.said.append(buffer, std::size_t(n));
    ::close(pipe_ends[0]);
    ::waitpid(child, &end.status, 0);
    return end;
}

} // namespace

// Under a file-size limit the program goes on: the export past the limit fails with its
// reason and leaves no file, where a process without the start-up ends on SIGXFSZ.
TEST(ProcessStart, AWritePastTheFileSizeLimitFailsAndTheProgramGoesOn)
{
    temp_dir dir;
    sheet::set_file_opener([](const QString&) { return true; });
    const child_end started = export_under_limit(true, dir.path());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    const child_end bare = export_under_limit(false, dir.path());
    sheet::set_file_opener({});

    ASSERT_TRUE(WIFEXITED(started.status)) << "ended by signal " << WTERMSIG(started.status);
    EXPECT_EQ(started.said,
              QStringLiteral("导出失败：无法写入“%1”。\n文件超出了允许的大小，文件没有写完。")
                  .arg(dir.path())
                  .toStdString());
    EXPECT_TRUE(WIFSIGNALED(bare.status) && WTERMSIG(bare.status) == SIGXFSZ) << bare.said;
}
