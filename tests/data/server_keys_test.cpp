// Keys another tool left that the program cannot find rows by, on every book. Ids written as
// texts ('P-01') take new keys at the start, told by the screen's name, each former id kept, and
// the screens then list, add, change and delete those rows; where the server cannot change the
// id's type, the start is refused in words naming the screen and what holds the id, the book as
// it was. A primary key another tool gave other columns stays UNIQUE and id becomes the key. A
// table the program cannot key is never worked with.

#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/records/jguser_type.h"
#include "data/records/jgxiangmu_info.h"
#include "platform/ado/recordset.h"
#include "platform/ui/message_sink.h"

#include "support/doc_fixture.h"
#include "support/server_dump.h"

#include <algorithm>

namespace {

class TextIds : public doc_fixture {
protected:
    // Projects whose ids another tool writes as texts, with three rows.
    void store_text_ids()
    {
        if (on_server()) {
            conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id DROP IDENTITY"));
            conn.execute(QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xiangmu_info_pkey"));
            conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id TYPE text"));
        } else {
            conn.execute(QStringLiteral("DROP TABLE xiangmu_info"));
            conn.execute(QStringLiteral("CREATE TABLE xiangmu_info (id TEXT, name TEXT NOT NULL, "
                                        "xuesheng_num INTEGER DEFAULT 0, price REAL DEFAULT 0)"));
        }
        conn.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name, xuesheng_num, price) VALUES "
                                    "('P-01', '教工餐厅', 10, 2.5), ('P-02', '学生餐厅', 20, 3), ('7', '夜班', 5, 1)"));
    }

    QString start()
    {
        shown.clear();
        ui::set_message_sink([&](const ui::message& m) {
            shown.push_back(m);
            return ui::answer_ok;
        });
        const QString result = doc.upgrade_schema();
        ui::set_message_sink({});
        return result;
    }

    std::vector<std::pair<QString, std::int64_t>> listed()
    {
        std::vector<jgxiangmu_info> rows;
        EXPECT_EQ(doc.load_xiangmu_info({}, rows), result_ok);
        std::vector<std::pair<QString, std::int64_t>> out;
        for (const jgxiangmu_info& r : rows)
            out.emplace_back(r.name, r.id);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return out;
    }

    jgxiangmu_info listed_row(const QString& name)
    {
        std::vector<jgxiangmu_info> rows;
        EXPECT_EQ(doc.load_xiangmu_info({}, rows), result_ok);
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const jgxiangmu_info& r) { return r.name == name; });
        EXPECT_NE(it, rows.end()) << name.toStdString();
        return it == rows.end() ? jgxiangmu_info{} : *it;
    }

    QStringList server_dump() { return ::server_dump(conn); }

    // A refused start: the start's text names the screen and `named`, in words (no server
    // message, no statement), shows nothing else, and leaves the server as it was. Returns the
    // text.
    QString expect_refused_as_it_was(const QString& named)
    {
        const QStringList before = server_dump();
        const QString result = start();
        EXPECT_TRUE(result.startsWith(QStringLiteral("无法使用这个数据库!"))) << result.toStdString();
        EXPECT_TRUE(result.contains(QStringLiteral("项目信息的记录没能加上自己的编号,保持原样。原因:项目信息的编号(id)"
                                                   "是其他程序写的text类型"))) << result.toStdString();
        EXPECT_TRUE(result.contains(named)) << named.toStdString() << "\n" << result.toStdString();
        for (const char* english : {"ERROR", "SQLSTATE", "HINT", "ALTER TABLE", "cannot alter"})
            EXPECT_FALSE(result.contains(QLatin1String(english))) << english << "\n" << result.toStdString();
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
        EXPECT_EQ(server_dump().join(u'\n').toStdString(), before.join(u'\n').toStdString());
        return result;
    }

    // The categories another tool keyed by integer ids that hold one twice.
    void store_twice_held_ids()
    {
        conn.execute(QStringLiteral("ALTER TABLE shipin_type ALTER COLUMN id DROP IDENTITY"));
        conn.execute(QStringLiteral("ALTER TABLE shipin_type DROP CONSTRAINT shipin_type_pkey"));
        conn.execute(QStringLiteral("INSERT INTO shipin_type (id, name) VALUES (1, '蔬菜'), (2, '肉类'), (2, '禽蛋')"));
    }

    // A connection of another tool's, its SQL sent as written, untranslated.
    void open_tool(ado::connection& tool) { tool.open_odbc(server_book.driver_string()); }

    std::vector<ui::message> shown;
};
STOREROOM_BOTH_DIALECTS(TextIds);

} // namespace

TEST_P(TextIds, TakeNewKeysToldByTheScreenAndTheirFormerIdsKept)
{
    store_text_ids();

    EXPECT_EQ(start(), result_ok);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("提示"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n项目信息:3条记录\r\n"))) << shown[0].text.toStdString();
    std::vector<QString> kept;
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT table_name, id, old_id FROM replaced_row_keys ORDER BY id"));
         !rs.eof(); rs.move_next())
        kept.push_back(QStringLiteral("%1|%2|%3").arg(rs.collect(u"table_name").text_payload())
                           .arg(rs.collect(u"id").int_payload())
                           .arg(variant_to_string(rs.collect(u"old_id"))));
    EXPECT_EQ(kept, (std::vector<QString>{QStringLiteral("xiangmu_info|1|P-01"), QStringLiteral("xiangmu_info|2|P-02"),
                                          QStringLiteral("xiangmu_info|3|7")}));

    using expected = std::vector<std::pair<QString, std::int64_t>>;
    EXPECT_EQ(listed(), (expected{{QStringLiteral("教工餐厅"), 1}, {QStringLiteral("学生餐厅"), 2}, {QStringLiteral("夜班"), 3}}));
    jgxiangmu_info added{QStringLiteral("早餐"), 8, 1.5};
    ASSERT_EQ(doc.add_xiangmu_info(&added), result_ok);
    EXPECT_EQ(added.id, 4);
    const jgxiangmu_info students = listed_row(QStringLiteral("学生餐厅"));
    jgxiangmu_info changed = students;
    changed.xuesheng_num = 25;
    ASSERT_EQ(doc.modify_xiangmu_info(&changed, students), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE id=2 AND xuesheng_num=25")), 1u);
    ASSERT_EQ(doc.delete_xiangmu_info(listed_row(QStringLiteral("夜班"))), result_ok);
    EXPECT_EQ(listed(), (expected{{QStringLiteral("教工餐厅"), 1}, {QStringLiteral("学生餐厅"), 2}, {QStringLiteral("早餐"), 4}}));

    // A second start changes nothing and tells nothing.
    EXPECT_EQ(start(), result_ok);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM replaced_row_keys")), 3u);
}

// PostgreSQL changes no column's type under a view that reads it: the start is refused naming
// the screen and the view in words, and the book is left as it was.
TEST_P(TextIds, AViewOverTextIdsOnTheServerRefusesTheStartInWords)
{
    if (!on_server())
        GTEST_SKIP() << "the file keeps the view working through its rebuild";
    store_text_ids();
    conn.execute(QStringLiteral("CREATE VIEW v_tool_ids AS SELECT id, name FROM xiangmu_info"));

    const QString result = start();

    EXPECT_TRUE(result.startsWith(QStringLiteral("无法使用这个数据库!"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("项目信息的记录没能加上自己的编号,保持原样。原因:项目信息的编号(id)是其他程序写的text类型")))
        << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("视图v_tool_ids读取它"))) << result.toStdString();
    EXPECT_FALSE(result.contains(QStringLiteral("COALESCE"))) << result.toStdString();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM v_tool_ids WHERE id IN ('P-01', 'P-02', '7')")), 3u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM information_schema.tables WHERE table_name='replaced_row_keys'")), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM information_schema.columns WHERE table_name='xiangmu_info' "
                                   "AND column_name='id' AND data_type='text' AND is_identity='NO'")),
              1u);
}

// A primary key another tool gave the user types' names, with a reference of its own to it:
// on every book the key stays, a UNIQUE constraint under its name that still refuses a second
// row with a stored name, the reference still holds, and id becomes the key the screens use.
class OtherToolsKey : public doc_fixture {};
STOREROOM_BOTH_DIALECTS(OtherToolsKey);

TEST_P(OtherToolsKey, StaysUniqueAndIdBecomesTheKey)
{
    if (on_server()) {
        conn.execute(QStringLiteral("ALTER TABLE user_type DROP COLUMN id"));
        // Under the name the program would give its own key.
        conn.execute(QStringLiteral("ALTER TABLE user_type ADD CONSTRAINT pk_user_type PRIMARY KEY (name)"));
        conn.execute(QStringLiteral("CREATE TABLE tool_logins (who text REFERENCES user_type (name) ON DELETE CASCADE, at text)"));
    } else {
        conn.execute(QStringLiteral("DROP TABLE user_type"));
        conn.execute(QStringLiteral("CREATE TABLE user_type (name TEXT PRIMARY KEY, quanxian INTEGER)"));
        conn.execute(QStringLiteral("CREATE TABLE tool_logins (who TEXT REFERENCES user_type (name) ON DELETE CASCADE, at TEXT)"));
    }
    conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES ('管理员', -1), ('库工', 2)"));
    conn.execute(QStringLiteral("INSERT INTO tool_logins VALUES ('库工', 'today')"));
    std::vector<ui::message> shown;
    ui::set_message_sink([&](const ui::message& m) {
        shown.push_back(m);
        return ui::answer_ok;
    });

    EXPECT_EQ(doc.upgrade_schema(), result_ok);
    ui::set_message_sink({});
    // On the file the start names each table that gained the id column.
    if (on_server()) {
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("以下数据表加上了编号(id)列:\r\n用户类别管理(表user_type)\r\n其他程序")))
            << shown[0].text.toStdString();
    }

    EXPECT_ANY_THROW(conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES ('库工', 3)")))
        << "the tool's key still holds";
    if (on_server()) {
        EXPECT_ANY_THROW(conn.execute(QStringLiteral("INSERT INTO tool_logins VALUES ('无人', 'today')")))
            << "its reference still holds";
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM information_schema.table_constraints WHERE "
                                       "table_name='user_type' AND constraint_name='pk_user_type' AND "
                                       "constraint_type='UNIQUE'")),
                  1u);
    }
    std::vector<jguser_type> types;
    ASSERT_EQ(doc.load_user_type(types), result_ok);
    ASSERT_EQ(types.size(), 2u);
    const auto worker = std::find_if(types.begin(), types.end(), [](const jguser_type& t) { return t.name == u"库工"; });
    ASSERT_NE(worker, types.end());
    jguser_type rights = *worker;
    rights.quanxian = 6;
    ASSERT_EQ(doc.modify_user_type(&rights, *worker), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type WHERE name='库工' AND quanxian=6")), 1u);
    jguser_type added{QStringLiteral("采购"), 2};
    ASSERT_EQ(doc.add_user_type(&added), result_ok);
    EXPECT_GT(added.id, 0);
    ASSERT_EQ(doc.delete_user_type(added), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 2u);
    if (on_server()) {
        ASSERT_EQ(doc.delete_user_type(rights), result_ok);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tool_logins")), 0u) << "deleted with its row, as the reference says";
    }
}

// A numeric id keeps each whole value a row holds alone, as the file keeps an integer; a
// fraction or a second row with a value takes a new key above them.
TEST_P(TextIds, NumericIdsKeepTheirWholeValuesOnTheServer)
{
    if (!on_server())
        GTEST_SKIP() << "the file's own ids are told by their storage class";
    conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id DROP IDENTITY"));
    conn.execute(QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xiangmu_info_pkey"));
    conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id TYPE numeric(12,2)"));
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name) VALUES (7, 'a'), (7.5, 'b'), (3, 'c'), (3.00, 'd')"));

    EXPECT_EQ(start(), result_ok);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n项目信息:2条记录\r\n"))) << shown[0].text.toStdString();
    using expected = std::vector<std::pair<QString, std::int64_t>>;
    EXPECT_EQ(listed(), (expected{{QStringLiteral("c"), 3}, {QStringLiteral("a"), 7}, {QStringLiteral("b"), 8},
                                  {QStringLiteral("d"), 9}}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM replaced_row_keys WHERE (id, old_id) IN ((8, '7.50'), (9, '3.00'))")), 2u);
}

// Text ids that are the table's own primary key: the key stays on id, its values now numbers.
TEST_P(TextIds, ATextPrimaryKeyOnTheServerBecomesTheIdentityKey)
{
    if (!on_server())
        GTEST_SKIP() << "the file's case is the table above";
    conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id DROP IDENTITY"));
    conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ALTER COLUMN id TYPE varchar(10)"));
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name) VALUES ('P-01', 'a'), ('P-02', 'b')"));

    EXPECT_EQ(start(), result_ok);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n项目信息:2条记录\r\n"))) << shown[0].text.toStdString();
    using expected = std::vector<std::pair<QString, std::int64_t>>;
    EXPECT_EQ(listed(), (expected{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}));
    jgxiangmu_info added{QStringLiteral("c"), 1, 1.0};
    ASSERT_EQ(doc.add_xiangmu_info(&added), result_ok);
    EXPECT_EQ(added.id, 3);
    ASSERT_EQ(doc.delete_xiangmu_info(added), result_ok);
}

// Objects of another tool that hold the text ids' type: PostgreSQL would refuse the new type (a
// reference of the table's own, a CHECK, an index over an expression or a condition of the id,
// a generated column), or a trigger would then fail at every add. Each is named in words before
// anything changes, the server as it was; with them gone the start goes on.
TEST_P(TextIds, ObjectsHoldingTheTextIdsOnTheServerAreNamedAndNothingChanges)
{
    if (!on_server())
        GTEST_SKIP() << "the file's rebuild checks other tools' objects on its own";
    store_text_ids();
    struct held {
        const char* what;
        QStringList made;
        QStringList undone;
        QString named;
    };
    const held cases[] = {
        {"a reference of its own (a parent)",
         {QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_id UNIQUE (id)"),
          QStringLiteral("ALTER TABLE xiangmu_info ADD COLUMN parent text CONSTRAINT xm_parent REFERENCES xiangmu_info (id)"),
          QStringLiteral("UPDATE xiangmu_info SET parent = 'P-01' WHERE id = 'P-02'")},
         {QStringLiteral("ALTER TABLE xiangmu_info DROP COLUMN parent"),
          QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xm_id")},
         QStringLiteral("外键xm_parent")},
        {"a CHECK on the id",
         {QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_id_form CHECK (id ~ '^(P-)?[0-9]+$')")},
         {QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xm_id_form")},
         QStringLiteral("检查约束xm_id_form")},
        {"an index on an expression of the id",
         {QStringLiteral("CREATE INDEX xm_id_prefix ON xiangmu_info (left(id, 2))")},
         {QStringLiteral("DROP INDEX xm_id_prefix")},
         QStringLiteral("索引xm_id_prefix")},
        {"a partial index",
         {QStringLiteral("CREATE INDEX xm_p_names ON xiangmu_info (name) WHERE id LIKE 'P-%'")},
         {QStringLiteral("DROP INDEX xm_p_names")},
         QStringLiteral("索引xm_p_names")},
        {"a generated column",
         {QStringLiteral("ALTER TABLE xiangmu_info ADD COLUMN tag text GENERATED ALWAYS AS ('#' || id) STORED")},
         {QStringLiteral("ALTER TABLE xiangmu_info DROP COLUMN tag")},
         QStringLiteral("生成列tag")},
        {"a trigger reading the id",
         {QStringLiteral("CREATE FUNCTION tool_id_form() RETURNS trigger AS $$ BEGIN "
                         "IF NEW.id !~ '^P-' THEN NEW.name := NEW.name; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"),
          QStringLiteral("CREATE TRIGGER xm_id_check BEFORE INSERT ON xiangmu_info FOR EACH ROW EXECUTE FUNCTION tool_id_form()")},
         {QStringLiteral("DROP TRIGGER xm_id_check ON xiangmu_info"), QStringLiteral("DROP FUNCTION tool_id_form()")},
         QStringLiteral("触发器xm_id_check")},
    };
    ado::connection tool;
    open_tool(tool);
    for (const held& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& sql : c.made)
            tool.execute(sql);
        expect_refused_as_it_was(c.named);
        for (const QString& sql : c.undone)
            tool.execute(sql);
    }

    // A trigger that reads the id as a text works with the numbers too: the start goes on, the
    // trigger's tries leave nothing, and it fires at the program's add.
    tool.execute(QStringLiteral("CREATE TABLE tool_log (what text)"));
    tool.execute(QStringLiteral("CREATE FUNCTION tool_log_add() RETURNS trigger AS $$ BEGIN "
                                "INSERT INTO tool_log VALUES ('added ' || NEW.id::text); RETURN NEW; END $$ LANGUAGE plpgsql"));
    tool.execute(QStringLiteral("CREATE TRIGGER xm_log BEFORE INSERT ON xiangmu_info FOR EACH ROW EXECUTE FUNCTION tool_log_add()"));
    EXPECT_EQ(start(), result_ok);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n项目信息:3条记录\r\n"))) << shown[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tool_log")), 0u);
    jgxiangmu_info added{QStringLiteral("早餐"), 8, 1.5};
    ASSERT_EQ(doc.add_xiangmu_info(&added), result_ok);
    EXPECT_EQ(added.id, 4);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tool_log WHERE what = 'added 4'")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tool_log")), 1u);
}

// Two tables to key: the categories' integer ids hold one twice, the projects' text ids are
// held by another table's reference. The start is refused naming the reference, and the
// categories are not keyed meanwhile (no row renumbered, no former id kept, nothing left to tell
// at a later start); once the reference is gone both are keyed and told together.
TEST_P(TextIds, ARefusedServerStartChangesNoOtherTable)
{
    if (!on_server())
        GTEST_SKIP() << "the file's whole upgrade is one transaction";
    store_text_ids();
    conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_id UNIQUE (id)"));
    conn.execute(QStringLiteral("CREATE TABLE tool_meals (project text REFERENCES xiangmu_info (id), meals int)"));
    conn.execute(QStringLiteral("INSERT INTO tool_meals VALUES ('P-01', 3)"));
    store_twice_held_ids();

    expect_refused_as_it_was(QStringLiteral("表tool_meals的外键"));

    conn.execute(QStringLiteral("DROP TABLE tool_meals"));
    EXPECT_EQ(start(), result_ok);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n项目信息:3条记录\r\n物资类别:1条记录\r\n")))
        << shown[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_type WHERE id = 3 AND name = '禽蛋'")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM replaced_row_keys WHERE table_name = 'shipin_type' AND id = 3 AND old_id = '2'")),
              1u);
}

// A trigger of another tool's that reads the id as a text once a project is stored
// (substr(NEW.id, 3), which has no form for a number): the tries reach it whatever the table
// makes of a row like its first (a UNIQUE name, a text key, no rows at all), deferred to the
// commit too, and the start is refused naming it, the server as it was.
TEST_P(TextIds, ATriggerTheNumbersBreakIsFoundWhateverRowsTheTableHolds)
{
    if (!on_server())
        GTEST_SKIP() << "the file's rebuild compiles other tools' triggers";
    store_text_ids();
    ado::connection tool;
    open_tool(tool);
    tool.execute(QStringLiteral("CREATE FUNCTION tool_code() RETURNS trigger AS $$ BEGIN "
                                "IF substr(NEW.id, 3) = '' THEN RAISE NOTICE 'no code'; END IF; RETURN NULL; END $$ "
                                "LANGUAGE plpgsql"));
    tool.execute(QStringLiteral("CREATE TRIGGER xm_code AFTER INSERT ON xiangmu_info FOR EACH ROW EXECUTE FUNCTION tool_code()"));
    struct shape {
        const char* what;
        QStringList made;
        QStringList undone;
    };
    const shape shapes[] = {
        {"as it is", {}, {}},
        {"a UNIQUE name",
         {QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_name UNIQUE (name)")},
         {QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xm_name")}},
        {"a text key",
         {QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_key PRIMARY KEY (id)")},
         {QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xm_key")}},
        {"deferred to the commit",
         {QStringLiteral("DROP TRIGGER xm_code ON xiangmu_info"),
          QStringLiteral("CREATE CONSTRAINT TRIGGER xm_code AFTER INSERT ON xiangmu_info DEFERRABLE INITIALLY DEFERRED "
                         "FOR EACH ROW EXECUTE FUNCTION tool_code()")},
         {QStringLiteral("DROP TRIGGER xm_code ON xiangmu_info"),
          QStringLiteral("CREATE TRIGGER xm_code AFTER INSERT ON xiangmu_info FOR EACH ROW EXECUTE FUNCTION tool_code()")}},
        {"no rows",
         {QStringLiteral("CREATE TEMPORARY TABLE kept AS SELECT * FROM xiangmu_info"), QStringLiteral("DELETE FROM xiangmu_info")},
         {QStringLiteral("INSERT INTO xiangmu_info SELECT * FROM kept"), QStringLiteral("DROP TABLE kept")}},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.what);
        for (const QString& sql : s.made)
            tool.execute(sql);
        const QString result = expect_refused_as_it_was(QStringLiteral("触发器xm_code"));
        EXPECT_TRUE(result.contains(QStringLiteral("增加一条记录时"))) << result.toStdString();
        for (const QString& sql : s.undone)
            tool.execute(sql);
    }
}

// A table no row can be added to without its triggers but one they refuse (none stored, and a
// CHECK the columns' defaults break): the tries reach no trigger, so the start is refused naming
// the triggers and the table, the server as it was, rather than go on untried.
TEST_P(TextIds, TriggersTheTriesCannotReachRefuseTheStart)
{
    if (!on_server())
        GTEST_SKIP() << "the file's rebuild compiles other tools' triggers";
    store_text_ids();
    conn.execute(QStringLiteral("DELETE FROM xiangmu_info"));
    ado::connection tool;
    open_tool(tool);
    tool.execute(QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_named CHECK (name <> '')"));
    tool.execute(QStringLiteral("CREATE FUNCTION tool_nothing() RETURNS trigger AS $$ BEGIN RETURN NEW; END $$ LANGUAGE plpgsql"));
    tool.execute(QStringLiteral("CREATE TRIGGER xm_kept BEFORE INSERT ON xiangmu_info FOR EACH ROW EXECUTE FUNCTION tool_nothing()"));

    const QString result = expect_refused_as_it_was(QStringLiteral("表xiangmu_info上的触发器xm_kept"));
    EXPECT_TRUE(result.contains(QStringLiteral("xm_named"))) << result.toStdString();
}

// Another tool's rule "one project a name", kept by a trigger after a row is stored, and the
// same rule for the categories, whose integer ids hold one twice, and for the units, which have
// no id yet: it reads no id, so it answers the tries as before and the start goes on; the
// program then adds a project, and the rule still refuses a second row of a stored name.
TEST_P(TextIds, ARuleThatWorksOnNumbersLetsTheStartGoOn)
{
    if (!on_server())
        GTEST_SKIP() << "the file's rebuild compiles other tools' triggers";
    store_text_ids();
    conn.execute(QStringLiteral("ALTER TABLE xiangmu_info ADD CONSTRAINT xm_key PRIMARY KEY (id)"));
    store_twice_held_ids();
    conn.execute(QStringLiteral("ALTER TABLE jiliangdanwei DROP COLUMN id"));
    conn.execute(QStringLiteral("INSERT INTO jiliangdanwei (name) VALUES ('斤'), ('箱')"));
    ado::connection tool;
    open_tool(tool);
    tool.execute(QStringLiteral("CREATE FUNCTION tool_one_name() RETURNS trigger AS $$ DECLARE n bigint; BEGIN "
                                "EXECUTE format('SELECT count(*) FROM %I WHERE name = $1', TG_TABLE_NAME) INTO n USING NEW.name; "
                                "IF n > 1 THEN RAISE EXCEPTION 'name % is taken', NEW.name; END IF; RETURN NULL; END $$ "
                                "LANGUAGE plpgsql"));
    for (const char* table : {"xiangmu_info", "shipin_type", "jiliangdanwei"})
        tool.execute(QStringLiteral("CREATE TRIGGER one_name AFTER INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION tool_one_name()")
                         .arg(QLatin1String(table)));

    const QString result = start();
    EXPECT_EQ(result, result_ok) << result.toStdString();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n项目信息:3条记录\r\n物资类别:1条记录\r\n")))
        << shown[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM pg_trigger WHERE tgname = 'one_name' AND tgenabled = 'O'")), 3u);

    jgxiangmu_info added{QStringLiteral("早餐"), 8, 1.5};
    ASSERT_EQ(doc.add_xiangmu_info(&added), result_ok);
    EXPECT_EQ(added.id, 4);
    for (const char* twice : {"INSERT INTO xiangmu_info (name) VALUES ('早餐')", "INSERT INTO shipin_type (name) VALUES ('肉类')",
                              "INSERT INTO jiliangdanwei (name) VALUES ('箱')"}) {
        try {
            tool.execute(QString::fromUtf8(twice));
            ADD_FAILURE() << twice << " went through";
        } catch (const ado::database_error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("is taken"))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE name = '早餐'")), 1u);
}

// Another tool stamps each change of a project or a category and writes it down in its log,
// numbered by its sequence. The start's own renumbering of text ids and of an integer id held
// twice changes no row of the tool's but the id: no stamp, no row in its log, no number drawn;
// every trigger fires afterwards as it did (one the tool turned off stays off, one it made to
// fire ALWAYS or only on a REPLICA stays so).
TEST_P(TextIds, TheStartsOwnRenumberingFiresNoTriggerOfAnotherTool)
{
    if (!on_server())
        GTEST_SKIP() << "the file's rebuild moves rows with no trigger of their table";
    store_text_ids();
    store_twice_held_ids();
    ado::connection tool;
    open_tool(tool);
    tool.execute(QStringLiteral("CREATE SEQUENCE tool_log_seq"));
    tool.execute(QStringLiteral("SELECT nextval('tool_log_seq')"));
    tool.execute(QStringLiteral("CREATE TABLE tool_log (n bigint DEFAULT nextval('tool_log_seq'), what text)"));
    tool.execute(QStringLiteral("CREATE FUNCTION tool_stamp() RETURNS trigger AS $$ BEGIN "
                                "NEW.changed_at := clock_timestamp(); RETURN NEW; END $$ LANGUAGE plpgsql"));
    tool.execute(QStringLiteral("CREATE FUNCTION tool_write() RETURNS trigger AS $$ BEGIN "
                                "INSERT INTO tool_log (what) VALUES (TG_TABLE_NAME || ' ' || OLD.name); RETURN NULL; END $$ "
                                "LANGUAGE plpgsql"));
    tool.execute(QStringLiteral("CREATE FUNCTION tool_never() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'not here'; END $$ LANGUAGE plpgsql"));
    for (const char* table : {"xiangmu_info", "shipin_type"}) {
        const QString t = QLatin1String(table);
        tool.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN changed_at timestamptz").arg(t));
        tool.execute(QStringLiteral("UPDATE %1 SET changed_at = '2020-01-01 08:00+08'").arg(t));
        tool.execute(QStringLiteral("CREATE TRIGGER stamp BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION tool_stamp()").arg(t));
        tool.execute(QStringLiteral("CREATE TRIGGER write AFTER UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION tool_write()").arg(t));
        tool.execute(QStringLiteral("ALTER TABLE %1 ENABLE ALWAYS TRIGGER write").arg(t));
        tool.execute(QStringLiteral("CREATE TRIGGER off BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION tool_never()").arg(t));
        tool.execute(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER off").arg(t));
        tool.execute(QStringLiteral("CREATE TRIGGER elsewhere BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION tool_never()").arg(t));
        tool.execute(QStringLiteral("ALTER TABLE %1 ENABLE REPLICA TRIGGER elsewhere").arg(t));
    }
    // What is the tool's: its rows but their ids, its log, its sequence, its triggers.
    const auto tools = [&] {
        QStringList out;
        for (const QString& sql : {QStringLiteral("SELECT 'xiangmu_info ' || name || ' ' || changed_at::text FROM xiangmu_info"),
                                   QStringLiteral("SELECT 'shipin_type ' || name || ' ' || changed_at::text FROM shipin_type"),
                                   QStringLiteral("SELECT 'tool_log ' || n || ' ' || what FROM tool_log"),
                                   QStringLiteral("SELECT 'tool_log_seq ' || last_value || ' ' || is_called FROM tool_log_seq"),
                                   QStringLiteral("SELECT tgrelid::regclass::text || ' ' || pg_get_triggerdef(oid) || ' ' || "
                                                  "tgenabled::text FROM pg_trigger WHERE NOT tgisinternal")})
            for (ado::recordset rs = conn.execute(sql + QStringLiteral(" ORDER BY 1")); !rs.eof(); rs.move_next())
                out << rs.collect_at(0).text_payload();
        return out.join(u'\n').toStdString();
    };
    const std::string before = tools();

    EXPECT_EQ(start(), result_ok);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n项目信息:3条记录\r\n物资类别:1条记录\r\n")))
        << shown[0].text.toStdString();
    EXPECT_EQ(tools(), before);

    // The program's change of a project is stamped and written down, numbered on from the log's last.
    const jgxiangmu_info night = listed_row(QStringLiteral("夜班"));
    jgxiangmu_info changed = night;
    changed.xuesheng_num = 6;
    ASSERT_EQ(doc.modify_xiangmu_info(&changed, night), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE name = '夜班' AND changed_at > '2021-01-01'")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tool_log WHERE n = 2 AND what = 'xiangmu_info 夜班'")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tool_log")), 1u);
}
