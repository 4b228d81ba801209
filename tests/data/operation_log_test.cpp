#include "data/records/jgcaozuo_jilu.h"
#include "data/records/jgshipin_info.h"
#include "data/settings/app_globals.h"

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
// a tick its caller set says stop then, the entry of the saved change is written, by the frame
// and by a change that writes its own entry after its commit.
TEST_P(OperationLog, AStopHeardAfterTheCommitStillWritesTheEntry)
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

// A lock wait whose 取消 is pressed at once; the other program lets its lock go at the third ask.
class stopped_wait : public work_progress {
public:
    explicit stopped_wait(int& asked, std::function<void()> let_go) : m_asked(asked), m_let_go(std::move(let_go)) {}
    bool advance(int, int) override { return go_on(); }
    bool go_on() override
    {
        if (++m_asked == 3)
            m_let_go();
        return false;
    }

private:
    int& m_asked;
    std::function<void()> m_let_go;
};

} // namespace

// Another program takes the book's write lock between a change's commit and its entry, and the
// user presses 取消 in the wait for it: the change is saved, so its entry is written once the
// lock is let go.
TEST_P(OperationLog, ACancelledWaitForALockAfterTheCommitStillWritesTheEntry)
{
    current_user.name = QStringLiteral("op");
    ado::connection other;
    open_same_book(other);
    bool locked = false;
    const auto let_go = [&] {
        if (locked)
            other.rollback_trans();
        locked = false;
    };
    doc.set_save_progress([&] {
        return std::make_unique<then_at_end>([&] {
            other.begin_trans();
            if (on_server())
                other.execute(QStringLiteral("LOCK TABLE caozuo_jilu IN EXCLUSIVE MODE"));
            locked = true;
        });
    });
    int asked = 0;
    doc.set_lock_wait([&] { return std::make_unique<stopped_wait>(asked, let_go); });

    const QString result = doc.run_change(
        [&](operation& op) {
            op.execute(QStringLiteral("INSERT INTO  shipin_type(name,beizhu)  VALUES(?,?) "),
                       {QStringLiteral("调料"), QString()});
            return result_ok;
        },
        ClarquentDoc::log_spec{QStringLiteral("物资类别:调料"), QStringLiteral("增加")});
    doc.set_save_progress({});
    doc.set_lock_wait({});
    let_go();

    EXPECT_EQ(result, result_ok);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu WHERE neirong LIKE ?"), {QStringLiteral("%调料")}), 1u);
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
