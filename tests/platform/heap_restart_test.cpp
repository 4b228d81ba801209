#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct probe_run {
    QStringList starts;      // GLIBC_TUNABLES as each image was given it ("-" for none)
    QStringList child_lines; // the environment of the program it started
};

// The probe (tests/support/heap_restart_probe.cpp) under the environment given: the caller's,
// less the tunables and the restart's marker, plus `set`.
probe_run run_probe(const QStringList& set)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    env.remove(QStringLiteral("STOREROOM_HEAP_RESTARTED"));
    for (const QString& pair : set)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HEAP_RESTART_PROBE), {});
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
