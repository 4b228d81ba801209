#include "data/doc/result_text.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/ui/message_sink.h"

#include "support/doc_fixture.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

// Books an earlier program made before five tables had their id, as other tools then changed
// them: views, triggers of their own and of other tables (with several statements), references
// between tables, keys declared otherwise. The start-up's upgrade gives the tables their keys
// and leaves every other object working as it was, or leaves the book as it was and says why.
class OlderBooks : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        ui::set_message_sink([this](const ui::message& m) {
            shown << m.text;
            return ui::answer_ok;
        });
    }
    void TearDown() override { ui::set_message_sink({}); }

    // A book of the schema before the ids, with `changes` run on it by another tool.
    void make_older_book(const QString& changes)
    {
        const QString path = dir.file(QStringLiteral("older_book.sqlite"));
        QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/tests/data/books/sqlite_before_row_ids.sql"));
        ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
        ado::sqlite::create_database(path, QString::fromUtf8(ddl.readAll()) + changes);
        book.open(QStringLiteral("Provider=SQLite;Data Source=") + path);
        started.set_connection(&book);
        started.sql_server_dialect = dialect();
    }

    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (ado::recordset rs = book.execute(sql); !rs.eof(); rs.move_next()) {
            QStringList row;
            for (int i = 0; i < rs.field_count(); ++i) {
                const ado::variant& v = rs.collect_at(i);
                row << (v.text_payload().isEmpty() ? QString::number(v.int_payload()) : v.text_payload());
            }
            out << row.join(u'|');
        }
        return out;
    }

    // Every object of the book but the five tables' own declarations, as stored.
    QStringList other_objects()
    {
        return rows(QStringLiteral(
            "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL AND NOT "
            "(type='table' AND name IN ('xiangmu_info','shipin_type','jiliangdanwei','user_type',"
            "'user_info','sqlite_sequence')) ORDER BY name"));
    }

    // Every column of every row of the five tables as stored (quote() tells the storage class
    // and every byte), by `key`.
    QStringList five_tables(const char* key)
    {
        QStringList out;
        for (const char* t : {"xiangmu_info", "shipin_type", "jiliangdanwei", "user_type", "user_info"}) {
            QStringList quoted;
            for (const QString& c : rows(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE "
                                                        "name<>'id'").arg(QLatin1String(t))))
                quoted << QStringLiteral("quote(%1)").arg(c);
            out << rows(QStringLiteral("SELECT '%1', %2, %3 FROM %1 ORDER BY %2")
                            .arg(QLatin1String(t), QLatin1String(key), quoted.join(u',')));
        }
        return out;
    }

    ado::connection book;
    ClarquentDoc started;
    QStringList shown;
};
STOREROOM_FILE_DIALECTS(OlderBooks);

namespace {

const char* const five[] = {"xiangmu_info", "shipin_type", "jiliangdanwei", "user_type", "user_info"};

// What another tool kept in the book: a view and a trigger of another table that read the
// projects, a trigger of two statements (a ';' inside a literal too) on each of the five tables,
// and references to the user types' names (unique) and the projects' (not: foreign_key_check
// stops on those before and after alike).
QString tools_objects()
{
    QString sql = QStringLiteral(
        "CREATE TABLE audit (what TEXT);\n"
        "CREATE UNIQUE INDEX ux_user_type_name ON user_type (name);\n"
        "CREATE TABLE tool_types (note TEXT, type_name TEXT REFERENCES user_type(name));\n"
        "CREATE TABLE tool_notes (note TEXT, project TEXT REFERENCES xiangmu_info(name));\n"
        "CREATE VIEW v_projects AS SELECT name, xuesheng_num FROM xiangmu_info;\n"
        "CREATE TRIGGER t_counted AFTER INSERT ON chuku_xiangmu BEGIN UPDATE chuku_xiangmu SET "
        "beizhu=(SELECT count(*) FROM xiangmu_info) WHERE id=new.id; END;\n"
        "CREATE TRIGGER t_signed AFTER INSERT ON caozuo_jilu BEGIN INSERT INTO audit VALUES((SELECT "
        "count(*) FROM user_info)); END;\n");
    for (const char* t : five)
        sql += QStringLiteral("CREATE TRIGGER t_%1 AFTER INSERT ON %1 BEGIN\n"
                              "  INSERT INTO audit VALUES('%1;' || new.name);\n"
                              "  INSERT INTO audit VALUES('second');\nEND;\n")
                   .arg(QLatin1String(t));
    sql += QStringLiteral(
        "INSERT INTO xiangmu_info(name, xuesheng_num, price) VALUES('教工餐厅', 10, 2.5), ('学生餐厅', 20, 3);\n"
        "INSERT INTO shipin_type(name) VALUES('干果');\n"
        "INSERT INTO jiliangdanwei(name) VALUES('斤');\n"
        "INSERT INTO user_type(name, quanxian) VALUES('管理员', -1), ('库工', 2);\n"
        "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n"
        "INSERT INTO tool_types VALUES('n', '库工');\n"
        "INSERT INTO tool_notes VALUES('n', '教工餐厅');\n"
        "DELETE FROM audit;\n");
    return sql;
}

} // namespace

TEST_P(OlderBooks, GetTheirKeysWithEveryOtherObjectWorking)
{
    make_older_book(tools_objects());
    book.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
    const QStringList objects = other_objects();
    const QStringList stored = five_tables("rowid");

    EXPECT_EQ(started.upgrade_schema(), result_ok);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_EQ(other_objects(), objects) << "views, triggers, indexes and references as stored";
    EXPECT_EQ(five_tables("id"), stored) << "every row, its rowid its id";
    EXPECT_EQ(rows(QStringLiteral("PRAGMA foreign_keys")), QStringList{QStringLiteral("1")});

    // The references still name the user types and hold the book to them.
    book.execute(QStringLiteral("INSERT INTO tool_types VALUES('m', '管理员')"));
    EXPECT_THROW(book.execute(QStringLiteral("INSERT INTO tool_types VALUES('m', '无此类别')")),
                 ado::database_error);
    // The projects' names have no unique index: with foreign keys on, the tool's reference to
    // them stops every write of the projects, as it did before.
    book.execute_as_written(QStringLiteral("PRAGMA foreign_keys=OFF"));

    // The view and the trigger of another table read the projects.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM v_projects")),
              (QStringList{QStringLiteral("教工餐厅|10"), QStringLiteral("学生餐厅|20")}));
    jgchuku_xiangmu out{-1, QStringLiteral("早餐"), {}};
    ASSERT_EQ(started.add_chuku_xiangmu(&out), result_ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT beizhu FROM chuku_xiangmu")), QStringList{QStringLiteral("2")});

    // Each table's own trigger runs whole, on the program's adds as on anyone's.
    jgxiangmu_info project{QStringLiteral("夜宵"), 5, 1.0};
    ASSERT_EQ(started.add_xiangmu_info(&project), result_ok);
    EXPECT_EQ(project.id, 3);
    for (const char* t : {"shipin_type", "jiliangdanwei", "user_type"})
        book.execute(QStringLiteral("INSERT INTO %1(name) VALUES('新')").arg(QLatin1String(t)));
    book.execute(QStringLiteral("INSERT INTO user_info(name) VALUES('新')"));
    QStringList expected{QStringLiteral("xiangmu_info;夜宵"), QStringLiteral("second")};
    for (const char* t : {"shipin_type", "jiliangdanwei", "user_type", "user_info"})
        expected << QStringLiteral("%1;新").arg(QLatin1String(t)) << QStringLiteral("second");
    // (The log entries of the two adds count the users through the other table's trigger.)
    EXPECT_EQ(rows(QStringLiteral("SELECT what FROM audit WHERE what GLOB '*[a-z]*' ORDER BY rowid")), expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT what FROM audit WHERE what GLOB '[0-9]*'")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));

    // Sign-in reads the users by their keys; a second start changes nothing.
    std::vector<jgUserInfo> users;
    ASSERT_EQ(started.load_user_info(users), result_ok);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].id, 1);
    const QStringList all = rows(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
    EXPECT_EQ(started.upgrade_schema(), result_ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")), all);
}

// A table another tool declared so that no key can be added to it: its step is undone, the
// book stays as it was. A table left without any id cannot be listed or signed in from, so the
// start is refused naming it and the cause; one whose id is there already stays usable.
TEST_P(OlderBooks, AnUpgradeThatCannotFinishLeavesTheBookAsItWasAndSaysWhy)
{
    const struct {
        const char* name;
        const char* table;
        const char* declaration;
        const char* cause;
        bool refused;
        const char16_t* screen; // what the message calls the table
    } cases[] = {
        {"a key of its own", "user_info", "CREATE TABLE user_info (name TEXT PRIMARY KEY, mima TEXT, leibie TEXT)",
         "more than one primary key", true, u"用户管理"},
        {"an id and a key of its own", "shipin_type",
         "CREATE TABLE shipin_type (id TEXT, name TEXT PRIMARY KEY, beizhu TEXT)", "more than one primary key",
         false, u"物资类别"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        book.close();
        QFile::remove(dir.file(QStringLiteral("older_book.sqlite")));
        make_older_book(QStringLiteral("DROP TABLE %1;\n%2;\n")
                            .arg(QLatin1String(c.table), QLatin1String(c.declaration)) +
                        tools_objects());
        const QStringList objects = other_objects();
        const QStringList stored = rows(QStringLiteral("SELECT quote(name) FROM %1").arg(QLatin1String(c.table)));

        const QString result = started.upgrade_schema();

        EXPECT_EQ(other_objects(), objects);
        const auto declared = [&](const char* table) {
            return rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='%1'").arg(QLatin1String(table)));
        };
        EXPECT_EQ(declared(c.table), QStringList{QString::fromUtf8(c.declaration)}) << "left as it was";
        EXPECT_EQ(rows(QStringLiteral("SELECT quote(name) FROM %1").arg(QLatin1String(c.table))), stored);
        const QString said = c.refused ? result : shown.join(u'\n');
        EXPECT_TRUE(said.contains(QStringLiteral("%1的记录没能加上自己的编号,保持原样。原因:table \"%2\" has %3")
                                      .arg(QString::fromUtf16(c.screen), QLatin1String(c.table),
                                           QLatin1String(c.cause))))
            << said.toStdString();
        if (c.refused) {
            EXPECT_TRUE(result.endsWith(QStringLiteral("现在软件将关闭,请联系管理员。")));
            continue;
        }
        EXPECT_EQ(result, result_ok);
        // Every other table got its key; the one left is still listed and taken adds.
        for (const char* t : five) {
            if (QLatin1String(t) != QLatin1String(c.table)) {
                EXPECT_TRUE(declared(t).join(QString()).contains(QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")))
                    << t;
            }
        }
        std::vector<jgshipin_type> types;
        ASSERT_EQ(started.load_shipin_type({}, types), result_ok);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0].name, QStringLiteral("干果"));
        jgshipin_type added{QStringLiteral("豆类"), {}};
        EXPECT_EQ(started.add_shipin_type(&added), result_ok);
    }
}

// An id column that is no identity (a file table whose id is no INTEGER PRIMARY KEY, a server
// table whose id another tool made plain): it becomes the table's identity, each row keeping an
// id it holds alone, the others (none, or one an earlier row holds) new keys above every stored
// one, and the next add the key above those.
class IdThatIsNoIdentity : public doc_fixture {};
STOREROOM_BOTH_DIALECTS(IdThatIsNoIdentity);

TEST_P(IdThatIsNoIdentity, BecomesTheIdentityAboveEveryStoredKey)
{
    if (on_server()) {
        conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id DROP IDENTITY"));
        conn.execute(QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xiangmu_info_pkey"));
        conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id TYPE int"));
        conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id DROP NOT NULL"));
        // A serial id: a sequence of its own as the column's default.
        conn.execute(QStringLiteral("ALTER TABLE jiliangdanwei ALTER COLUMN id DROP IDENTITY"));
        conn.execute(QStringLiteral("CREATE SEQUENCE units_by_tool OWNED BY jiliangdanwei.id"));
        conn.execute(QStringLiteral("ALTER TABLE jiliangdanwei ALTER COLUMN id SET DEFAULT nextval('units_by_tool')"));
        conn.execute(QStringLiteral("INSERT INTO jiliangdanwei (id, name) VALUES (5, '斤')"));
    } else {
        conn.execute(QStringLiteral("DROP TABLE xiangmu_info"));
        conn.execute(QStringLiteral("CREATE TABLE xiangmu_info (name TEXT NOT NULL, id int NOT NULL DEFAULT 0, "
                                    "xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0)"));
        conn.execute(QStringLiteral("CREATE INDEX ix_xiangmu_info_name ON xiangmu_info (name)"));
    }
    // Another tool's view reads the ids.
    conn.execute(QStringLiteral("CREATE VIEW v_ids AS SELECT id, name FROM xiangmu_info"));
    // Stored in this order: ids 7 and 3 their own, then none (0 on the file, which keeps no
    // NULL here) and a second 3.
    const QString none = on_server() ? QStringLiteral("NULL") : QStringLiteral("7");
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name, xuesheng_num) VALUES (7, 'a', 1)"));
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name, xuesheng_num) VALUES (3, 'b', 2)"));
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name, xuesheng_num) VALUES (%1, 'c', 3)").arg(none));
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name, xuesheng_num) VALUES (3, 'd', 4)"));
    std::vector<ui::message> shown;
    ui::set_message_sink([&](const ui::message& m) {
        shown.push_back(m);
        return ui::answer_ok;
    });

    EXPECT_EQ(doc.upgrade_schema(), result_ok);
    ui::set_message_sink({});
    EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();

    const auto keys = [&] {
        std::vector<std::pair<QString, std::int64_t>> out;
        std::vector<jgxiangmu_info> rows;
        EXPECT_EQ(doc.load_xiangmu_info({}, rows), result_ok);
        for (const jgxiangmu_info& r : rows)
            out.emplace_back(r.name, r.id);
        std::sort(out.begin(), out.end());
        return out;
    };
    using expected = std::vector<std::pair<QString, std::int64_t>>;
    EXPECT_EQ(keys(), (expected{{QStringLiteral("a"), 7}, {QStringLiteral("b"), 3}, {QStringLiteral("c"), 8},
                                {QStringLiteral("d"), 9}}));
    jgxiangmu_info added{QStringLiteral("e"), 5, 1.0};
    ASSERT_EQ(doc.add_xiangmu_info(&added), result_ok);
    EXPECT_EQ(added.id, 10);
    // The keys reach their rows: a change of d writes d alone.
    std::vector<jgxiangmu_info> rows;
    ASSERT_EQ(doc.load_xiangmu_info({}, rows), result_ok);
    const auto d = std::find_if(rows.begin(), rows.end(), [](const jgxiangmu_info& r) { return r.name == u"d"; });
    ASSERT_NE(d, rows.end());
    jgxiangmu_info changed = *d;
    changed.xuesheng_num = 40;
    ASSERT_EQ(doc.modify_xiangmu_info(&changed, *d), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE xuesheng_num=40")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE id=9 AND xuesheng_num=40")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM v_ids WHERE id IN (3,7,8,9,10)")), 5u);
    if (on_server()) {
        jgjiliangdanwei unit{QStringLiteral("两"), {}};
        ASSERT_EQ(doc.add_jiliangdanwei(&unit), result_ok);
        EXPECT_EQ(unit.id, 6);
    }
    // A second start changes nothing.
    EXPECT_EQ(doc.upgrade_schema(), result_ok);
    EXPECT_EQ(keys().size(), 5u);
}

// A long rebuild keeps asking the connection's work tick, inside its one long INSERT too, so the
// start-up's window stays alive; told to stop, it leaves the book as it was and says why.
TEST_P(OlderBooks, ALongUpgradeAsksItsTickAndStopsWhenTold)
{
    make_older_book(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200000) "
        "INSERT INTO xiangmu_info(name, xuesheng_num) SELECT 'p' || i, i FROM n;\n"));
    const QStringList declared = rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='xiangmu_info'"));
    int asked = 0;
    book.set_work_tick([&] { return ++asked < 3; });
    const QString result = started.upgrade_schema();
    book.set_work_tick({});
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(result.contains(QStringLiteral("项目信息的记录没能加上自己的编号,保持原样。原因:升级被取消")))
        << result.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='xiangmu_info'")), declared);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM xiangmu_info")), QStringList{QStringLiteral("200000")});

    asked = 0;
    book.set_work_tick([&] { return ++asked > 0; });
    EXPECT_EQ(started.upgrade_schema(), result_ok);
    book.set_work_tick({});
    EXPECT_GT(asked, 10);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM xiangmu_info WHERE id=xuesheng_num")),
              QStringList{QStringLiteral("200000")});
}
