// An older book on the PostgreSQL server, made before five tables had their id and before the
// columns the later versions added, started as the program starts it: the data layer's start-up
// connects, upgrades, and the same connection then works every change at once. A start is one
// transaction, taken one at a time: refused, or waiting for another client's lock, it leaves the
// book as it was.

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/recordset.h"
#include "platform/ui/message_sink.h"
#include "platform/work_progress.h"

#include "support/pg_book.h"
#include "support/server_dump.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// The progress a start's wait for another client's lock reports to: each ask goes to `asked`,
// whose answer says whether to go on waiting.
class start_wait : public work_progress {
public:
    explicit start_wait(std::function<bool()> asked) : m_asked(std::move(asked)) {}
    bool advance(int, int) override { return go_on(); }
    bool go_on() override { return m_asked(); }

private:
    std::function<bool()> m_asked;
};

class OlderServerBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        const QString failed = book.create();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        app_dir = dir.path();
        db_settings = jgdb_settings();
        ui::set_message_sink([this](const ui::message& m) {
            shown << m.text;
            return ui::answer_ok;
        });
    }

    void TearDown() override
    {
        ui::set_message_sink(nullptr);
        if (db_connection)
            db_connection->close();
    }

    // The five tables as the earliest programs kept them: no id, the users' type and password
    // under their first names, and none of the later tables.
    void make_older()
    {
        ado::connection older;
        older.open(book.connection_string());
        for (const char* t : {"xiangmu_info", "shipin_type", "jiliangdanwei", "user_type", "user_info"})
            older.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN id").arg(QLatin1String(t)));
        older.execute(QStringLiteral("ALTER TABLE user_info RENAME COLUMN leibie TO type"));
        older.execute(QStringLiteral("ALTER TABLE user_info RENAME COLUMN mima TO password"));
        older.execute(QStringLiteral("DROP TABLE gonghuoshang_info"));
        older.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES ('管理员', -1), ('库工', 2)"));
        older.execute(QStringLiteral("INSERT INTO user_info (name, password, type) VALUES ('老王', 'digest', '管理员')"));
        older.execute(QStringLiteral("INSERT INTO xiangmu_info (name, xuesheng_num, price) VALUES ('教工餐厅', 10, 2.5)"));
    }

    // The settings a user enters for the book.
    void settings_of_book()
    {
        const ado::connection_string server = ado::connection_string::parse(book.connection_string());
        db_settings.provider = QStringLiteral("PostgreSQL");
        db_settings.server = server.value(QStringLiteral("Data Source"));
        db_settings.data_base_name = server.value(QStringLiteral("Initial Catalog"));
        db_settings.user_name = server.value(QStringLiteral("User ID"));
        db_settings.password = server.value(QStringLiteral("Password"));
    }

    // The data layer's start on the book, as the program runs it; a wait for another client's
    // lock asks `asked`.
    bool start(std::function<bool()> asked = {})
    {
        shown.clear();
        init_app_data();
        settings_of_book();
        ClarquentDoc::wait_progress lock_wait;
        if (asked)
            lock_wait = [asked] { return std::make_unique<start_wait>(asked); };
        return start_data_layer([] { return false; }, {}, {}, lock_wait);
    }

    // Another tool's connection, its SQL run as written.
    void open_tool(ado::connection& tool) { tool.open_odbc(book.driver_string()); }

    temp_dir dir;
    pg_book book;
    QStringList shown;
};

} // namespace

TEST_F(OlderServerBook, StartedAndUpgradedTakesChangesOnTheSameConnection)
{
    make_older();
    init_app_data();
    settings_of_book();
    ASSERT_TRUE(start_data_layer([] { return false; })) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();

    // A new user, a user's type and password, a user type's rights, a project: each at once.
    jgUserInfo added{QStringLiteral("小李"), QStringLiteral("d"), 0, QStringLiteral("库工")};
    EXPECT_EQ(data_doc->add_user_info(&added), result_ok);
    EXPECT_GT(added.id, 0);
    std::vector<jgUserInfo> users;
    ASSERT_EQ(data_doc->load_user_info(users), result_ok);
    ASSERT_EQ(users.size(), 2u);
    const auto li = std::find_if(users.begin(), users.end(),
                                 [](const jgUserInfo& u) { return u.name == u"小李"; });
    ASSERT_NE(li, users.end());
    jgUserInfo changed = *li;
    changed.leibie = QStringLiteral("管理员");
    changed.mima = QStringLiteral("new digest");
    EXPECT_EQ(data_doc->modify_user_info(&changed, *li, 1, 1), result_ok);

    std::vector<jguser_type> types;
    ASSERT_EQ(data_doc->load_user_type(types), result_ok);
    const auto worker = std::find_if(types.begin(), types.end(),
                                     [](const jguser_type& t) { return t.name == u"库工"; });
    ASSERT_NE(worker, types.end());
    jguser_type rights = *worker;
    rights.quanxian = 6;
    EXPECT_EQ(data_doc->modify_user_type(&rights, *worker), result_ok);

    std::vector<jgxiangmu_info> projects;
    ASSERT_EQ(data_doc->load_xiangmu_info({}, projects), result_ok);
    ASSERT_EQ(projects.size(), 1u);
    jgxiangmu_info project = projects[0];
    project.xuesheng_num = 12;
    EXPECT_EQ(data_doc->modify_xiangmu_info(&project, projects[0]), result_ok);

    users.clear();
    ASSERT_EQ(data_doc->load_user_info(users), result_ok);
    ASSERT_EQ(users.size(), 2u);
    for (const jgUserInfo& u : users)
        EXPECT_EQ(u.leibie, QStringLiteral("管理员")) << u.name.toStdString();
    projects.clear();
    ASSERT_EQ(data_doc->load_xiangmu_info({}, projects), result_ok);
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].xuesheng_num, 12);
}

// Ids another tool wrote as texts, read by its view: PostgreSQL will not change their type, so
// the start ends saying in words which screen and which view, never going on with a table whose
// rows it cannot find; without the view the start gives them new keys and goes on.
TEST_F(OlderServerBook, TextIdsAreKeyedOrTheStartEndsInWords)
{
    {
        ado::connection tool;
        tool.open(book.connection_string());
        tool.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id DROP IDENTITY"));
        tool.execute(QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xiangmu_info_pkey"));
        tool.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id TYPE text"));
        tool.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name, xuesheng_num, price) VALUES ('P-01', '教工餐厅', 10, 2.5)"));
        tool.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES ('管理员', -1)"));
        tool.execute(QStringLiteral("INSERT INTO user_info (name, mima, leibie) VALUES ('老王', 'digest', '管理员')"));
        tool.execute(QStringLiteral("CREATE VIEW v_tool_ids AS SELECT id, name FROM xiangmu_info"));
    }
    init_app_data();
    settings_of_book();
    EXPECT_FALSE(start_data_layer([] { return false; }));
    const QString said = shown.join(u'\n');
    EXPECT_TRUE(said.contains(QStringLiteral("项目信息的记录没能加上自己的编号"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("视图v_tool_ids"))) << said.toStdString();
    for (const char* english : {"COALESCE", "ERROR", "lastval", "primary key"})
        EXPECT_FALSE(said.contains(QLatin1String(english), Qt::CaseInsensitive)) << english << "\n" << said.toStdString();
    if (db_connection)
        db_connection->close();

    {
        ado::connection tool;
        tool.open(book.connection_string());
        tool.execute(QStringLiteral("DROP VIEW v_tool_ids"));
    }
    shown.clear();
    init_app_data();
    settings_of_book();
    ASSERT_TRUE(start_data_layer([] { return false; })) << shown.join(u'\n').toStdString();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\r\n项目信息:1条记录\r\n"))) << shown[0].toStdString();
    std::vector<jgxiangmu_info> projects;
    ASSERT_EQ(data_doc->load_xiangmu_info({}, projects), result_ok);
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].id, 1);
    jgxiangmu_info added{QStringLiteral("早餐"), 5, 1.0};
    ASSERT_EQ(data_doc->add_xiangmu_info(&added), result_ok);
    EXPECT_EQ(added.id, 2);
    jgxiangmu_info changed = projects[0];
    changed.xuesheng_num = 12;
    EXPECT_EQ(data_doc->modify_xiangmu_info(&changed, projects[0]), result_ok);
    EXPECT_EQ(data_doc->delete_xiangmu_info(added), result_ok);
}

// A start refused for the keys of a book from before the users' rename: nothing of it stays.
// The users' columns keep their former names (another tool reads them so), no column or table
// of the later versions is added, no row, key or sequence changes.
TEST_F(OlderServerBook, ARefusedStartLeavesTheWholeBookAsItWas)
{
    make_older();
    ado::connection tool;
    open_tool(tool);
    tool.execute(QStringLiteral("ALTER TABLE xiangmu_info ADD COLUMN id text"));
    tool.execute(QStringLiteral("UPDATE xiangmu_info SET id = 'P-01'"));
    const struct {
        const char* what;
        QStringList made;
        QStringList undone;
        QString named;
    } cases[] = {
        {"a view",
         {QStringLiteral("CREATE VIEW v_tool_ids AS SELECT id, name FROM xiangmu_info")},
         {QStringLiteral("DROP VIEW v_tool_ids")},
         QStringLiteral("视图v_tool_ids")},
        {"a CHECK",
         {QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_id_form CHECK (id LIKE 'P-%')")},
         {QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xm_id_form")},
         QStringLiteral("检查约束xm_id_form")},
        {"a foreign key",
         {QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_id UNIQUE (id)"),
          QStringLiteral("CREATE TABLE tool_meals (project text REFERENCES xiangmu_info (id), meals int)"),
          QStringLiteral("INSERT INTO tool_meals VALUES ('P-01', 3)")},
         {QStringLiteral("DROP TABLE tool_meals"), QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xm_id")},
         QStringLiteral("表tool_meals的外键")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& sql : c.made)
            tool.execute(sql);
        const QStringList before = server_dump(tool);

        EXPECT_FALSE(start());

        const QString said = shown.join(u'\n');
        EXPECT_TRUE(said.contains(QStringLiteral("项目信息的记录没能加上自己的编号,保持原样。"))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.named)) << said.toStdString();
        db_connection->close();
        EXPECT_EQ(dump_changes(before, server_dump(tool)), "");
        EXPECT_NO_THROW(tool.execute(QStringLiteral("SELECT name, password, type FROM user_info")));
        for (const QString& sql : c.undone)
            tool.execute(sql);
    }

    ASSERT_TRUE(start()) << shown.join(u'\n').toStdString();
    EXPECT_NO_THROW(tool.execute(QStringLiteral("SELECT name, mima, leibie FROM user_info")));
    EXPECT_NO_THROW(tool.execute(QStringLiteral("SELECT name, zhizhao FROM gonghuoshang_info")));
}

// Another client holds 项目信息 while a start would key it: the start waits, asking its wait's
// progress; 取消 refuses it naming the screen, the book as it was; a lock let go while it waits
// lets it go on.
TEST_F(OlderServerBook, AStartWaitsForATableAnotherClientHolds)
{
    make_older();
    const struct {
        const char* what;
        const char* held_by;
    } cases[] = {
        {"LOCK TABLE", "LOCK TABLE xiangmu_info"},
        {"an open transaction that changed a row", "UPDATE xiangmu_info SET xuesheng_num = 11"},
    };
    ado::connection tool;
    open_tool(tool);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = server_dump(tool);
        tool.begin_trans();
        tool.execute(QString::fromLatin1(c.held_by));
        int asked = 0;

        EXPECT_FALSE(start([&] {
            ++asked;
            return false;
        }));

        EXPECT_EQ(asked, 1);
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("无法使用这个数据库!"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QStringLiteral("数据库保持原样:另一个程序正占用着项目信息的数据表(xiangmu_info),")))
            << shown[0].toStdString();
        for (const char* english : {"ERROR", "SQLSTATE", "lock timeout"})
            EXPECT_FALSE(shown[0].contains(QLatin1String(english))) << english << "\n" << shown[0].toStdString();
        db_connection->close();
        tool.rollback_trans();
        EXPECT_EQ(dump_changes(before, server_dump(tool)), "");
    }

    // Let go at the wait's second ask: the start goes on and keys the table.
    tool.begin_trans();
    tool.execute(QStringLiteral("LOCK TABLE xiangmu_info"));
    int asked = 0;
    ASSERT_TRUE(start([&] {
        if (++asked == 2)
            tool.rollback_trans();
        return true;
    })) << shown.join(u'\n').toStdString();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    std::vector<jgxiangmu_info> projects;
    ASSERT_EQ(data_doc->load_xiangmu_info({}, projects), result_ok);
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].id, 1);
}

// Clients at work on a book that is up to date hold nothing the start needs: it goes on without
// waiting.
TEST_F(OlderServerBook, ClientsAtWorkDoNotHoldUpTheStartOfACurrentBook)
{
    ado::connection tool;
    open_tool(tool);
    for (const char* held_by : {"LOCK TABLE xiangmu_info", "INSERT INTO shipin_caigou (name) VALUES ('x')"}) {
        SCOPED_TRACE(held_by);
        tool.begin_trans();
        tool.execute(QString::fromLatin1(held_by));
        int asked = 0;

        EXPECT_TRUE(start([&] {
            ++asked;
            return false;
        })) << shown.join(u'\n').toStdString();

        EXPECT_EQ(asked, 0);
        db_connection->close();
        tool.rollback_trans();
    }
}

// Two machines start the new version on one older book at the same moment: the second start
// begins while the first is half-way through its changes, waits for it (asking its wait's
// progress), then finds nothing left to do and changes nothing.
TEST_F(OlderServerBook, TwoStartsAtOnceTakeTurns)
{
    make_older();
    std::mutex said_lock;
    ui::set_message_sink([&](const ui::message& m) {
        const std::lock_guard hold(said_lock);
        shown << m.text;
        return ui::answer_ok;
    });
    ado::connection first_conn, second_conn, watcher;
    first_conn.open(book.connection_string());
    second_conn.open(book.connection_string());
    watcher.open(book.connection_string());
    ClarquentDoc first, second;
    first.set_connection(&first_conn);
    second.set_connection(&second_conn);

    // What the second start has come to, told to the first's thread.
    std::mutex turn_lock;
    std::condition_variable turned;
    bool second_waits = false, second_ended = false, after_first_read = false;
    int second_asked = 0;
    second.set_lock_wait([&] {
        return std::make_unique<start_wait>([&] {
            std::unique_lock hold(turn_lock);
            ++second_asked;
            second_waits = true;
            turned.notify_all();
            turned.wait(hold, [&] { return after_first_read; });
            return true;
        });
    });
    QString second_result;
    std::thread second_start;
    const std::int64_t first_pid = first_conn.execute(QStringLiteral("SELECT pg_backend_pid() AS p")).collect(u"p").int_payload();
    // The second begins once the first holds a table it changes.
    first_conn.set_work_tick([&] {
        if (second_start.joinable() ||
            watcher.execute(QStringLiteral("SELECT 1 FROM pg_locks WHERE pid = ? AND mode = 'AccessExclusiveLock' "
                                           "AND locktype = 'relation'"),
                            {ado::variant(first_pid)})
                .eof())
            return true;
        second_start = std::thread([&] {
            const QString result = second.upgrade_schema();
            const std::lock_guard hold(turn_lock);
            second_result = result;
            second_ended = true;
            turned.notify_all();
        });
        std::unique_lock hold(turn_lock);
        turned.wait(hold, [&] { return second_waits || second_ended; });
        return true;
    });

    const QString first_result = first.upgrade_schema();
    first_conn.set_work_tick({});
    const QStringList after_first = server_dump(watcher);
    {
        const std::lock_guard hold(turn_lock);
        after_first_read = true;
    }
    turned.notify_all();
    ASSERT_TRUE(second_start.joinable()) << "the first changed no table";
    second_start.join();

    EXPECT_EQ(first_result, result_ok) << first_result.toStdString();
    EXPECT_EQ(second_result, result_ok) << second_result.toStdString();
    EXPECT_GE(second_asked, 1);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_EQ(dump_changes(after_first, server_dump(watcher)), "");
    EXPECT_NO_THROW(watcher.execute(QStringLiteral("SELECT name, mima, leibie FROM user_info")));
}
