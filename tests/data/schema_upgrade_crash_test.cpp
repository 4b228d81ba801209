// A child process runs the start-up upgrade on a full database that lacks the report indexes,
// or holds dates in another tool's text forms, and is killed (SIGKILL) while it builds the
// indexes or rewrites the dates. The database must stay intact and as it was (the upgrade is
// one transaction), and the next start's upgrade must complete what is still to do.

#include "data/convert.h"
#include "platform/ado/recordset.h"

#include "support/doc_fixture.h"
#include "upgrade_probes.h"

#include <QStringList>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

constexpr int rounds = 3;

QString index_list()
{
    QStringList names;
    for (const auto& [table, name] : report_indexes)
        names << u'\'' + QString::fromUtf16(name) + u'\'';
    return names.join(u',');
}

// How many of the report indexes the database has.
std::size_t indexes_present(ado::connection& conn)
{
    return conn
        .execute(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND "
                                "lower(name) IN (%1)")
                     .arg(index_list()))
        .record_count();
}

// Runs the upgrade; the first time it asks its tick (it is under way, inside a long statement)
// it writes a byte to `under_way`.
[[noreturn]] void run_upgrade(const QString& db_path, int dialect, int under_way)
{
    try {
        ado::connection conn;
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
        ClarquentDoc doc;
        doc.set_connection(&conn);
        doc.sql_server_dialect = dialect;
        bool told = false;
        conn.set_work_tick([&] {
            if (!told)
                told = ::write(under_way, "x", 1) == 1;
            return true;
        });
        doc.upgrade_schema();
    } catch (...) {
        ::_exit(4);
    }
    ::_exit(0);
}

class SchemaUpgradeKilled : public doc_fixture {
protected:
    // Runs the upgrade in a child, kills it a random moment (up to 40 ms) after it tells that it
    // is under way, and opens the database again, which must be intact. True when the kill
    // found the upgrade still running.
    bool kill_upgrade_once(std::mt19937& rng)
    {
        conn.close(); // no SQLite handle may cross the fork
        int pipe_ends[2];
        EXPECT_EQ(::pipe(pipe_ends), 0);
        const pid_t pid = ::fork();
        EXPECT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipe_ends[0]);
            run_upgrade(db_path, dialect(), pipe_ends[1]);
        }
        ::close(pipe_ends[1]);
        pollfd under_way{pipe_ends[0], POLLIN, 0};
        EXPECT_EQ(::poll(&under_way, 1, 30000), 1) << "the upgrade never asked its tick";
        ::close(pipe_ends[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "child status " << status;

        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
        ado::recordset integrity = conn.execute(QStringLiteral("PRAGMA integrity_check"));
        EXPECT_FALSE(integrity.eof());
        EXPECT_EQ(variant_to_string(integrity.collect_at(0)), QStringLiteral("ok"));
        return killed;
    }

    // Rows enough that each index takes a noticeable while to build.
    void fill(const QString& table, const QString& day_column, int rows)
    {
        conn.execute(QStringLiteral(
                         "INSERT INTO %1 (name, xiangmu, caigou_riqi, %2) "
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3) "
                         "SELECT 'm' || (i % 997), 'p' || (i % 20), "
                         "datetime('2015-01-01', '+' || (i % 3650) || ' days'), "
                         "datetime('2015-01-01', '+' || ((i * 7) % 3650) || ' days') FROM n")
                         .arg(table, day_column)
                         .arg(rows));
    }
};
STOREROOM_FILE_DIALECTS(SchemaUpgradeKilled);

// The stock-outs' date columns and the form each is stored in, as an expression of the own form
// d: the upgrade rewrites them one column at a time.
const std::pair<const char*, const char*> other_forms[] = {
    {"shengchan_riqi", "replace(d, '-', '/')"},
    {"caigou_riqi", "replace(d, ' ', 'T')"},
    {"baozhi_riqi", "replace(d, '-0', '-')"},
    {"ruku_riqi", "replace(d, '-', '.')"},
    {"chuku_riqi", "replace(d, '-', '/')"},
};

// The own form of stock-out i's dates.
QString own_date(const QString& i)
{
    return QStringLiteral("datetime('2015-01-01', '+' || (%1 % 300) || ' days', '+10 hours')")
        .arg(i);
}

// How many of the date columns hold the own form in every row.
int columns_rewritten(ado::connection& conn)
{
    int done = 0;
    for (const auto& [column, form] : other_forms)
        done += conn.execute(QStringLiteral("SELECT chuku_id FROM shipin_chuku "
                                            "WHERE %1 || '' IS NOT %2 LIMIT 1")
                                 .arg(QString::fromLatin1(column),
                                      own_date(QStringLiteral("chuku_id"))))
                    .eof();
    return done;
}

TEST_P(SchemaUpgradeKilled, TheNextStartCompletesTheIndexes)
{
    fill(QStringLiteral("shipin_caigou"), QStringLiteral("baozhi_riqi"), 15000);
    fill(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_riqi"), 15000);
    fill(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_riqi"), 30000);
    const std::size_t all = std::size(report_indexes);
    std::mt19937 rng(4099u + unsigned(dialect()));
    int stopped_half_way = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        for (const auto& [table, name] : report_indexes)
            conn.execute(QStringLiteral("DROP INDEX IF EXISTS ") + QString::fromUtf16(name));
        // Killed a moment after it began: nothing of it stays, or all of it.
        const bool killed = kill_upgrade_once(rng);
        if (HasFatalFailure())
            return;
        const std::size_t left = indexes_present(conn);
        EXPECT_TRUE(left == 0 || left == all) << left;
        if (!killed) {
            EXPECT_EQ(left, all);
        }
        if (killed && left == 0)
            ++stopped_half_way;

        doc.upgrade_schema();
        EXPECT_EQ(indexes_present(conn), all);
        ado::recordset again = conn.execute(QStringLiteral("PRAGMA integrity_check"));
        EXPECT_EQ(variant_to_string(again.collect_at(0)), QStringLiteral("ok"));
        EXPECT_EQ(count(QStringLiteral("SELECT chuku_id FROM shipin_chuku")), 30000u);
        if (HasFailure())
            return;
    }
    // The kills must have found the upgrade under way.
    EXPECT_GT(stopped_half_way, 0);
}

TEST_P(SchemaUpgradeKilled, TheNextStartCompletesTheRewriteOfDateTexts)
{
    if (dialect())
        GTEST_SKIP() << "SQL Server's datetime columns hold no texts to rewrite";
    constexpr int rows = 6000;
    const int all = int(std::size(other_forms));
    std::mt19937 rng(7013u + unsigned(dialect()));
    int stopped_half_way = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        conn.execute(QStringLiteral("DELETE FROM shipin_chuku"));
        conn.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'shipin_chuku'"));
        QStringList columns, forms;
        for (const auto& [column, form] : other_forms) {
            columns << QString::fromLatin1(column);
            forms << QString::fromLatin1(form);
        }
        conn.execute(QStringLiteral("INSERT INTO shipin_chuku (name, %1) WITH RECURSIVE n(i) AS "
                                    "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                    "SELECT 'm' || i, %3 FROM (SELECT i, %4 AS d FROM n)")
                         .arg(columns.join(u','))
                         .arg(rows)
                         .arg(forms.join(u','), own_date(QStringLiteral("i"))));
        ASSERT_EQ(columns_rewritten(conn), 0);
        // Killed at a random moment once it began: no column rewritten, or all of them.
        const bool killed = kill_upgrade_once(rng);
        if (HasFatalFailure())
            return;
        const int left_done = columns_rewritten(conn);
        EXPECT_TRUE(left_done == 0 || left_done == all) << left_done;
        if (killed && left_done == 0)
            ++stopped_half_way;

        doc.upgrade_schema();
        EXPECT_EQ(columns_rewritten(conn), all);
        EXPECT_EQ(count(QStringLiteral("SELECT chuku_id FROM shipin_chuku")), std::size_t(rows));
        if (HasFailure())
            return;
    }
    // The kills must have found the rewrite under way.
    EXPECT_GT(stopped_half_way, 0);
}

} // namespace
