#include "data/records/jgcaozuo_jilu.h"
#include "data/records/jgshipin_info.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"

#include "support/asked_progress.h"
#include "support/doc_fixture.h"

#include "platform/ado/recordset.h"
#include "platform/work_progress.h"

#include <QThread>
#include <QTime>

#include <functional>
#include <memory>

using ado::ole_date;

class OperationLog : public doc_fixture {};
STOREROOM_BOTH_DIALECTS(OperationLog);

// The entry's time is the client's local time truncated to the second, as every other date the
// program writes: not the time of a server session kept in another zone, nor rounded.
TEST_P(OperationLog, WriteReadsBackIdAndTheClientsTime)
{
    if (on_server())
        conn.execute(QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'"));
    current_user.name = QStringLiteral("张三");
    jgcaozuo_jilu entry;
    entry.neirong = QStringLiteral("增加物资:0000000012大米");
    entry.fangshi = QStringLiteral("增加");
    entry.caozuo_user = current_user.name;
    // Written in the second half of a second, where rounding would give the next one.
    while (QTime::currentTime().msec() < 500 || QTime::currentTime().msec() > 700)
        QThread::msleep(20);
    const ole_date before = ole_date::now();
    ASSERT_EQ(ClarquentDoc::write_caozuo_jilu(&doc, &entry, 1), result_ok);
    const ole_date after = ole_date::now();
    EXPECT_GT(entry.id, 0);
    ASSERT_TRUE(entry.riqi.is_valid());
    EXPECT_GE(entry.riqi.iso_text().toStdString(), before.iso_text().toStdString());
    EXPECT_LE(entry.riqi.iso_text().toStdString(), after.iso_text().toStdString());
    EXPECT_FALSE(conn.in_transaction());

    std::vector<jgcaozuo_jilu> rows;
    jgcaozuo_jilu_query q;
    q.neirong = {QStringLiteral("neirong"), QStringLiteral("0000000012"), 7, 1};
    q.riqi = {QStringLiteral("riqi"), before, before, 8, 1};
    ASSERT_EQ(doc.load_caozuo_jilu(q, rows), result_ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].neirong, entry.neirong);
    EXPECT_EQ(rows[0].caozuo_user, QStringLiteral("张三"));
    EXPECT_EQ(rows[0].id, entry.id);
    EXPECT_EQ(rows[0].riqi, entry.riqi);

    // A search for a literal percent sign finds nothing; a quote is just a character.
    q.neirong.value = QStringLiteral("%'");
    rows.clear();
    EXPECT_EQ(doc.load_caozuo_jilu(q, rows), result_ok);
    EXPECT_TRUE(rows.empty());

    ASSERT_EQ(doc.delete_caozuo_jilu(&entry), result_ok);
    EXPECT_EQ(doc.delete_caozuo_jilu(&entry), result_ok); // gone already: still OK
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 0u);
}

TEST_P(OperationLog, ChangeFrameRollsBackRefusalsAndErrors)
{
    current_user.name = QStringLiteral("op");
    auto insert_then = [this](const QString& outcome) {
        return doc.run_change(
            [&](operation& op) {
                op.execute(QStringLiteral("INSERT INTO  shipin_type(name,beizhu)  VALUES(?,?) "),
                           {QStringLiteral("蔬菜"), QString()});
                if (outcome == QStringLiteral("error"))
                    op.execute(QStringLiteral("SELECT * FROM no_such_table"));
                return outcome == QStringLiteral("error") ? result_ok : outcome;
            },
            ClarquentDoc::log_spec{QStringLiteral("物资类别:蔬菜"), QStringLiteral("增加")});
    };
    EXPECT_EQ(insert_then(QStringLiteral("拒绝")), QStringLiteral("拒绝"));
    const QString error = insert_then(QStringLiteral("error"));
    EXPECT_TRUE(error.startsWith(on_server() ? QStringLiteral("ADO访问出错:ODBC ")
                                             : QStringLiteral("ADO访问出错:SQLite ")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(u'\n'));
    EXPECT_TRUE(error.endsWith(QStringLiteral("\r\n")));
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_type")), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 0u);

    EXPECT_EQ(insert_then(result_ok), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_type")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu WHERE caozuo_user=? AND fangshi=?"),
                    {QStringLiteral("op"), QStringLiteral("增加")}),
              1u);
}

namespace {

// A 取消 pressed once the change is committed: goes on until `committed` says so, then stops.
class stop_once_committed : public work_progress {
public:
    explicit stop_once_committed(const std::function<bool()>& committed) : m_committed(committed) {}
    bool advance(int, int) override { return go_on(); }
    bool go_on() override { return !m_committed(); }

private:
    const std::function<bool()>& m_committed;
};

} // namespace

// Once the change is committed a stop no longer undoes anything: whether the save's progress or
// a tick its caller set says stop then, the change stays saved with its entry, the frame's or
// one the change names itself.
TEST_P(OperationLog, AStopHeardAfterTheCommitKeepsTheChangeWithItsEntry)
{
    current_user.name = QStringLiteral("op");
    ado::connection other;
    open_same_book(other);
    // What another program sees: the change's row is there once its commit is done.
    const auto rows_seen = [&] {
        return other
            .execute(QStringLiteral("SELECT (SELECT count(*) FROM shipin_type) + "
                                    "(SELECT count(*) FROM shipin_info) AS n"))
            .collect(u"n")
            .int_payload();
    };
    std::int64_t before = 0;
    const std::function<bool()> committed = [&] { return rows_seen() > before; };

    struct row {
        const char* what;
        bool by_tick; // else the save's progress
        bool own_entry; // a material add, which writes its entry itself
        QString name;
    };
    const row rows[] = {
        {"the save's progress, the frame's entry", false, false, QStringLiteral("蔬菜")},
        {"the save's progress, the change's own entry", false, true, QStringLiteral("大米")},
        {"its caller's tick, the frame's entry", true, false, QStringLiteral("水果")},
        {"its caller's tick, the change's own entry", true, true, QStringLiteral("面粉")},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        before = rows_seen();
        stop_once_committed tick(committed);
        if (r.by_tick)
            conn.set_work_tick([&] { return tick.go_on(); });
        else
            doc.set_save_progress([&] { return std::make_unique<stop_once_committed>(committed); });
        jgshipin_info material;
        material.name = r.name;
        const QString result =
            r.own_entry ? doc.add_shipin_info(&material)
                        : doc.run_change(
                              [&](operation& op) {
                                  op.execute(QStringLiteral("INSERT INTO  shipin_type(name,beizhu)  VALUES(?,?) "),
                                             {r.name, QString()});
                                  return result_ok;
                              },
                              ClarquentDoc::log_spec{QStringLiteral("物资类别:") + r.name, QStringLiteral("增加")});
        conn.set_work_tick({});
        doc.set_save_progress({});
        EXPECT_EQ(result, result_ok);
        EXPECT_FALSE(conn.in_transaction());
        EXPECT_EQ(rows_seen(), before + 1);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu WHERE neirong LIKE ?"),
                        {QStringLiteral("%") + r.name}),
                  1u);
    }
}

namespace {

// A progress that runs `at_end` as it goes: the change's save is over, its commit done.
class then_at_end : public work_progress {
public:
    explicit then_at_end(std::function<void()> at_end) : m_at_end(std::move(at_end)) {}
    ~then_at_end() override { m_at_end(); }
    bool advance(int, int) override { return true; }

private:
    std::function<void()> m_at_end;
};

// Another program's hold on what a change's entry needs: the file's write lock, the server's
// log table.
class held_log {
public:
    held_log(ado::connection& other, bool on_server) : m_other(other), m_on_server(on_server) {}
    ~held_log() { let_go(); }
    held_log(const held_log&) = delete;
    held_log& operator=(const held_log&) = delete;

    void take()
    {
        m_other.begin_trans();
        if (m_on_server)
            m_other.execute(QStringLiteral("LOCK TABLE caozuo_jilu IN EXCLUSIVE MODE"));
        m_held = true;
    }
    void let_go()
    {
        if (m_held)
            m_other.rollback_trans();
        m_held = false;
    }

private:
    ado::connection& m_other;
    bool m_on_server;
    bool m_held = false;
};

// A change of each kind that logs, on a name of its own: what it leaves of that name, as
// another program counts it, and how many entries name it.
struct logged_change {
    const char* what;
    QString name;
    QString before; // run by the test first, bound to the name; may be empty
    std::function<QString(ClarquentDoc&, const QString&)> run;
    QString rows_sql; // its rows as stored, each '?' bound to the name
    std::int64_t rows_saved;
    std::int64_t entries_saved;
};

QString add_category(ClarquentDoc& doc, const QString& name)
{
    return doc.run_change(
        [&](operation& op) {
            op.execute(QStringLiteral("INSERT INTO  shipin_type(name,beizhu)  VALUES(?,?) "),
                       {name, QString()});
            return result_ok;
        },
        ClarquentDoc::log_spec{QStringLiteral("物资类别:") + name, QStringLiteral("增加")});
}

QString remove_category(ClarquentDoc& doc, const QString& name)
{
    return doc.run_delete(
        [&](operation& op) {
            op.execute(QStringLiteral("DELETE FROM shipin_type WHERE name=?"), {name});
            return result_ok;
        },
        ClarquentDoc::log_spec{QStringLiteral("删除物资类别:") + name, QStringLiteral("删除")});
}

const QString category_rows = QStringLiteral("SELECT count(*) AS n FROM shipin_type WHERE name=?");

std::vector<logged_change> logged_changes()
{
    return {
        {"the frame's entry", QStringLiteral("调料"), {}, add_category, category_rows, 1, 1},
        {"a delete's entry", QStringLiteral("干货"),
         QStringLiteral("INSERT INTO shipin_type(name,beizhu) VALUES(?,'')"), remove_category,
         category_rows, 0, 1},
        {"a change naming its own entry", QStringLiteral("大米"), {},
         [](ClarquentDoc& doc, const QString& name) {
             jgshipin_info material;
             material.name = name;
             return doc.add_shipin_info(&material);
         },
         QStringLiteral("SELECT count(*) AS n FROM shipin_info WHERE name=?"), 1, 1},
        {"an entry inside the caller's transaction, and the caller's", QStringLiteral("面粉"), {},
         [](ClarquentDoc& doc, const QString& name) {
             jgshipin_caigou purchase = samples::purchase(name, 10);
             return doc.add_shipin_caigou(&purchase, 1);
         },
         QStringLiteral("SELECT (SELECT count(*) FROM shipin_caigou WHERE name=?) + "
                        "(SELECT count(*) FROM shipin_ruku WHERE name=?) AS n"),
         2, 2},
    };
}

// What another program counts of a change's name: its rows, and the entries naming it.
struct stored_count {
    ado::connection& by;
    QString name;

    std::int64_t rows(const QString& sql) const
    {
        const std::vector<ado::variant> names(std::size_t(sql.count(u'?')), ado::variant(name));
        return by.execute(sql, names).collect(u"n").int_payload();
    }
    std::int64_t entries() const
    {
        return by
            .execute(QStringLiteral("SELECT count(*) AS n FROM caozuo_jilu WHERE neirong LIKE ?"),
                     {QStringLiteral("%") + name})
            .collect(u"n")
            .int_payload();
    }
};

} // namespace

// A change and its entry are committed together: once the change is committed another program
// finds its entry too, and a lock that program then takes on the book or the log holds nothing
// up, nor asks the user anything.
TEST_P(OperationLog, ACommittedChangeHasItsEntryWithIt)
{
    current_user.name = QStringLiteral("op");
    ado::connection other;
    open_same_book(other);
    held_log held(other, on_server());
    for (const logged_change& c : logged_changes()) {
        SCOPED_TRACE(c.what);
        const stored_count seen{other, c.name};
        if (!c.before.isEmpty())
            conn.execute(c.before, {ado::variant(c.name)});
        std::int64_t rows_at_commit = -1, entries_at_commit = -1;
        doc.set_save_progress([&] {
            return std::make_unique<then_at_end>([&] {
                rows_at_commit = seen.rows(c.rows_sql);
                entries_at_commit = seen.entries();
                held.take();
            });
        });
        int waits = 0;
        doc.set_lock_wait([&] {
            return std::make_unique<asked_progress>([&](int) {
                ++waits;
                held.let_go();
                return true;
            });
        });

        const QString result = c.run(doc, c.name);
        doc.set_save_progress({});
        doc.set_lock_wait({});
        held.let_go();

        EXPECT_EQ(result, result_ok);
        EXPECT_EQ(rows_at_commit, c.rows_saved);
        EXPECT_EQ(entries_at_commit, c.entries_saved);
        EXPECT_EQ(waits, 0);
        EXPECT_EQ(seen.entries(), c.entries_saved);
    }
}

// Another program holds the book's write lock (a file book) or the log table (a server) while a
// change runs: the change waits for it as for any write, the lock wait's progress asked, and
// nothing of it is stored meanwhile. Let go, the change is saved with its entry; 取消 of the wait
// saves neither, in the words of a stopped wait.
TEST_P(OperationLog, AHeldLogMakesTheWholeChangeWait)
{
    current_user.name = QStringLiteral("op");
    ado::connection other;
    open_same_book(other);
    const stored_count seen{other, QStringLiteral("调料")};

    struct named_case {
        const char* what;
        bool adds; // else deletes the category, stored before
        bool stops; // 取消 at the second ask, else the lock let go then
        QString result;
        std::int64_t rows;
        std::int64_t entries;
    };
    const named_case cases[] = {
        {"let go: the change and its entry", true, false, result_ok, 1, 1},
        {"取消: nothing saved", true, true, text_wait_stopped, 0, 0},
        {"取消 of a delete: nothing deleted", false, true, text_delete_wait_stopped, 1, 0},
    };
    for (const named_case& c : cases) {
        SCOPED_TRACE(c.what);
        conn.execute(QStringLiteral("DELETE FROM shipin_type"));
        conn.execute(QStringLiteral("DELETE FROM caozuo_jilu"));
        if (!c.adds)
            conn.execute(QStringLiteral("INSERT INTO shipin_type(name,beizhu) VALUES(?,'')"), {ado::variant(seen.name)});
        const std::int64_t rows_before = seen.rows(category_rows);

        held_log held(other, on_server());
        held.take();
        int asks = 0;
        bool stored_meanwhile = false;
        doc.set_lock_wait([&] {
            return std::make_unique<asked_progress>([&](int n) {
                asks = n;
                if (seen.rows(category_rows) != rows_before || seen.entries() != 0)
                    stored_meanwhile = true;
                if (n < 2)
                    return true;
                // Let go at the second ask either way: a wait that took no 取消 ends at once.
                held.let_go();
                return !c.stops;
            });
        });
        const QString result = c.adds ? add_category(doc, seen.name) : remove_category(doc, seen.name);
        doc.set_lock_wait({});
        held.let_go();

        EXPECT_EQ(result.toStdString(), c.result.toStdString());
        EXPECT_GE(asks, 2);
        EXPECT_FALSE(stored_meanwhile) << "a part of the change was stored while it waited";
        EXPECT_FALSE(conn.in_transaction());
        EXPECT_EQ(seen.rows(category_rows), c.rows);
        EXPECT_EQ(seen.entries(), c.entries);
    }
}

// The entry is a part of its change's save: 取消 of the save at any of its asks, those before the
// entry's own statements among them, keeps neither the change nor its entry; a save nobody
// stops keeps both.
TEST_P(OperationLog, AStoppedSaveKeepsNeitherTheChangeNorItsEntry)
{
    current_user.name = QStringLiteral("op");
    const std::vector<logged_change> all = logged_changes();
    for (const logged_change* c : {&all[0], &all[2]}) {
        SCOPED_TRACE(c->what);
        const stored_count seen{conn, c->name};
        for (int stop_at = 1;; ++stop_at) {
            SCOPED_TRACE(stop_at);
            int asked = 0;
            doc.set_save_progress([&] {
                return std::make_unique<asked_progress>([&](int n) {
                    asked = n;
                    return n != stop_at;
                });
            });
            const QString result = c->run(doc, c->name);
            doc.set_save_progress({});
            EXPECT_FALSE(conn.in_transaction());
            if (asked < stop_at) {
                EXPECT_EQ(result.toStdString(), result_ok.toStdString());
                EXPECT_EQ(seen.rows(c->rows_sql), 1);
                EXPECT_EQ(seen.entries(), 1);
                break;
            }
            ASSERT_EQ(result.toStdString(), text_save_stopped.toStdString());
            EXPECT_EQ(seen.rows(c->rows_sql), 0);
            EXPECT_EQ(seen.entries(), 0);
            ASSERT_LT(stop_at, 100) << "never saved";
        }
    }
}

TEST_P(OperationLog, FailedCommitEndsWithTextAndNoTransaction)
{
    conn.execute(QStringLiteral("CREATE TABLE parent (id INTEGER PRIMARY KEY)"));
    conn.execute(QStringLiteral("CREATE TABLE child (pid INTEGER REFERENCES parent(id) "
                                "DEFERRABLE INITIALLY DEFERRED)"));
    if (!on_server())
        conn.execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    const QString result = doc.run_change(
        [](operation& op) {
            op.execute(QStringLiteral("INSERT INTO child (pid) VALUES(7)"));
            return result_ok;
        },
        ClarquentDoc::log_spec{QStringLiteral("x"), QStringLiteral("增加")});
    EXPECT_TRUE(result.startsWith(QStringLiteral("ADO访问出错:"))) << result.toStdString();
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 0u);
}

TEST_P(OperationLog, LoadsOnAClosedConnectionRefuse)
{
    std::vector<jgcaozuo_jilu> rows(1);
    conn.close();
    EXPECT_EQ(doc.load_caozuo_jilu({}, rows), QStringLiteral("当前连接已断开,请重新连接。"));
    EXPECT_EQ(rows.size(), 1u);
}
