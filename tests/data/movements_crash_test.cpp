// A child process applies a stream of movement operations to a database file and is killed
// (SIGKILL) at a random moment, several times over. After each kill the database must be
// intact and hold only whole operations: the stock chain's invariants hold over what was
// committed, and every operation the child saw succeed is there.

#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>

using namespace samples;

namespace {

// Each of the six rounds forks a child that runs apply_stream on the shared database file. The
// parent waits for the child's first journal line, sleeps a random while, kills the child and
// reopens its own connection to run check_committed_state. apply_stream appends journal lines
// through note, and check_committed_state reads them back after checking the tables against each
// other. The journal grows over all rounds, so later checks still hold earlier children to what
// they saw. The parent's connection must be closed before each fork and opened again only after
// waitpid has reaped the child.
constexpr int rounds = 6;
// Together with the dialect, this fixes the parent's sequence of child seeds and sleep lengths, so
// a failing round can be rerun with the same streams.
constexpr unsigned seed = 7031;

// One line per event, written straight to the file so that a kill loses none: "d id" before a
// purchase delete, "A id" after an add and "D id" after a delete succeeded.
void note(int fd, char kind, int id)
{
    // 32 bytes hold the kind letter, a space, an int of at most 11 characters, the newline and the
    // terminator.
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%c %d\n", kind, id);
    // Each line goes out in a single unbuffered write, so it is in the file before the next
    // database call starts. A short or failed write ends the child with code 3, which the parent's
    // status check then reports.
    if (::write(fd, line, std::size_t(n)) != n)
        ::_exit(3);
}

// Copies a uniformly chosen element of list into out and returns true. An empty list leaves out
// untouched and returns false, so the caller skips that operation.
template <typename List>
bool pick_from(List& list, std::mt19937& rng, decltype(list.get_at(0))& out)
{
    if (list.size() == 0)
        return false;
    out = list.get_at(std::uniform_int_distribution<int>(0, list.size() - 1)(rng));
    return true;
}

// Runs in the child: never returns.
[[noreturn]] void apply_stream(const QString& db_path, int dialect, unsigned child_seed,
                               const QString& journal)
{
    // With O_APPEND, every child's lines land after those of earlier rounds. The first round
    // creates the file, and a failed open ends the child with code 2.
    const int fd = ::open(QFile::encodeName(journal).constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0)
        ::_exit(2);
    // Any exception ends the forked copy with code 4, so it never unwinds back into the test code
    // it inherited from the parent.
    try {
        ado::connection conn;
        // The child opens its own connection after the fork, against the same file the parent will
        // check.
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
        ClarquentDoc doc;
        doc.set_connection(&conn);
        doc.sql_server_dialect = dialect;
        current_user.name = QStringLiteral("子进程");
        // child_seed is drawn by the parent per round, so each round runs a different stream.
        std::mt19937 rng(child_seed);
        // Yields a multiple of 0.25 from 0.25 up to n/4. For example, quarters(40) lies in
        // 0.25..10.
        auto quarters = [&](int n) { return 0.25 * std::uniform_int_distribution<int>(1, n)(rng); };

        // The bound is far beyond what the kill window allows, so the child normally dies inside
        // this loop. A child that finishes exits 0, which the parent accepts too.
        for (int i = 0; i < 100000; ++i) {
            shipin_caigou_list purchases;
            shipin_ruku_list lots;
            shipin_chuku_list outs;
            // All three lists are reread before every operation, so picks reflect what is
            // committed, including rows an earlier delete removed.
            doc.load_shipin_caigou({}, purchases);
            doc.load_shipin_ruku({}, lots);
            doc.load_shipin_chuku({}, outs);
            jgshipin_caigou p;
            jgshipin_ruku lot;
            jgshipin_chuku out;
            // A roll of 0-1 adds a purchase, 2 stocks one in, 3-4 issue, 5 changes a stock-out, 6
            // deletes one, 7 changes a purchase, 8 deletes a lot, and 9 deletes a purchase one
            // time in three.
            switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
            case 0:
            case 1: {
                jgshipin_caigou fresh = purchase(QStringLiteral("大米"), quarters(40));
                // The second argument is 0 or 1 at random. Only an add that returned result_ok is
                // journaled, and only after it returned, so an 'A' line marks an add the child saw
                // succeed.
                if (doc.add_shipin_caigou(&fresh, int(rng() % 2)) == result_ok)
                    note(fd, 'A', fresh.caigou_id);
                break;
            }
            case 2:
                // Only a purchase whose listed zhuangtai is 0 is stocked in, which fits the
                // checker's rule of at most one lot per purchase.
                if (pick_from(purchases, rng, p) && p.zhuangtai == 0) {
                    lot = lot_of(p);
                    ClarquentDoc::add_shipin_ruku(&doc, &lot, 1);
                }
                break;
            case 3:
            case 4:
                if (pick_from(lots, rng, lot)) {
                    // Results of all operations other than the add and the purchase delete are
                    // ignored, because the checker judges only what got stored.
                    out = stock_out_of(lot, quarters(20));
                    doc.add_shipin_chuku(&out);
                }
                break;
            case 5:
                if (pick_from(outs, rng, out)) {
                    out.chuku_num = quarters(20);
                    doc.modify_shipin_chuku(&out, stored_row(doc, out));
                }
                break;
            case 6:
                if (pick_from(outs, rng, out))
                    doc.delete_shipin_chuku(&out);
                break;
            case 7:
                if (pick_from(purchases, rng, p)) {
                    // Moves num by -1.75 to +2.0 in quarter steps, with a floor of 0.25. For
                    // example, num 3 with quarters(16) = 0.5 gives 1.5.
                    p.num = std::max(0.25, p.num + quarters(16) - 2.0);
                    doc.modify_shipin_caigou(&p, stored_row(doc, p));
                }
                break;
            case 8:
                if (pick_from(lots, rng, lot))
                    doc.delete_shipin_ruku(&lot);
                break;
            default:
                if (pick_from(purchases, rng, p) && rng() % 3 == 0) {
                    // 'd' is written before the delete starts. A kill during the delete thus
                    // leaves an id with an unknown outcome, and the checker makes no claim about
                    // that purchase surviving.
                    note(fd, 'd', p.caigou_id);
                    if (doc.delete_shipin_caigou(&p) == result_ok)
                        note(fd, 'D', p.caigou_id);
                }
                break;
            }
        }
    } catch (...) {
        ::_exit(4);
    }
    ::_exit(0);
}

class MovementsCrash : public doc_fixture {
protected:
    void check_committed_state(const QString& journal);
};
STOREROOM_FILE_DIALECTS(MovementsCrash);

// Runs on the reopened connection in three stages: SQLite's own integrity check with no
// transaction left open, then the cross-table rules, then the journal.
void MovementsCrash::check_committed_state(const QString& journal)
{
    // integrity_check returns the single row "ok" when it finds no problem; otherwise it returns
    // rows describing what it found.
    ado::recordset integrity = conn.execute(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_FALSE(integrity.eof());
    EXPECT_EQ(variant_to_string(integrity.collect_at(0)), QStringLiteral("ok"));
    EXPECT_FALSE(conn.in_transaction());

    struct purchase_row {
        double num;
        int status;
        // Counts the lots that point at this purchase; the lot loop below fills it in.
        int lots = 0;
    };
    std::map<int, purchase_row> purchases;
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_caigou")); !rs.eof(); rs.move_next())
        purchases[variant_to_int(rs.collect(u"caigou_id"))] = {
            variant_to_double(rs.collect(u"num")), variant_to_int(rs.collect(u"zhuangtai"))};

    // issued sums chuku_num per lot. out_lot and out_caigou keep each stock-out's lot and purchase
    // for the link check that runs once the lots are known.
    std::map<int, double> issued;
    std::map<int, int> out_caigou;
    std::map<int, int> out_lot;
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_chuku")); !rs.eof(); rs.move_next()) {
        const int ruku_id = variant_to_int(rs.collect(u"ruku_id"));
        issued[ruku_id] += variant_to_double(rs.collect(u"chuku_num"));
        out_lot[variant_to_int(rs.collect(u"chuku_id"))] = ruku_id;
        out_caigou[variant_to_int(rs.collect(u"chuku_id"))] = variant_to_int(rs.collect(u"caigou_id"));
    }

    std::map<int, int> lot_purchase;
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_ruku")); !rs.eof(); rs.move_next()) {
        const int ruku_id = variant_to_int(rs.collect(u"ruku_id"));
        const int caigou_id = variant_to_int(rs.collect(u"caigou_id"));
        lot_purchase[ruku_id] = caigou_id;
        const auto p = purchases.find(caigou_id);
        ASSERT_NE(p, purchases.end()) << "lot " << ruku_id << " without its purchase";
        ++p->second.lots;
        const double stock = variant_to_double(rs.collect(u"kucun_num"));
        // A lot's stock must equal its purchase's num minus everything issued from it. For
        // example, num 10 with stock-outs of 2.5 and 1.25 leaves 6.25. A lot with no stock-outs
        // reads issued as 0.
        EXPECT_NEAR(stock, p->second.num - issued[ruku_id], 1e-6) << "lot " << ruku_id;
        // A lot carries its purchase's current num, so a committed purchase change must have
        // reached the lot in the same operation.
        EXPECT_DOUBLE_EQ(variant_to_double(rs.collect(u"num")), p->second.num) << "lot " << ruku_id;
        EXPECT_GE(stock, 0.0) << "lot " << ruku_id;
    }
    for (const auto& [id, p] : purchases) {
        EXPECT_LE(p.lots, 1) << "purchase " << id;
        // zhuangtai must be 1 exactly when the purchase has its lot, and 0 otherwise.
        EXPECT_EQ(p.status, p.lots == 1 ? 1 : 0) << "purchase " << id;
    }
    // Each stock-out's lot must still exist and belong to the same purchase that the stock-out
    // names.
    for (const auto& [chuku_id, ruku_id] : out_lot) {
        const auto lot = lot_purchase.find(ruku_id);
        ASSERT_NE(lot, lot_purchase.end()) << "stock-out " << chuku_id << " without its lot";
        EXPECT_EQ(lot->second, out_caigou[chuku_id]) << "stock-out " << chuku_id;
    }

    // What the child saw succeed is there; what it saw deleted is gone.
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::set<int> added, deleting, deleted;
    // Lines shorter than "X n", such as the empty piece after the last newline, are skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.size() < 3)
            continue;
        // mid(2) drops the kind letter and the space.
        const int id = line.mid(2).toInt();
        (line[0] == 'A' ? added : line[0] == 'd' ? deleting : deleted).insert(id);
    }
    // An added id that also has a 'd' line is not checked, since its delete may or may not have
    // committed before the kill.
    for (int id : added)
        if (!deleting.count(id)) {
            EXPECT_TRUE(purchases.count(id)) << "committed purchase " << id << " lost";
        }
    // A 'D' line means the delete returned result_ok, so the purchase must stay gone in this round
    // and every later one.
    for (int id : deleted)
        EXPECT_FALSE(purchases.count(id)) << "deleted purchase " << id << " came back";
}

TEST_P(MovementsCrash, KilledWriterLeavesOnlyWholeOperations)
{
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    // The journal sits in the fixture's directory and is shared by all rounds.
    const QString journal = dir.file(QStringLiteral("journal.txt"));
    // Adding the dialect gives each dialect its own child seeds and sleep lengths.
    std::mt19937 rng(seed + unsigned(dialect()));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        conn.close(); // no SQLite handle may cross the fork
        const unsigned child_seed = unsigned(rng());
        // Comparing against this size lets the wait below detect the child's first journal line.
        const qint64 journal_before = QFileInfo(journal).size();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            apply_stream(db_path, dialect(), child_seed, journal);

        // The random moment counts from the child's first operation, not from its start-up,
        // which a loaded machine (or a sanitizer build) can stretch past the whole window.
        for (int waited = 0; waited < 2000 && QFileInfo(journal).size() == journal_before; ++waited)
            ::usleep(5000);
        ::usleep(useconds_t(std::uniform_int_distribution<int>(150, 600)(rng)) * 1000);
        ::kill(pid, SIGKILL);
        int status = 0;
        // Reaps the child, so no zombie is left and its status can be read.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Killed mid-stream, or (on a very fast machine) done with the whole stream.
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "child status " << status;

        // Reopened only after the child is gone, so the check reads whatever the kill left on
        // disk.
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
        check_committed_state(journal);
        // Stops at the first failing round rather than piling further reports onto a file that is
        // already wrong.
        if (HasFailure())
            return;
    }
    // The child must have got somewhere.
    EXPECT_GT(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 10u);
}

} // namespace
