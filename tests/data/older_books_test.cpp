#include "data/convert.h"
#include "data/doc/field_names.h"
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
            // table_xinfo: a generated column another tool made is listed too.
            for (const QString& c : rows(QStringLiteral("SELECT name FROM pragma_table_xinfo('%1') WHERE "
                                                        "name<>'id'").arg(QLatin1String(t))))
                quoted << QStringLiteral("quote(%1)").arg(c);
            out << rows(QStringLiteral("SELECT '%1', %2, %3 FROM %1 ORDER BY %2")
                            .arg(QLatin1String(t), QLatin1String(key), quoted.join(u',')));
        }
        return out;
    }

    // What an upgrade that gave all five tables their id tells, and nothing else.
    const QStringList told_ids_of_five{QStringLiteral(
        "以下数据表加上了编号(id)列:\r\n项目信息(表xiangmu_info)\r\n物资类别(表shipin_type)\r\n计量单位(表jiliangdanwei)\r\n"
        "用户类别管理(表user_type)\r\n用户管理(表user_info)\r\n其他程序向这些表增加记录时要写出列名,\r\n"
        "不写列名的INSERT(INSERT INTO 表名 VALUES(...))列数不符,会失败。")};

    ado::connection book;
    ClarquentDoc started;
    QStringList shown;
};
STOREROOM_FILE_DIALECTS(OlderBooks);

namespace {

// A list as one text, so a failing comparison shows it.
std::string text(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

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
    EXPECT_EQ(shown, told_ids_of_five) << shown.join(u'\n').toStdString();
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

// A table that cannot be given its key as another tool declared it (its rows kept without a
// rowid), or whose key another tool's reference would follow away from the columns it names:
// its step is undone, the book stays as it was. A table left without any id cannot be listed or
// signed in from, so the start is refused naming it and the cause; one whose id is there
// already stays usable.
TEST_P(OlderBooks, AnUpgradeThatCannotFinishLeavesTheBookAsItWasAndSaysWhy)
{
    const struct {
        const char* name;
        const char* table;
        const char* declaration;
        const char* cause;
        bool refused;
        const char16_t* screen; // what the message calls the table
        bool takes_adds = true; // false: the tool's own default id is taken
    } cases[] = {
        {"a table without rowids", "user_info",
         "CREATE TABLE user_info (name TEXT PRIMARY KEY, mima TEXT, leibie TEXT) WITHOUT ROWID", "WITHOUT ROWID", true,
         u"用户管理"},
        {"a table without rowids keyed by an integer", "user_info",
         "CREATE TABLE user_info (no INTEGER DEFAULT 1 PRIMARY KEY, name TEXT, mima TEXT, leibie TEXT) WITHOUT ROWID",
         "WITHOUT ROWID", true, u"用户管理"},
        {"an id, and a reference to the key another tool gave", "shipin_type",
         "CREATE TABLE shipin_type (id TEXT, name TEXT PRIMARY KEY, beizhu TEXT);\n"
         "CREATE TABLE tool_kinds (kind TEXT REFERENCES shipin_type)",
         "REFERENCES shipin_type(name)", false, u"物资类别"},
        // Checked inside the upgrade's one transaction, where foreign keys are off: the rows of
        // another tool's table that find their parent before and not after still count.
        {"a reference to ids another tool wrote as texts", "shipin_type",
         "CREATE TABLE shipin_type (id TEXT DEFAULT 'T-01', name TEXT NOT NULL, beizhu TEXT);\n"
         "CREATE UNIQUE INDEX ux_shipin_type_id ON shipin_type (id);\n"
         "CREATE TABLE tool_kinds (kind TEXT REFERENCES shipin_type(id));\n"
         "INSERT INTO tool_kinds VALUES('T-01')",
         "表tool_kinds的引用(kind → shipin_type)升级后有1行找不到它指向的行,升级前是0行。", false, u"物资类别",
         false},
        // Beside an id whose values are its own, the tool's integer key could not stay filled.
        {"an integer key of another tool's beside an id", "shipin_type",
         "CREATE TABLE shipin_type (id TEXT, no INTEGER PRIMARY KEY, name TEXT NOT NULL, beizhu TEXT);\n"
         "CREATE TABLE tool_kinds (kind TEXT)",
         "另一个工具把表shipin_type的列no建成了整数主键(INTEGER PRIMARY KEY)", false, u"物资类别"},
        // Kept as the key, the largest integer would leave no key for the next row.
        {"an id another tool wrote at the largest integer", "shipin_type",
         "CREATE TABLE shipin_type (id INT DEFAULT 9223372036854775807, name TEXT NOT NULL, beizhu TEXT);\n"
         "CREATE TABLE tool_kinds (kind TEXT)",
         "表shipin_type的编号(id)已经用到9223372036854775807,升级后新增的记录得不到编号,增加记录都会失败。"
         "请它的主人先把最大的编号改为较小的、没有用过的数,再启动本软件。", false, u"物资类别"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        book.close();
        QFile::remove(dir.file(QStringLiteral("older_book.sqlite")));
        make_older_book(QStringLiteral("DROP TABLE %1;\n%2;\n")
                            .arg(QLatin1String(c.table), QLatin1String(c.declaration)) +
                        tools_objects());
        book.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
        const QStringList objects = other_objects();
        const QStringList stored = rows(QStringLiteral("SELECT quote(name) FROM %1").arg(QLatin1String(c.table)));

        const QString result = started.upgrade_schema();

        EXPECT_EQ(rows(QStringLiteral("PRAGMA foreign_keys")), QStringList{QStringLiteral("1")});
        EXPECT_EQ(text(other_objects()), text(objects));
        const auto declared = [&](const char* table) {
            return rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='%1'").arg(QLatin1String(table)));
        };
        EXPECT_EQ(declared(c.table), QStringList{QString::fromUtf8(c.declaration).section(u';', 0, 0)})
            << "left as it was";
        EXPECT_EQ(rows(QStringLiteral("SELECT quote(name) FROM %1").arg(QLatin1String(c.table))), stored);
        const QString said = c.refused ? result : shown.join(u'\n');
        EXPECT_TRUE(said.contains(QStringLiteral("%1的记录没能加上自己的编号,保持原样。原因:").arg(QString::fromUtf16(c.screen))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.cause))) << said.toStdString();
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
        // The tool's own table still finds its rows' parents.
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check('tool_kinds')")), QStringList{QStringLiteral("0")});
        std::vector<jgshipin_type> types;
        ASSERT_EQ(started.load_shipin_type({}, types), result_ok);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0].name, QStringLiteral("干果"));
        jgshipin_type added{QStringLiteral("豆类"), {}};
        EXPECT_EQ(started.add_shipin_type(&added) == result_ok, c.takes_adds);
    }
}

// Another tool's SQL that no added first column can keep working (an INSERT without a column
// list, a view naming the columns of SELECT *), a reference the new key would turn to another
// column: the table stays as it was, every object keeps working as before, and the refusal
// names the object, why, and what its owner can change.
TEST_P(OlderBooks, SqlTheKeyWouldBreakLeavesItsTableAsItWasAndNamesTheObject)
{
    const struct {
        const char* name;
        const char* table;
        const char* changes;
        const char* still_works;
        std::vector<const char*> said;
    } cases[] = {
        {"a trigger that inserts without a column list", "jiliangdanwei",
         "CREATE TRIGGER t_fine AFTER INSERT ON chuku_xiangmu BEGIN INSERT INTO audit(what) VALUES('ck'); END;\n"
         "CREATE TRIGGER t_unit AFTER INSERT ON chuku_xiangmu BEGIN\n"
         "  INSERT INTO jiliangdanwei VALUES ('u:'||new.name, new.beizhu);\nEND;\n",
         "INSERT INTO chuku_xiangmu(name, beizhu) VALUES('早餐', 'b')",
         {"触发器t_unit", "INSERT INTO jiliangdanwei(name, beizhu)"}},
        {"a view naming the columns of SELECT *", "xiangmu_info",
         "CREATE VIEW v_costs(proj, kids, cost) AS SELECT * FROM xiangmu_info;\n", "SELECT * FROM v_costs",
         {"视图v_costs", "SELECT *"}},
        {"a reference without columns to a key of another tool's", "user_info",
         "DROP TABLE user_info;\nCREATE TABLE user_info (name TEXT PRIMARY KEY, mima TEXT, leibie TEXT);\n"
         "CREATE TABLE tool_logins (who TEXT REFERENCES user_info, at TEXT);\n",
         "INSERT INTO tool_logins VALUES('老王', 'today')", {"tool_logins", "REFERENCES user_info(name)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        book.close();
        QFile::remove(dir.file(QStringLiteral("older_book.sqlite")));
        make_older_book(QString::fromUtf8(c.changes) + tools_objects());
        book.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
        const QStringList objects = other_objects();
        const auto kept = [&] {
            return rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='%1'").arg(QLatin1String(c.table))) +
                   rows(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QLatin1String(c.table)));
        };
        const QStringList stored = kept();

        const QString result = started.upgrade_schema();

        EXPECT_TRUE(result.endsWith(QStringLiteral("现在软件将关闭,请联系管理员。"))) << result.toStdString();
        EXPECT_TRUE(result.contains(QStringLiteral("%1的记录没能加上自己的编号,保持原样。原因:").arg(screen_name(QString::fromLatin1(c.table)))))
            << result.toStdString();
        for (const char* words : c.said)
            EXPECT_TRUE(result.contains(QString::fromUtf8(words))) << words << "\n" << result.toStdString();
        EXPECT_FALSE(result.contains(QStringLiteral("t_fine"))) << "a trigger that works is not blamed";
        EXPECT_EQ(text(kept()), text(stored)) << "left as it was";
        EXPECT_EQ(text(other_objects()), text(objects));
        EXPECT_EQ(rows(QStringLiteral("PRAGMA foreign_keys")), QStringList{QStringLiteral("1")});
        EXPECT_NO_THROW(book.execute(QString::fromUtf8(c.still_works)));
    }
}

// Keys another tool gave a table (its own integer key, a text key, a key by a constraint, a key
// of two columns) stay UNIQUE constraints on the same columns, every value kept, and `id`
// becomes the key: the program lists and adds as on any book, and the tool's key still refuses
// a second row with its value.
TEST_P(OlderBooks, AKeyAnotherToolGaveATableStaysUniqueBesideTheNewKey)
{
    const struct {
        const char* table;
        const char* declaration;
        const char* twin; // a second row with a stored key's value
    } cases[] = {
        {"xiangmu_info",
         "CREATE TABLE xiangmu_info (xm_no INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
         "xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0)",
         "INSERT INTO xiangmu_info(xm_no, name) VALUES(41, 'x')"},
        {"shipin_type", "CREATE TABLE shipin_type (name text PRIMARY KEY ON CONFLICT ABORT, beizhu TEXT)",
         "INSERT INTO shipin_type(name) VALUES('干果')"},
        {"jiliangdanwei",
         "CREATE TABLE jiliangdanwei (name TEXT NOT NULL, beizhu TEXT, CONSTRAINT pk_unit PRIMARY KEY (name DESC))",
         "INSERT INTO jiliangdanwei(name) VALUES('斤')"},
        {"user_info", "CREATE TABLE user_info (name TEXT, mima TEXT, leibie TEXT, PRIMARY KEY (name, leibie))",
         "INSERT INTO user_info(name, leibie) VALUES('老王', '管理员')"},
        {"user_type", "CREATE TABLE user_type (id TEXT, name TEXT PRIMARY KEY, quanxian INTEGER)",
         "INSERT INTO user_type(name) VALUES('库工')"},
    };
    QString changes;
    for (const auto& c : cases)
        changes += QStringLiteral("DROP TABLE %1;\n%2;\n").arg(QLatin1String(c.table), QLatin1String(c.declaration));
    make_older_book(changes + tools_objects());
    book.execute(QStringLiteral("UPDATE xiangmu_info SET xm_no=xm_no+40"));
    // The tool's key 90 was given once, to a row gone since: no project gets it.
    book.execute(QStringLiteral("INSERT INTO xiangmu_info(xm_no, name) VALUES(90, 'gone')"));
    book.execute(QStringLiteral("DELETE FROM xiangmu_info WHERE xm_no=90"));
    QStringList objects = other_objects();
    const QStringList stored = five_tables("rowid");

    EXPECT_EQ(started.upgrade_schema(), result_ok);
    // The user types' ids were none: their new keys are told, and the former ids kept.
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\r\n用户类别管理:2条记录\r\n"))) << shown[0].toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT table_name, id, quote(old_id) FROM replaced_row_keys ORDER BY id")),
              (QStringList{QStringLiteral("user_type|1|NULL"), QStringLiteral("user_type|2|NULL")}));
    objects << QStringLiteral("table|replaced_row_keys|replaced_row_keys|CREATE TABLE replaced_row_keys "
                              "(table_name TEXT NOT NULL, id INTEGER NOT NULL, old_id)");
    // The projects' integer key of the tool's is filled and kept a whole number by the program's triggers.
    objects << QStringLiteral("trigger|xiangmu_info__xm_no__filled|xiangmu_info|CREATE TRIGGER \"xiangmu_info__xm_no__filled\" "
                              "AFTER INSERT ON \"xiangmu_info\" WHEN typeof(new.\"xm_no\") <> 'integer' BEGIN "
                              "SELECT RAISE(ABORT, 'datatype mismatch') WHERE new.\"xm_no\" IS NOT NULL; "
                              "UPDATE \"xiangmu_info\" SET \"xm_no\" = max(new.id, coalesce((SELECT max(\"xm_no\") "
                              "FROM \"xiangmu_info\") + 1, new.id)) WHERE id = new.id AND \"xm_no\" IS NULL; END")
            << QStringLiteral("trigger|xiangmu_info__xm_no__whole|xiangmu_info|CREATE TRIGGER \"xiangmu_info__xm_no__whole\" "
                              "AFTER UPDATE OF \"xm_no\" ON \"xiangmu_info\" WHEN typeof(new.\"xm_no\") <> 'integer' "
                              "BEGIN SELECT RAISE(ABORT, 'datatype mismatch'); END");
    objects.sort();
    QStringList now = other_objects();
    now.sort();
    EXPECT_EQ(text(now), text(objects));
    EXPECT_EQ(text(five_tables("id")), text(stored)) << "every value kept, a row's rowid its id";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString declared =
            rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='%1'").arg(QLatin1String(c.table))).join(QString());
        EXPECT_TRUE(declared.contains(QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"))) << declared.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE pk>0").arg(QLatin1String(c.table))),
                  QStringList{QStringLiteral("1")});
        EXPECT_THROW(book.execute(QString::fromUtf8(c.twin)), ado::database_error) << "the tool's key holds";
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT id, xm_no FROM xiangmu_info ORDER BY id")),
              (QStringList{QStringLiteral("41|41"), QStringLiteral("42|42")}));
    jgxiangmu_info project{QStringLiteral("夜宵"), 5, 1.0};
    ASSERT_EQ(started.add_xiangmu_info(&project), result_ok);
    EXPECT_EQ(project.id, 91);
    std::vector<jgUserInfo> users;
    ASSERT_EQ(started.load_user_info(users), result_ok);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].name, QStringLiteral("老王"));
    const QStringList all = rows(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
    EXPECT_EQ(started.upgrade_schema(), result_ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")), all);
}

// A REFERENCES clause that names no column points at the table's primary key: to a table
// without one it was a mismatch that stopped every write of the tool's table; the new key mends
// it, and the tool's table then takes rows that name a project's id and refuses others.
TEST_P(OlderBooks, AReferenceTheNewKeyMendsIsNoBreak)
{
    make_older_book(tools_objects() + QStringLiteral(
                                          "CREATE TABLE tool_costs (xm INTEGER REFERENCES xiangmu_info, cost REAL);\n"
                                          "INSERT INTO tool_costs VALUES(2, 1.5);\n"));
    book.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
    EXPECT_THROW(book.execute(QStringLiteral("INSERT INTO tool_costs VALUES(1, 2)")), ado::database_error);
    const QStringList objects = other_objects();

    EXPECT_EQ(started.upgrade_schema(), result_ok);
    EXPECT_EQ(shown, told_ids_of_five) << shown.join(u'\n').toStdString();
    EXPECT_EQ(text(other_objects()), text(objects));
    book.execute(QStringLiteral("INSERT INTO tool_costs VALUES(1, 2)"));
    EXPECT_THROW(book.execute(QStringLiteral("INSERT INTO tool_costs VALUES(99, 2)")), ado::database_error);
    EXPECT_EQ(rows(QStringLiteral("SELECT x.name, c.cost || '' FROM tool_costs c JOIN xiangmu_info x ON x.id=c.xm ORDER BY 1")),
              (QStringList{QStringLiteral("学生餐厅|1.5"), QStringLiteral("教工餐厅|2.0")}));
}

// A book older still, whose users keep their type and password under the first names, with a
// view another tool left broken: the columns are renamed through the table's rebuild, the
// broken view stays as it was, the table's own index follows the new name, and the users sign in.
TEST_P(OlderBooks, AnOlderBookRenamesItsUserColumnsLeavingABrokenViewAsItWas)
{
    make_older_book(tools_objects() + QStringLiteral(
                                          "ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
                                          "ALTER TABLE user_info RENAME COLUMN mima TO password;\n"
                                          "CREATE INDEX ix_user_info_type ON user_info (type) WHERE type <> '';\n"
                                          "CREATE TABLE gone (what TEXT);\n"
                                          "CREATE VIEW v_gone AS SELECT what FROM gone;\n"
                                          "DROP TABLE gone;\n"));
    QStringList objects = other_objects();
    objects.replaceInStrings(QStringLiteral("ON user_info (type) WHERE type <> ''"),
                             QStringLiteral("ON user_info (leibie) WHERE leibie <> ''"));

    EXPECT_EQ(started.upgrade_schema(), result_ok);
    EXPECT_EQ(shown, told_ids_of_five) << shown.join(u'\n').toStdString();
    EXPECT_EQ(text(other_objects()), text(objects));
    EXPECT_EQ(rows(QStringLiteral("SELECT id, name, mima, leibie FROM user_info")),
              QStringList{QStringLiteral("1|老王|x|管理员")});
    std::vector<jgUserInfo> users;
    ASSERT_EQ(started.load_user_info(users), result_ok);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].id, 1);
    EXPECT_EQ(users[0].leibie, QStringLiteral("管理员"));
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
    // The two rows given new keys are told, by the screen's name, and their ids kept.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("提示"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n项目信息:2条记录\r\n"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("replaced_row_keys"))) << shown[0].text.toStdString();
    std::vector<QString> kept;
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT table_name, id, old_id FROM replaced_row_keys ORDER BY id"));
         !rs.eof(); rs.move_next())
        kept.push_back(QStringLiteral("%1|%2|%3").arg(rs.collect(u"table_name").text_payload())
                           .arg(rs.collect(u"id").int_payload())
                           .arg(rs.collect(u"old_id").is_null() ? QStringLiteral("NULL")
                                                                : variant_to_string(rs.collect(u"old_id"))));
    EXPECT_EQ(kept, (std::vector<QString>{QStringLiteral("xiangmu_info|8|") + (on_server() ? QStringLiteral("NULL") : QStringLiteral("7")),
                                          QStringLiteral("xiangmu_info|9|3")}));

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
    // A second start changes nothing and tells nothing.
    shown.clear();
    ui::set_message_sink([&](const ui::message& m) {
        shown.push_back(m);
        return ui::answer_ok;
    });
    EXPECT_EQ(doc.upgrade_schema(), result_ok);
    ui::set_message_sink({});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(keys().size(), 5u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM replaced_row_keys")), 2u);
}

// Ids another tool wrote that cannot stay keys: texts ('P-01', and '7' kept as a text), one
// number three rows hold, none. Each such row gets a new key above every stored one; the start
// tells which screens' rows got new keys and how many, and each former id is kept as stored,
// beside its new key.
TEST_P(OlderBooks, RowsGivenNewKeysAreToldAndTheirFormerIdsKept)
{
    make_older_book(QStringLiteral(
        "DROP TABLE xiangmu_info;\n"
        "CREATE TABLE xiangmu_info (id, name TEXT NOT NULL, xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0);\n"
        "INSERT INTO xiangmu_info(id, name) VALUES('P-01', 'a'), ('7', 'b'), (5, 'c'), (5, 'd'), (5, 'e'), (NULL, 'f');\n"
        "DROP TABLE shipin_type;\n"
        "CREATE TABLE shipin_type (id INT, name TEXT NOT NULL, beizhu TEXT);\n"
        "INSERT INTO shipin_type VALUES(1, '干果', NULL), (1, '豆类', NULL), (NULL, '调料', NULL);\n"
        "INSERT INTO jiliangdanwei(name) VALUES('斤');\n"));

    EXPECT_EQ(started.upgrade_schema(), result_ok);

    // In one message with the tables that gained the id, which the two here already had.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("以下记录原来的编号是其他程序写的文字、重复的编号或空值,\r\n已经换成了新的编号:\r\n"
                                       "项目信息:5条记录\r\n物资类别:2条记录\r\n"
                                       "原来的编号保存在数据库的表replaced_row_keys中\r\n(table_name是表名,id是新编号,old_id是原来的编号)。"
                                       "\r\n\r\n以下数据表加上了编号(id)列:\r\n计量单位(表jiliangdanwei)\r\n"
                                       "用户类别管理(表user_type)\r\n用户管理(表user_info)\r\n"
                                       "其他程序向这些表增加记录时要写出列名,\r\n"
                                       "不写列名的INSERT(INSERT INTO 表名 VALUES(...))列数不符,会失败。"));
    EXPECT_EQ(rows(QStringLiteral("SELECT name, id FROM xiangmu_info ORDER BY id")),
              (QStringList{QStringLiteral("c|5"), QStringLiteral("a|6"), QStringLiteral("b|7"), QStringLiteral("d|8"),
                           QStringLiteral("e|9"), QStringLiteral("f|10")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT name, id FROM shipin_type ORDER BY id")),
              (QStringList{QStringLiteral("干果|1"), QStringLiteral("豆类|2"), QStringLiteral("调料|3")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT table_name, id, quote(old_id) FROM replaced_row_keys ORDER BY rowid")),
              (QStringList{QStringLiteral("xiangmu_info|6|'P-01'"), QStringLiteral("xiangmu_info|7|'7'"),
                           QStringLiteral("xiangmu_info|8|5"), QStringLiteral("xiangmu_info|9|5"),
                           QStringLiteral("xiangmu_info|10|NULL"), QStringLiteral("shipin_type|2|1"),
                           QStringLiteral("shipin_type|3|NULL")}));
    // The next add takes the key above them all.
    jgxiangmu_info added{QStringLiteral("g"), 1, 1.0};
    ASSERT_EQ(started.add_xiangmu_info(&added), result_ok);
    EXPECT_EQ(added.id, 11);

    // A second start tells nothing and keeps what it kept.
    shown.clear();
    EXPECT_EQ(started.upgrade_schema(), result_ok);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM replaced_row_keys")), QStringList{QStringLiteral("7")});
}

// A long rebuild keeps asking the connection's work tick, inside its one long INSERT too, so the
// start-up's window stays alive; told to stop, the upgrade ends there, leaves the book as it was
// and says so.
TEST_P(OlderBooks, ALongUpgradeAsksItsTickAndStopsWhenTold)
{
    make_older_book(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200000) "
        "INSERT INTO xiangmu_info(name, xuesheng_num) SELECT 'p' || i, i FROM n;\n"));
    const QStringList declared = rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='xiangmu_info'"));
    book.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
    int asked = 0;
    book.set_work_tick([&] { return ++asked < 3; });
    const QString result = started.upgrade_schema();
    book.set_work_tick({});
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(rows(QStringLiteral("PRAGMA foreign_keys")), QStringList{QStringLiteral("1")}) << "as they were";
    EXPECT_EQ(result, QStringLiteral("数据库升级已取消,数据库保持原样,下次启动时重新升级。\r\n\r\n现在软件将关闭。"));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    for (const char* t : five)
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE name='id'").arg(QLatin1String(t))),
                  QStringList{QStringLiteral("0")}) << t;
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

// A view another tool made over the users' first column names cannot read them once they are
// renamed: the rename is undone, and the start says which view and what its owner can change.
TEST_P(OlderBooks, AViewOverTheUsersFormerColumnNamesStopsTheRenameNamingIt)
{
    make_older_book(tools_objects() + QStringLiteral(
                                          "ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
                                          "ALTER TABLE user_info RENAME COLUMN mima TO password;\n"
                                          "CREATE VIEW v_user_types AS SELECT name, type FROM user_info;\n"));
    book.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
    const QStringList objects = other_objects();
    const QStringList declared = rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='user_info'"));

    const QString result = started.upgrade_schema();
    const QString said = shown.join(u'\n') + u'\n' + result;
    EXPECT_TRUE(shown.isEmpty()) << "the refusal is the one message: " << said.toStdString();
    EXPECT_EQ(rows(QStringLiteral("PRAGMA foreign_keys")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(result.contains(QStringLiteral("数据库升级没有完成:用户管理的用户类别没能改成新的存放方式,保持原样。"
                                               "原因:视图v_user_types升级后不能再用:")))
        << "the start names what stopped it: " << result.toStdString();

    EXPECT_TRUE(result.endsWith(QStringLiteral("现在软件将关闭,请联系管理员。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("视图v_user_types升级后不能再用:它读的列type升级后没有了")))
        << said.toStdString();
    EXPECT_EQ(text(rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='user_info'"))), text(declared));
    EXPECT_EQ(text(other_objects()), text(objects));
    EXPECT_EQ(text(rows(QStringLiteral("SELECT * FROM v_user_types"))), text({QStringLiteral("老王|管理员")}));
}

// Another tool's INTEGER PRIMARY KEY column held each row's rowid: the tool gave it a value or
// left it to the book. Once `id` is the key the column stays the tool's to write, every stored
// value kept: a value given is kept and held unique, a row that gives none (the tool's, the
// program's add) is filled, with its id where no stored value reaches it; what is no whole
// number is refused as before. No part of it needs a newer SQLite than the rest of the book.
TEST_P(OlderBooks, AnIntegerKeyOfAnotherToolsStaysWritableAndFilled)
{
    const struct {
        const char* name;
        const char* declaration;
    } cases[] = {
        {"INTEGER PRIMARY KEY", "xm_no INTEGER PRIMARY KEY, xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0"},
        {"AUTOINCREMENT", "xm_no INTEGER PRIMARY KEY AUTOINCREMENT, xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0"},
        {"a table constraint, NOT NULL", "xm_no INTEGER CONSTRAINT nn NOT NULL ON CONFLICT ABORT, xuesheng_num INTEGER "
                                         "DEFAULT 0, price REAL DEFAULT 0, CONSTRAINT pk PRIMARY KEY (xm_no)"},
        {"DEFAULT NULL", "xm_no INTEGER DEFAULT NULL PRIMARY KEY, xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0"},
        // CHECKs of its own that hold while it is empty, as a row is first stored, and check
        // the value it is filled with.
        {"a CHECK of its range", "xm_no INTEGER PRIMARY KEY CHECK (xm_no > 0), xuesheng_num INTEGER DEFAULT 0, "
                                 "price REAL DEFAULT 0"},
        {"a CHECK that lets it be empty", "xm_no INTEGER PRIMARY KEY, xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0, "
                                          "CONSTRAINT whole CHECK (xm_no IS NULL OR typeof(xm_no) = 'integer')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        book.close();
        QFile::remove(dir.file(QStringLiteral("older_book.sqlite")));
        make_older_book(QStringLiteral(
                            "DROP TABLE xiangmu_info;\n"
                            "CREATE TABLE xiangmu_info (name TEXT NOT NULL, %1);\n"
                            "CREATE TABLE budget (xm INTEGER REFERENCES xiangmu_info(xm_no), amount REAL);\n"
                            "CREATE TABLE audit (what TEXT);\n"
                            // Writes the key itself, and fires on a change of a column other than it.
                            "CREATE TRIGGER t_meal AFTER INSERT ON chuku_xiangmu BEGIN\n"
                            "  INSERT INTO xiangmu_info(xm_no, name) VALUES(100 + new.id, new.name);\nEND;\n"
                            "CREATE TRIGGER t_price AFTER UPDATE OF price ON xiangmu_info BEGIN\n"
                            "  INSERT INTO audit VALUES('price of ' || new.xm_no);\nEND;\n"
                            "CREATE VIEW v_budget AS SELECT * FROM xiangmu_info NATURAL JOIN "
                            "(SELECT xm AS xm_no, amount FROM budget);\n"
                            "INSERT INTO xiangmu_info(name, xm_no) VALUES('教工餐厅', 7);\n"
                            "INSERT INTO xiangmu_info(name) VALUES('学生餐厅');\n"
                            "INSERT INTO budget VALUES(7, 1), (8, 2);\n")
                            .arg(QLatin1String(c.declaration)));
        book.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
        const QStringList objects = other_objects();

        EXPECT_EQ(started.upgrade_schema(), result_ok);
        EXPECT_EQ(shown, told_ids_of_five) << shown.join(u'\n').toStdString();
        QStringList now = other_objects();
        now.removeIf([](const QString& o) { return o.startsWith(QStringLiteral("trigger|xiangmu_info__xm_no__")); });
        EXPECT_EQ(text(now), text(objects));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%GENERATED%'")),
                  QStringList{QStringLiteral("0")})
            << "an older SQLite still reads the book";
        EXPECT_EQ(rows(QStringLiteral("SELECT id, xm_no, name FROM xiangmu_info ORDER BY id")),
                  (QStringList{QStringLiteral("7|7|教工餐厅"), QStringLiteral("8|8|学生餐厅")}));

        // The program's add: its row gets its id.
        jgxiangmu_info project{QStringLiteral("夜宵"), 5, 1.0};
        ASSERT_EQ(started.add_xiangmu_info(&project), result_ok);
        EXPECT_EQ(project.id, 9);
        // The tool's INSERTs: with a value (kept; its row takes the next key), with NULL and
        // without the column (filled above every stored value, as the book filled them before),
        // and through its trigger that writes the key.
        book.execute(QStringLiteral("INSERT INTO xiangmu_info(xm_no, name) VALUES(77, '工地')"));
        book.execute(QStringLiteral("INSERT INTO xiangmu_info(xm_no, name) VALUES(NULL, '加班')"));
        book.execute(QStringLiteral("INSERT INTO xiangmu_info(name, xuesheng_num) VALUES('值班', 3)"));
        book.execute(QStringLiteral("INSERT INTO chuku_xiangmu(name) VALUES('早餐')"));
        jgxiangmu_info later{QStringLiteral("宵夜"), 1, 1.0};
        ASSERT_EQ(started.add_xiangmu_info(&later), result_ok);
        EXPECT_EQ(later.id, 14);
        EXPECT_EQ(rows(QStringLiteral("SELECT id, quote(xm_no), name FROM xiangmu_info WHERE id>8 ORDER BY id")),
                  (QStringList{QStringLiteral("9|9|夜宵"), QStringLiteral("10|77|工地"), QStringLiteral("11|78|加班"),
                               QStringLiteral("12|79|值班"), QStringLiteral("13|101|早餐"), QStringLiteral("14|102|宵夜")}));

        // Written as before: a value another row holds, none, or one that is no whole number is
        // refused; a free one is taken, the row keeping its key.
        for (const char* refused : {"INSERT INTO xiangmu_info(xm_no, name) VALUES(77, 'x')",
                                    "INSERT INTO xiangmu_info(xm_no, name) VALUES('x7', 'x')",
                                    "INSERT INTO xiangmu_info(xm_no, name) VALUES(7.5, 'x')",
                                    "UPDATE xiangmu_info SET xm_no=8 WHERE id=10",
                                    "UPDATE xiangmu_info SET xm_no=NULL WHERE id=10",
                                    "UPDATE xiangmu_info SET xm_no='x' WHERE id=10"})
            EXPECT_THROW(book.execute(QString::fromUtf8(refused)), ado::database_error) << refused;
        book.execute(QStringLiteral("UPDATE xiangmu_info SET xm_no='20' WHERE id=10"));
        EXPECT_EQ(rows(QStringLiteral("SELECT id, quote(xm_no) FROM xiangmu_info WHERE name='工地'")),
                  QStringList{QStringLiteral("10|20")});
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM xiangmu_info")), QStringList{QStringLiteral("8")});

        EXPECT_EQ(rows(QStringLiteral("SELECT name, amount || '' FROM v_budget ORDER BY xm_no")),
                  (QStringList{QStringLiteral("教工餐厅|1.0"), QStringLiteral("学生餐厅|2.0")}));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check('budget')")),
                  QStringList{QStringLiteral("0")});
        // A change through the project screen leaves the column as it is; the tool's trigger on
        // another column fires as before, and no fill fires it.
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM audit")), QStringList{QStringLiteral("0")});
        jgxiangmu_info changed = project;
        changed.price = 4.0;
        ASSERT_EQ(started.modify_xiangmu_info(&changed, project), result_ok);
        EXPECT_EQ(rows(QStringLiteral("SELECT xm_no, xuesheng_num FROM xiangmu_info WHERE id=9")),
                  QStringList{QStringLiteral("9|5")});
        EXPECT_EQ(rows(QStringLiteral("SELECT what FROM audit")), QStringList{QStringLiteral("price of 9")});
        // A trigger the tool makes later, that numbers a row it adds, fires before the fill: its
        // number stays.
        book.execute_as_written(QStringLiteral("CREATE TRIGGER t_numbered AFTER INSERT ON xiangmu_info WHEN new.name = '编号' BEGIN "
                                    "UPDATE xiangmu_info SET xm_no = 500 WHERE rowid = new.rowid; END"));
        book.execute(QStringLiteral("INSERT INTO xiangmu_info(name) VALUES('编号')"));
        EXPECT_EQ(rows(QStringLiteral("SELECT xm_no FROM xiangmu_info WHERE name='编号'")), QStringList{QStringLiteral("500")});
        const QStringList all = rows(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
        EXPECT_EQ(started.upgrade_schema(), result_ok);
        EXPECT_EQ(rows(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")), all);
    }
}

// What of another tool's SQL in the book an integer key of its own that becomes a plain column
// changes: a trigger that reads the new row's key when a row is added (the book no longer gives
// it before the row is stored: the fill comes after), one that fires on every change of the
// table (the fill is a change), an INSERT without a column list. The table stays as it was and
// the start names each.
TEST_P(OlderBooks, ToolsSqlThatAnIntegerKeyOfItsOwnWouldNoLongerServeIsNamed)
{
    const struct {
        const char* name;
        const char* changes;
        const char* still_works;
        std::vector<const char*> said;
    } cases[] = {
        {"a trigger that reads the new row's key after it is added",
         "CREATE TABLE budget (xm INTEGER, amount REAL);\n"
         "CREATE TRIGGER t_budget AFTER INSERT ON xiangmu_info BEGIN\n"
         "  INSERT INTO budget VALUES(new.xm_no, 0);\nEND;\n",
         "INSERT INTO xiangmu_info(name) VALUES('夜宵')",
         {"触发器t_budget(表xiangmu_info的)升级后不能再用:它读新行的xm_no(new.xm_no)",
          "请它的主人改写这个触发器,不再读new.xm_no。"}},
        {"one that reads it before",
         "CREATE TRIGGER t_check BEFORE INSERT ON xiangmu_info WHEN NEW.\"XM_NO\" > 1000 BEGIN\n"
         "  SELECT RAISE(ABORT, 'too high');\nEND;\n",
         "INSERT INTO xiangmu_info(name) VALUES('夜宵')", {"触发器t_check(表xiangmu_info的)升级后不能再用:它读新行的xm_no"}},
        {"a trigger on every change of the table",
         "CREATE TABLE audit (what TEXT);\n"
         "CREATE TRIGGER t_audit AFTER UPDATE ON xiangmu_info BEGIN INSERT INTO audit VALUES('changed'); END;\n",
         "UPDATE xiangmu_info SET price=1",
         {"触发器t_audit(表xiangmu_info的)升级后会在新增行时也运行",
          "请它的主人在UPDATE后写出OF和它要管的列(不含xm_no)。"}},
        {"a trigger on a change of the key",
         "CREATE TABLE audit (what TEXT);\n"
         "CREATE TRIGGER t_moved AFTER UPDATE OF price, xm_no ON xiangmu_info BEGIN INSERT INTO audit VALUES('m'); END;\n",
         "UPDATE xiangmu_info SET xm_no=xm_no+1", {"触发器t_moved(表xiangmu_info的)升级后会在新增行时也运行"}},
        {"a trigger that inserts without a column list",
         "CREATE TRIGGER t_meal AFTER INSERT ON chuku_xiangmu BEGIN\n"
         "  INSERT INTO xiangmu_info VALUES(new.name, NULL, 1, 2);\nEND;\n",
         "INSERT INTO chuku_xiangmu(name) VALUES('早餐')", {"触发器t_meal", "INSERT INTO xiangmu_info("}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        book.close();
        QFile::remove(dir.file(QStringLiteral("older_book.sqlite")));
        make_older_book(QStringLiteral("DROP TABLE xiangmu_info;\n"
                                       "CREATE TABLE xiangmu_info (name TEXT NOT NULL, xm_no INTEGER PRIMARY KEY, "
                                       "xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0);\n"
                                       "INSERT INTO xiangmu_info(name, xm_no) VALUES('教工餐厅', 7);\n") +
                        QString::fromUtf8(c.changes));
        const QStringList objects = other_objects();
        const auto kept = [&] {
            return rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name='xiangmu_info' ORDER BY name")) +
                   rows(QStringLiteral("SELECT rowid, * FROM xiangmu_info ORDER BY rowid"));
        };
        const QStringList stored = kept();

        const QString result = started.upgrade_schema();

        EXPECT_TRUE(result.endsWith(QStringLiteral("现在软件将关闭,请联系管理员。"))) << result.toStdString();
        EXPECT_TRUE(result.contains(QStringLiteral("项目信息的记录没能加上自己的编号,保持原样。原因:"))) << result.toStdString();
        for (const char* words : c.said)
            EXPECT_TRUE(result.contains(QString::fromUtf8(words))) << words << "\n" << result.toStdString();
        EXPECT_EQ(text(kept()), text(stored)) << "left as it was";
        EXPECT_EQ(text(other_objects()), text(objects));
        EXPECT_NO_THROW(book.execute(QString::fromUtf8(c.still_works)));
    }
}

// A trigger that fires on an update of the users' former column names (its UPDATE OF list)
// follows the columns' new names and fires as before; views that read the users (with SELECT *
// too, whose rows do not change but for the new id) read what they read.
TEST_P(OlderBooks, ATriggerOnTheUsersFormerColumnNamesStillFires)
{
    make_older_book(tools_objects() + QStringLiteral(
                                          "ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
                                          "ALTER TABLE user_info RENAME COLUMN mima TO password;\n"
                                          "CREATE TRIGGER t_type AFTER UPDATE OF type ON user_info BEGIN\n"
                                          "  INSERT INTO audit VALUES('type of ' || new.name);\nEND;\n"
                                          "CREATE TRIGGER \"t pw\" BEFORE UPDATE OF name, [password] ON user_info "
                                          "WHEN old.name <> '' BEGIN INSERT INTO audit VALUES('pw'); END;\n"
                                          "CREATE VIEW v_names AS SELECT name FROM user_info NATURAL JOIN "
                                          "(SELECT name FROM user_info);\n"));
    const QStringList stored = rows(QStringLiteral("SELECT * FROM v_names"));
    QStringList objects = other_objects();
    objects.replaceInStrings(QStringLiteral("UPDATE OF type ON"), QStringLiteral("UPDATE OF leibie ON"));
    objects.replaceInStrings(QStringLiteral("UPDATE OF name, [password] ON"), QStringLiteral("UPDATE OF name, mima ON"));

    EXPECT_EQ(started.upgrade_schema(), result_ok);
    EXPECT_EQ(shown, told_ids_of_five) << shown.join(u'\n').toStdString();
    EXPECT_EQ(text(other_objects()), text(objects));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM v_names")), stored);
    book.execute(QStringLiteral("DELETE FROM audit"));
    book.execute(QStringLiteral("UPDATE user_info SET leibie='库工'"));
    book.execute(QStringLiteral("UPDATE user_info SET mima='y'"));
    book.execute(QStringLiteral("UPDATE user_info SET name=name"));
    EXPECT_EQ(rows(QStringLiteral("SELECT what FROM audit ORDER BY rowid")),
              (QStringList{QStringLiteral("type of 老王"), QStringLiteral("pw"), QStringLiteral("pw")}));
}

// A table the program lists and changes by rowid, kept without rowids, whatever its id: a text id
// (its rows cannot be counted by rowid, which the rebuild would ask first), an id that is its
// INTEGER PRIMARY KEY already, a table that had its key from the start. The start is refused
// naming it in words, and every table stays as it was.
TEST_P(OlderBooks, ATableWithoutRowidsIsRefusedInWordsWhateverItsId)
{
    const struct {
        const char* table;
        const char* declaration;
        const char* said;
    } cases[] = {
        {"shipin_type", "CREATE TABLE shipin_type (id TEXT DEFAULT 'T' PRIMARY KEY, name TEXT NOT NULL, beizhu TEXT) WITHOUT ROWID",
         "物资类别的记录没能加上自己的编号,保持原样。原因:另一个工具把表shipin_type建成了没有行号的表(WITHOUT ROWID)"},
        {"shipin_type", "CREATE TABLE shipin_type (id INTEGER PRIMARY KEY, name TEXT NOT NULL, beizhu TEXT) WITHOUT ROWID",
         "物资类别的记录没能加上自己的编号,保持原样。原因:另一个工具把表shipin_type建成了没有行号的表(WITHOUT ROWID)"},
        {"guige_info", "CREATE TABLE guige_info (id INTEGER PRIMARY KEY, name TEXT NOT NULL, beizhu TEXT) WITHOUT ROWID",
         "规格信息的数据表不能使用,保持原样。原因:另一个工具把表guige_info建成了没有行号的表(WITHOUT ROWID),"
         "软件要靠行号列出和修改它的记录。请它的主人把它改回有行号的表(去掉WITHOUT ROWID)。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        shown.clear();
        book.close();
        QFile::remove(dir.file(QStringLiteral("older_book.sqlite")));
        make_older_book(QStringLiteral("DROP TABLE %1;\n%2;\nINSERT INTO %1(id, name) VALUES(1, '干果');\n")
                            .arg(QLatin1String(c.table), QLatin1String(c.declaration)));
        const QStringList declared = rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));

        const QString result = started.upgrade_schema();

        EXPECT_TRUE(result.startsWith(QStringLiteral("无法使用这个数据库!"))) << result.toStdString();
        EXPECT_TRUE(result.contains(QString::fromUtf8(c.said))) << result.toStdString();
        EXPECT_TRUE(result.contains(QStringLiteral("请它的主人把它改回有行号的表(去掉WITHOUT ROWID)。"))) << result.toStdString();
        EXPECT_EQ(text(rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"))), text(declared));
    }
}
