// A child process runs the start-up upgrade on a full database that lacks the report indexes,
// or holds dates in another tool's text forms, and is killed (SIGKILL) while it builds the
// indexes or rewrites the dates. The database must stay intact, and the next start's upgrade
// must complete what is still to do.

#include "data/convert.h"
#include "platform/ado/recordset.h"

#include "support/doc_fixture.h"
#include "upgrade_probes.h"

#include <QStringList>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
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

[[noreturn]] void run_upgrade(const QString& db_path, int dialect)
{
    try {
        ado::connection conn;
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
        ClarquentDoc doc;
        doc.set_connection(&conn);
        doc.sql_server_dialect = dialect;
        doc.upgrade_schema();
    } catch (...) {
        ::_exit(4);
    }
    ::_exit(0);
}

class SchemaUpgradeKilled : public doc_fixture {
protected:
    // Runs the upgrade in a child, kills it a random moment (up to 40 ms) after `progress` first
    // counts something done, and opens the database again, which must be intact.
    void kill_upgrade_once(const std::function<std::size_t(ado::connection&)>& progress, std::mt19937& rng)
    {
        conn.close(); // no SQLite handle may cross the fork
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            run_upgrade(db_path, dialect());
        {
            ado::connection watch;
            watch.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (progress(watch) == 0 && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(rng)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "child status " << status;

        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
        ado::recordset integrity = conn.execute(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_FALSE(integrity.eof());
        EXPECT_EQ(variant_to_string(integrity.collect_at(0)), QStringLiteral("ok"));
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
    fill(QStringLiteral("shipin_caigou"), QStringLiteral("baozhi_riqi"), 30000);
    fill(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_riqi"), 30000);
    fill(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_riqi"), 60000);
    const std::size_t all = std::size(report_indexes);
    std::mt19937 rng(4099u + unsigned(dialect()));
    int stopped_half_way = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        for (const auto& [table, name] : report_indexes)
            conn.execute(QStringLiteral("DROP INDEX IF EXISTS ") + QString::fromUtf16(name));
        // Killed a moment after its first index is in, when others are still to come.
        kill_upgrade_once([](ado::connection& c) { return indexes_present(c); }, rng);
        if (HasFatalFailure())
            return;
        const std::size_t left = indexes_present(conn);
        if (left > 0 && left < all)
            ++stopped_half_way;

        doc.upgrade_schema();
        EXPECT_EQ(indexes_present(conn), all);
        ado::recordset again = conn.execute(QStringLiteral("PRAGMA integrity_check"));
        EXPECT_EQ(variant_to_string(again.collect_at(0)), QStringLiteral("ok"));
        EXPECT_EQ(count(QStringLiteral("SELECT chuku_id FROM shipin_chuku")), 60000u);
        if (HasFailure())
            return;
    }
    // The kills must have found the upgrade between its first and its last index.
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
        // Killed at a random moment once its first column is rewritten.
        kill_upgrade_once([](ado::connection& c) { return columns_rewritten(c); }, rng);
        if (HasFatalFailure())
            return;
        const int left_done = columns_rewritten(conn);
        if (left_done > 0 && left_done < all)
            ++stopped_half_way;

        doc.upgrade_schema();
        EXPECT_EQ(columns_rewritten(conn), all);
        EXPECT_EQ(count(QStringLiteral("SELECT chuku_id FROM shipin_chuku")), std::size_t(rows));
        if (HasFailure())
            return;
    }
    // The kills must have found the rewrite between its first and its last column.
    EXPECT_GT(stopped_half_way, 0);
}

} // namespace
