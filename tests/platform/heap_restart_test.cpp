#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct probe_run {
    QStringList starts;      // GLIBC_TUNABLES as each image was given it ("-" for none)
    QStringList child_lines; // the environment of the program it started
    QString name;            // the process's name in the last image (/proc/PID/comm)
    QString arg0;            // its argv[0] there
};

// The probe (tests/support/heap_restart_probe.cpp) under the environment given: the caller's,
// less the tunables and the restart's marker, plus `set`; started as `program` with
// `arguments`, the probe itself by default.
probe_run run_probe(const QStringList& set, const QString& program = QStringLiteral(HEAP_RESTART_PROBE),
                    const QStringList& arguments = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("STOREROOM_HEAP_RESTARTED"));
    for (const QString& pair : set)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    probe_run run;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "the probe did not end (it starts itself again and again?)";
        return run;
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("start ")))
            run.starts << line.mid(6);
        else if (line.startsWith(QStringLiteral("child ")))
            run.child_lines << line.mid(6);
        else if (line.startsWith(QStringLiteral("name ")))
            run.name = line.mid(5);
        else if (line.startsWith(QStringLiteral("arg0 ")))
            run.arg0 = line.mid(5);
    }
    return run;
}

QStringList ours(const QStringList& env)
{
    QStringList out;
    for (const QString& line : env)
        if (line.startsWith(QStringLiteral("GLIBC_TUNABLES=")) ||
            line.startsWith(QStringLiteral("STOREROOM_HEAP_RESTARTED=")))
            out << line;
    return out;
}

} // namespace

// The program starts itself again at most once, with huge pages for the heap, and the programs
// it starts see the tunables as the user gave them and no trace of the restart.
TEST(HeapRestart, StartsAgainAtMostOnceAndLeavesStartedProgramsTheUsersEnvironment)
{
    const struct {
        const char* name;
        QStringList set;
        QStringList starts;
        QStringList child_sees;
    } cases[] = {
        {"nothing set", {}, {"-", "glibc.malloc.hugetlb=1"}, {}},
        {"the user's own tunable",
         {"GLIBC_TUNABLES=glibc.malloc.tcache_count=3"},
         {"glibc.malloc.tcache_count=3", "glibc.malloc.tcache_count=3:glibc.malloc.hugetlb=1"},
         {"GLIBC_TUNABLES=glibc.malloc.tcache_count=3"}},
        {"an empty tunables variable",
         {"GLIBC_TUNABLES="},
         {"", "glibc.malloc.hugetlb=1"},
         {"GLIBC_TUNABLES="}},
        {"huge pages chosen by the user",
         {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"},
         {"glibc.malloc.hugetlb=0"},
         {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}},
        // What the restarted image sees when the C library dropped the tunables it was given.
        {"restarted, the tunables dropped", {"STOREROOM_HEAP_RESTARTED=-"}, {"-"}, {}},
        {"restarted, the user's tunable dropped",
         {"STOREROOM_HEAP_RESTARTED==glibc.malloc.tcache_count=3"},
         {"-"},
         {"GLIBC_TUNABLES=glibc.malloc.tcache_count=3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const probe_run run = run_probe(c.set);
        EXPECT_EQ(run.starts, c.starts);
        EXPECT_FALSE(run.child_lines.isEmpty()) << "the started program said nothing";
        EXPECT_EQ(ours(run.child_lines), c.child_sees);
    }
}

// Started again, the program keeps its name (what pgrep and task managers find) and its argv[0],
// however it was started: by its path, by a link of another name, by a bare name.
TEST(HeapRestart, TheRestartedProgramKeepsItsName)
{
    const QString probe = QStringLiteral(HEAP_RESTART_PROBE);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("storeroom"));
    ASSERT_TRUE(QFile::link(probe, link));
    // The system keeps the first 15 bytes of a file name as the process's name.
    const QString own_name = QFileInfo(probe).fileName().left(15);
    const struct {
        const char* name;
        QString program;
        QStringList arguments;
        QString expected_name;
        QString expected_arg0;
    } cases[] = {
        {"by its path", probe, {}, own_name, probe},
        {"by a link", link, {}, QStringLiteral("storeroom"), link},
        {"by a bare name",
         QStringLiteral("/bin/bash"),
         {QStringLiteral("-c"), QStringLiteral("exec -a probe \"$0\""), probe},
         own_name,
         QStringLiteral("probe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const probe_run run = run_probe({}, c.program, c.arguments);
        EXPECT_EQ(run.starts.size(), 2) << "started again";
        EXPECT_EQ(run.name.toStdString(), c.expected_name.toStdString());
        EXPECT_EQ(run.arg0.toStdString(), c.expected_arg0.toStdString());
    }
}
