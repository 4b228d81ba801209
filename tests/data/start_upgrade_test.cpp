// The start-up's upgrade of an older file book, as start_data_layer runs it: a start that is
// refused or cancelled leaves every byte of the book as it was; one that succeeds upgrades the
// book whole and only then turns it to WAL.

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/ui/message_sink.h"

#include "support/sleep_hook_vfs.h"
#include "support/temp_dir.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString text_cancelled = QStringLiteral(
    "数据库升级已取消,数据库保持原样,下次启动时重新升级。\r\n\r\n现在软件将关闭。");

// What a start that gave the five tables of an older book their ids tells, once.
const QString text_ids_added_to_five = QStringLiteral(
    "以下数据表加上了编号(id)列:\r\n项目信息(表xiangmu_info)\r\n物资类别(表shipin_type)\r\n计量单位(表jiliangdanwei)\r\n"
    "用户类别管理(表user_type)\r\n用户管理(表user_info)\r\n其他程序向这些表增加记录时要写出列名,\r\n"
    "不写列名的INSERT(INSERT INTO 表名 VALUES(...))列数不符,会失败。");

class StartUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_dir = dir.path();
        db_settings = jgdb_settings();
        init_app_data();
        ui::set_message_sink([this](const ui::message& m) {
            shown.push_back(m);
            return ui::answer_ok;
        });
    }
    void TearDown() override
    {
        ui::set_message_sink(nullptr);
        db_connection->close();
    }

    // An older book (before five tables had their ids, or of `schema` otherwise) that another
    // tool changed with `changes`.
    QString make_older_book(const QString& name, const QString& changes,
                            const char* schema = "tests/data/books/sqlite_before_row_ids.sql")
    {
        QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/") + QLatin1String(schema));
        EXPECT_TRUE(ddl.open(QIODevice::ReadOnly));
        const QString path = dir.file(name);
        ado::sqlite::create_database(path, QString::fromUtf8(ddl.readAll()) + changes);
        return path;
    }

    // Runs the data layer's start on the book; the connection is closed afterwards, so the
    // file holds all that the start left in it. A database name in the settings makes the
    // document speak the SQL Server dialect on the file.
    bool start(const QString& path, const std::function<bool()>& tick = {}, bool sql_server_dialect = false)
    {
        // The start reads its settings from the file, as the program does.
        db_settings.provider = "SQLite";
        db_settings.server = path;
        db_settings.data_base_name = sql_server_dialect ? QStringLiteral("book_db") : QString();
        save_db_settings();
        shown.clear();
        const bool started = start_data_layer([] { return false; }, {}, tick);
        db_connection->close();
        return started;
    }

    static QByteArray sha256(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }

    // Byte 18 of the header: 1 for a rollback journal, 2 for WAL.
    static int journal_version(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return int(f.read(19).at(18));
    }

    QStringList column(const QString& path, const QString& sql)
    {
        ado::connection book;
        book.open(QStringLiteral("Provider=SQLite;Data Source=") + path);
        QStringList out;
        for (ado::recordset rs = book.execute(sql); !rs.eof(); rs.move_next()) {
            const ado::variant v = rs.collect_at(0);
            out << (v.text_payload().isEmpty() ? QString::number(v.int_payload()) : v.text_payload());
        }
        return out;
    }

    // Every message shown, for a failing check to show.
    std::string all_shown() const
    {
        QStringList texts;
        for (const ui::message& m : shown)
            texts << m.caption + u'|' + m.text;
        return texts.join(u'\n').toStdString();
    }

    temp_dir dir;
    std::vector<ui::message> shown;
};

// Rows enough that the rebuilds ask the tick many times, in three of the tables, and a column
// group to run before them.
const QString large_older_book = QStringLiteral(
    "ALTER TABLE shipin_info DROP COLUMN baozhi_days;\n"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<60000) "
    "INSERT INTO xiangmu_info(name, xuesheng_num) SELECT 'p' || i, i FROM n;\n"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<60000) "
    "INSERT INTO shipin_type(name) SELECT 't' || i FROM n;\n"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<60000) "
    "INSERT INTO user_info(name, leibie) SELECT 'u' || i, '管理员' FROM n;\n");

TEST_F(StartUpgrade, ARefusedStartLeavesEveryByteOfTheBook)
{
    // A table kept without rowids: the users without an id, the categories with one, the
    // specifications the program made keyed: none can be listed or changed by rowid. The other
    // tables could get their ids, and a column is missing: none of it may stay.
    const struct {
        const char* name;
        const char* changes;
        const char* said;
    } cases[] = {
        {"users without an id",
         "DROP TABLE user_info;\n"
         "CREATE TABLE user_info (name TEXT PRIMARY KEY, mima TEXT, leibie TEXT) WITHOUT ROWID;\n"
         "INSERT INTO user_info VALUES('老王', 'x', '管理员');\n",
         "用户管理的记录没能加上自己的编号,保持原样。"},
        {"categories keyed by an integer id",
         "DROP TABLE shipin_type;\n"
         "CREATE TABLE shipin_type (id INTEGER PRIMARY KEY, name TEXT NOT NULL, beizhu TEXT) WITHOUT ROWID;\n"
         "INSERT INTO shipin_type(id, name) VALUES(1, '豆类');\n",
         "物资类别的记录没能加上自己的编号,保持原样。"},
        {"specifications",
         "DROP TABLE guige_info;\n"
         "CREATE TABLE guige_info (id INTEGER PRIMARY KEY, name TEXT NOT NULL, beizhu TEXT) WITHOUT ROWID;\n",
         "规格信息的数据表不能使用,保持原样。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = make_older_book(QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral(".db"),
                                             QStringLiteral("ALTER TABLE shipin_info DROP COLUMN baozhi_days;\n"
                                                            "INSERT INTO xiangmu_info(name) VALUES('教工餐厅');\n"
                                                            "INSERT INTO jiliangdanwei(name) VALUES('斤');\n") +
                                                 QString::fromUtf8(c.changes));
        const QByteArray before = sha256(path);
        ASSERT_EQ(journal_version(path), 1);

        EXPECT_FALSE(start(path));

        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().caption, QStringLiteral("启动失败"));
        EXPECT_TRUE(shown.back().text.contains(QString::fromUtf8(c.said))) << shown.back().text.toStdString();
        EXPECT_TRUE(shown.back().text.contains(QStringLiteral("WITHOUT ROWID"))) << shown.back().text.toStdString();
        EXPECT_EQ(sha256(path), before);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    }
}

// Another tool's SQL that a step of the upgrade would break, on a book whose other tables could
// all be upgraded and that misses a column besides: the start is refused in one message naming
// that object, what changed for it and what its owner can change (not the ids it left missing,
// nor the database's own words), and the book keeps every byte, in either dialect.
TEST_F(StartUpgrade, AStartRefusedForAnotherToolsSqlLeavesEveryByteAndNamesIt)
{
    const QString rows = QStringLiteral(
        "ALTER TABLE shipin_info DROP COLUMN baozhi_days;\n"
        "INSERT INTO xiangmu_info(name, xuesheng_num) VALUES('教工餐厅', 10);\n"
        "INSERT INTO shipin_type(name) VALUES('干果');\n"
        "INSERT INTO jiliangdanwei(name) VALUES('斤');\n"
        "INSERT INTO user_type(name, quanxian) VALUES('管理员', -1);\n"
        "INSERT INTO chuku_xiangmu(name, beizhu) VALUES('早餐', 'b');\n");
    const QString costs = QStringLiteral(
        "INSERT INTO xiangmu_info(name) VALUES('学生餐厅'), ('夜宵');\n"
        "CREATE TABLE tool_costs (id INTEGER PRIMARY KEY, name TEXT, cost REAL);\n"
        "INSERT INTO tool_costs VALUES(11, '教工餐厅', 1), (12, '学生餐厅', 2), (13, '夜宵', 3);\n");
    const struct {
        const char* name;
        QString changes;
        std::vector<const char*> said;
        std::vector<const char*> not_said = {};
    } cases[] = {
        {"a trigger that inserts without a column list",
         "CREATE TRIGGER t AFTER INSERT ON chuku_xiangmu BEGIN INSERT INTO jiliangdanwei VALUES "
         "('u:'||new.name, new.beizhu); END;\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"计量单位的记录没能加上自己的编号,保持原样。原因:触发器t(表chuku_xiangmu的)升级后不能再用:",
          "它向表jiliangdanwei插入时没有写出列名", "INSERT INTO jiliangdanwei(name, beizhu)"}},
        {"a view naming the columns of SELECT *",
         "CREATE VIEW v(proj, kids, cost) AS SELECT * FROM xiangmu_info;\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"项目信息的记录没能加上自己的编号,保持原样。原因:视图v升级后不能再用:",
          "它给SELECT *读出的列起了3个名字,而升级后SELECT *读出4列"}},
        {"a view over the users' former column names",
         "ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
         "ALTER TABLE user_info RENAME COLUMN mima TO password;\n"
         "CREATE VIEW v_user_types AS SELECT name, type FROM user_info;\n"
         "INSERT INTO user_info(name, password, type) VALUES('老王', 'x', '管理员');\n",
         {"数据库升级没有完成:用户管理的用户类别没能改成新的存放方式,保持原样。原因:"
          "视图v_user_types升级后不能再用:它读的列type升级后没有了(已改名)。请它的主人改用升级后的列名。"}},
        // Views that still compile but would read other columns or rows.
        {"a view of SELECT * over the users' former column names",
         "ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
         "CREATE VIEW v_users AS SELECT * FROM user_info;\n"
         "INSERT INTO user_info(name, mima, type) VALUES('老王', 'x', '管理员');\n",
         {"用户管理的用户类别没能改成新的存放方式,保持原样。原因:视图v_users升级后不再读出列type:"}},
        {"a view of a NATURAL JOIN with a table of ids",
         costs + "CREATE VIEW v_costs AS SELECT * FROM xiangmu_info NATURAL JOIN tool_costs;\n"
                 "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"项目信息的记录没能加上自己的编号,保持原样。原因:视图v_costs升级后读出的行变了:升级前3行,升级后0行。"
          "它用NATURAL JOIN按所有同名的列连接表,升级后表xiangmu_info多了编号(id),它就也按id连接。"
          "请它的主人把NATURAL JOIN改写为JOIN ... ON,写出要按哪些列连接;用SELECT *的,改为列出要读的列。"}},
        // The same rows, but its column id now the project's: ON would not mend it.
        {"a view of SELECT * joining USING a name with a table of ids",
         costs + "CREATE VIEW v_costs AS SELECT * FROM xiangmu_info JOIN tool_costs USING (name);\n"
                 "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"项目信息的记录没能加上自己的编号,保持原样。原因:视图v_costs升级后读出的列id变了:它用SELECT *读出列id,"
          "升级后表xiangmu_info多了编号(id),列id读出的就是表xiangmu_info的编号,不再是原来那个表的id。"
          "请它的主人把SELECT *改为列出要读的列,写明读哪个表的id。"},
         {"行变了", "也按id连接", "ON"}},
        {"a view joining USING an id after a table that gets one",
         costs + "CREATE TABLE tool_notes (id INTEGER, note TEXT);\n"
                 "INSERT INTO tool_notes VALUES(11, 'a'), (12, 'b'), (13, 'c');\n"
                 "CREATE VIEW v_notes AS SELECT * FROM xiangmu_info JOIN tool_costs USING (name) "
                 "JOIN tool_notes USING ( \"id\" );\n"
                 "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"视图v_notes升级后读出的行变了:升级前3行,升级后0行。它用USING按列id连接,升级后表xiangmu_info多了编号(id),"
          "连接就按表xiangmu_info的编号,不再按原来那个表的id。请它的主人把USING(id)改写为ON,写明按哪两个表的id连接;"},
         {"NATURAL"}},
        {"a view reading an id that becomes ambiguous",
         costs + "CREATE VIEW v_cost_ids AS SELECT id, name, cost FROM xiangmu_info JOIN tool_costs USING (name);\n"
                 "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"视图v_cost_ids升级后不能再用:它读的列id升级后分不清是哪个表的:表xiangmu_info升级后也有了列id。"
          "请它的主人在id前写明它要读的表,写成表名.id。"},
         {"SQLite说"}},
        // Compared by how many rows, as its rows differ at each read: this one's count changes.
        {"a view of a NATURAL JOIN that calls random()",
         costs + "CREATE VIEW v_draw AS SELECT *, random() AS lot FROM xiangmu_info NATURAL JOIN tool_costs;\n"
                 "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"视图v_draw升级后读出的行变了:升级前3行,升级后0行。它用NATURAL JOIN"}},
        {"a UNION ALL view of SELECT *",
         "CREATE VIEW v_all AS SELECT * FROM xiangmu_info UNION ALL SELECT name, 0, 0 FROM chuku_xiangmu;\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"项目信息的记录没能加上自己的编号,保持原样。原因:视图v_all升级后不能再用:"
          "它用UNION ALL把几个SELECT读出的行接在一起,而升级后其中用SELECT *读表xiangmu_info的一边多了编号(id),"
          "各边的列数不再相同。请它的主人把SELECT *改为列出要读的列。"}},
        // Triggers that could not fire, or not write, as they did.
        {"a trigger of UPDATE OF type whose body reads the former name",
         "ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
         "CREATE TRIGGER t_type AFTER UPDATE OF type ON user_info BEGIN\n"
         "  INSERT INTO chuku_xiangmu(name) VALUES(new.type);\nEND;\n"
         "INSERT INTO user_info(name, mima, type) VALUES('老王', 'x', '管理员');\n",
         {"用户管理的用户类别没能改成新的存放方式,保持原样。原因:触发器t_type(表user_info的)升级后不能再用:"
          "它读的列new.type升级后没有了(已改名)。"}},
        {"a trigger of another table that reads the users' former column names",
         "ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
         "ALTER TABLE user_info RENAME COLUMN mima TO password;\n"
         "CREATE TABLE tool_log (who TEXT, type TEXT);\n"
         "CREATE TRIGGER t_login AFTER INSERT ON caozuo_jilu BEGIN\n"
         "  INSERT INTO tool_log SELECT name, type FROM user_info WHERE name=new.caozuo_user;\nEND;\n"
         "INSERT INTO user_info(name, password, type) VALUES('老王', 'x', '管理员');\n",
         {"无法使用这个数据库!\r\n\r\n数据库升级没有完成:用户管理的用户类别没能改成新的存放方式,保持原样。"
          "原因:触发器t_login(表caozuo_jilu的)升级后不能再用:它读的列type升级后没有了(已改名)。"
          "请它的主人改用升级后的列名。"},
         {"未指定的错误", "SQLite"}},
        {"a trigger that reads another tool's integer key of a new row",
         "DROP TABLE xiangmu_info;\n"
         "CREATE TABLE xiangmu_info (name TEXT NOT NULL, xm_no INTEGER PRIMARY KEY, xuesheng_num INTEGER, price REAL);\n"
         "INSERT INTO xiangmu_info(name) VALUES('教工餐厅');\n"
         "CREATE TABLE budget (xm INTEGER, amount REAL);\n"
         "CREATE TRIGGER t_budget AFTER INSERT ON xiangmu_info BEGIN\n"
         "  INSERT INTO budget VALUES(new.xm_no, 0);\nEND;\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"项目信息的记录没能加上自己的编号,保持原样。原因:触发器t_budget(表xiangmu_info的)升级后不能再用:"
          "它读新行的xm_no(new.xm_no)"}},
        // CHECKs the rows the program fills another tool's integer key of would fail: stored with
        // it empty first, they pass only a CHECK that holds while it is empty.
        {"a CHECK on another tool's integer key that fails while it is empty",
         "DROP TABLE xiangmu_info;\n"
         "CREATE TABLE xiangmu_info (name TEXT NOT NULL, xm_no INTEGER PRIMARY KEY CHECK(typeof(xm_no)='integer'), "
         "xuesheng_num INTEGER, price REAL);\n"
         "INSERT INTO xiangmu_info(name) VALUES('教工餐厅');\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"项目信息的记录没能加上自己的编号,保持原样。原因:检查约束CHECK(typeof(xm_no)='integer')(表xiangmu_info的)"
          "升级后不能再用:原来xm_no是表xiangmu_info的整数主键,插入时就有值;",
          "而xm_no为空时这个检查约束不成立,这样的新行都会被它拒绝。请它的主人改写这个检查约束,让它在xm_no为空时也成立"}},
        {"a named CHECK of the table that the key is there",
         "DROP TABLE xiangmu_info;\n"
         "CREATE TABLE xiangmu_info (name TEXT NOT NULL, xm_no INTEGER, xuesheng_num INTEGER, price REAL, "
         "PRIMARY KEY (xm_no), CONSTRAINT \"has no\" CHECK (\"XM_NO\" IS NOT NULL));\n"
         "INSERT INTO xiangmu_info(name) VALUES('教工餐厅');\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"原因:检查约束has no(表xiangmu_info的)升级后不能再用:", "而xm_no为空时这个检查约束不成立"}},
        {"a CHECK that reads the key with another column",
         "DROP TABLE xiangmu_info;\n"
         "CREATE TABLE xiangmu_info (name TEXT NOT NULL, xm_no INTEGER PRIMARY KEY, xuesheng_num INTEGER, price REAL "
         "CHECK (xm_no > 0 AND price >= 0));\n"
         "INSERT INTO xiangmu_info(name, price) VALUES('教工餐厅', 1);\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"原因:检查约束CHECK (xm_no > 0 AND price >= 0)(表xiangmu_info的)升级后可能不能再用:",
          "而这个检查约束除了xm_no还读其他的列,不能事先确定xm_no为空时它是否成立。"}},
        // Keys at the end of the range: the table made again would have none left to give.
        {"another tool's integer key at the largest integer",
         "DROP TABLE xiangmu_info;\n"
         "CREATE TABLE xiangmu_info (name TEXT NOT NULL, xm_no INTEGER PRIMARY KEY, xuesheng_num INTEGER, price REAL);\n"
         "INSERT INTO xiangmu_info(name, xm_no) VALUES('教工餐厅', 9223372036854775807);\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"项目信息的记录没能加上自己的编号,保持原样。原因:表xiangmu_info的xm_no(另一个工具的整数主键)中有一条记录的值是"
          "9223372036854775807,已是最大的整数。升级后它成为这条记录的编号(id),之后新增的记录既得不到编号,也补不上xm_no,"
          "增加记录都会失败。请它的主人先把这个xm_no改为较小的、没有用过的数,再启动本软件。"}},
        {"a row numbered the largest integer",
         "INSERT INTO shipin_type(rowid, name) VALUES(9223372036854775807, '豆类');\n"
         "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n",
         {"物资类别的记录没能加上自己的编号,保持原样。原因:表shipin_type中有一条记录的行号(rowid)是9223372036854775807,"
          "已是最大的整数。"}},
    };
    // A refused start leaves the book as it was: the second dialect starts on the same bytes.
    for (const auto& c : cases) {
        const QString path =
            make_older_book(QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral(".db"), rows + c.changes);
        const QByteArray before = sha256(path);
        for (const bool sql_server_dialect : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sql_server_dialect ? ", SQL Server dialect" : ", file dialect"));

            EXPECT_FALSE(start(path, {}, sql_server_dialect));

            EXPECT_EQ(sha256(path), before);
            EXPECT_EQ(journal_version(path), 1);
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
            EXPECT_EQ(shown.size(), 1u) << all_shown();
            if (shown.empty())
                continue;
            const ui::message& last = shown.back();
            EXPECT_EQ(last.caption, QStringLiteral("启动失败"));
            EXPECT_TRUE(last.text.startsWith(QStringLiteral("无法使用这个数据库!\r\n\r\n"))) << last.text.toStdString();
            EXPECT_TRUE(last.text.endsWith(QStringLiteral("现在软件将关闭,请联系管理员。"))) << last.text.toStdString();
            for (const char* words : c.said)
                EXPECT_TRUE(last.text.contains(QString::fromUtf8(words))) << words << "\n" << last.text.toStdString();
            for (const char* words : c.not_said)
                EXPECT_FALSE(last.text.contains(QString::fromUtf8(words))) << words << "\n" << last.text.toStdString();
            EXPECT_FALSE(last.text.contains(QStringLiteral("还没有自己的编号"))) << last.text.toStdString();
            EXPECT_FALSE(last.text.contains(QStringLiteral("ADO访问出错"))) << last.text.toStdString();
        }
    }
}

// A book of the current schema but for the users' former column names, which another tool's
// trigger reads: its keys are all there, yet the sign-in could not read the users, so the start
// is refused in one message naming the trigger, the book as it was.
TEST_F(StartUpgrade, AStartWithTheUsersFormerNamesKeptForAnotherToolsTriggerIsRefused)
{
    const QString path = make_older_book(
        QStringLiteral("current.db"),
        QStringLiteral("ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
                       "CREATE TABLE tool_log (who TEXT, type TEXT);\n"
                       "CREATE TRIGGER t_login AFTER INSERT ON caozuo_jilu BEGIN\n"
                       "  INSERT INTO tool_log SELECT name, type FROM user_info WHERE name=new.caozuo_user;\nEND;\n"
                       "INSERT INTO user_info(name, mima, type) VALUES('老王', 'x', '管理员');\n"),
        "schema/sqlite.sql");
    const QByteArray before = sha256(path);
    for (const bool sql_server_dialect : {false, true}) {
        SCOPED_TRACE(sql_server_dialect ? "SQL Server dialect" : "file dialect");

        EXPECT_FALSE(start(path, {}, sql_server_dialect));

        EXPECT_EQ(sha256(path), before);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
        ASSERT_EQ(shown.size(), 1u) << all_shown();
        EXPECT_EQ(shown[0].caption.toStdString(), "启动失败");
        EXPECT_EQ(shown[0].text.toStdString(),
                  QStringLiteral("无法使用这个数据库!\r\n\r\n数据库升级没有完成:用户管理的用户类别没能改成新的存放方式,"
                                 "保持原样。原因:触发器t_login(表caozuo_jilu的)升级后不能再用:它读的列type升级后没有了(已改名)。"
                                 "请它的主人改用升级后的列名。\r\n\r\n现在软件将关闭,请联系管理员。")
                      .toStdString());
    }
}

// Views whose answer differs at each read though nothing they read changed (random(), the clock
// to the millisecond): the upgrade changes nothing they read, so the start goes on and they read
// as before; they are compared by their columns and how many rows they read.
TEST_F(StartUpgrade, ViewsReadingTheClockOrChanceDoNotStopTheStart)
{
    const QString views = QStringLiteral(
        "INSERT INTO xiangmu_info(name, xuesheng_num) VALUES('教工餐厅', 10), ('学生餐厅', 20), ('夜宵', 5);\n"
        "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n"
        "CREATE VIEW v_draw AS SELECT name, random() AS lot FROM xiangmu_info;\n"
        "CREATE VIEW v_stamp AS SELECT name, xuesheng_num, strftime('%f', 'now') AS at FROM xiangmu_info;\n"
        "CREATE VIEW v_today AS SELECT u.name, u.leibie, current_timestamp AS at, julianday() AS day FROM user_info u;\n"
        "CREATE VIEW v_over AS SELECT *, randomblob(1) FROM v_stamp;\n");
    for (const bool sql_server_dialect : {false, true}) {
        SCOPED_TRACE(sql_server_dialect ? "SQL Server dialect" : "file dialect");
        const QString path = make_older_book(sql_server_dialect ? QStringLiteral("views_ss.db") : QStringLiteral("views.db"),
                                             views);
        const QStringList declared = column(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='view' ORDER BY name"));

        ASSERT_TRUE(start(path, {}, sql_server_dialect)) << all_shown();

        ASSERT_EQ(shown.size(), 1u) << all_shown();
        EXPECT_EQ(shown[0].text, text_ids_added_to_five);
        EXPECT_EQ(column(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='view' ORDER BY name")), declared);
        EXPECT_EQ(column(path, QStringLiteral("SELECT count(*) FROM pragma_table_info('xiangmu_info') WHERE name='id'")),
                  QStringList{QStringLiteral("1")});
        for (const char* view : {"v_draw", "v_stamp", "v_today", "v_over"})
            EXPECT_EQ(column(path, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(view))),
                      QStringList{QLatin1String(view) == QLatin1String("v_today") ? QStringLiteral("1") : QStringLiteral("3")})
                << view;
        EXPECT_EQ(column(path, QStringLiteral("SELECT name || xuesheng_num FROM v_stamp ORDER BY name")),
                  (QStringList{QStringLiteral("夜宵5"), QStringLiteral("学生餐厅20"), QStringLiteral("教工餐厅10")}));
    }
}

// 取消 (the tick saying stop) early, in the first table's rebuild, or at the very last moment the
// upgrade asks: either way the start ends saying so, and the book is as it was.
TEST_F(StartUpgrade, ACancelledStartLeavesEveryByteOfTheBook)
{
    // How often a whole upgrade of such a book asks, on a copy of it.
    const QString copy = make_older_book(QStringLiteral("copy.db"), large_older_book);
    int whole = 0;
    ASSERT_TRUE(start(copy, [&] { return ++whole > 0; }));
    ASSERT_GT(whole, 10);

    const struct {
        const char* name;
        int stop_at;
    } cases[] = {{"early", 3}, {"half-way", whole / 2}, {"at the last ask", whole}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = make_older_book(QString::fromLatin1(c.name) + QStringLiteral(".db"), large_older_book);
        const QByteArray before = sha256(path);
        int asked = 0;

        EXPECT_FALSE(start(path, [&] { return ++asked < c.stop_at; }));

        EXPECT_EQ(asked, c.stop_at) << "asked no more once told to stop";
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, text_cancelled);
        EXPECT_EQ(shown[0].caption, QStringLiteral("启动失败"));
        EXPECT_EQ(sha256(path), before);
        EXPECT_EQ(journal_version(path), 1);
    }
}

// A start that succeeds has upgraded the book whole and turned it to WAL, and tells once which
// tables gained a column another tool adding rows to them must now name; the next start finds
// nothing to do and leaves the book as it is.
TEST_F(StartUpgrade, ASuccessfulStartUpgradesWholeThenTurnsTheBookToWal)
{
    const QString path = make_older_book(QStringLiteral("b.db"), large_older_book);
    ASSERT_TRUE(start(path));
    ASSERT_EQ(shown.size(), 1u) << all_shown();
    EXPECT_EQ(shown[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(shown[0].icon, ui::icon_information);
    EXPECT_EQ(shown[0].text, text_ids_added_to_five);
    EXPECT_EQ(journal_version(path), 2);
    EXPECT_EQ(column(path, QStringLiteral("SELECT count(*) FROM xiangmu_info WHERE id=xuesheng_num")),
              QStringList{QStringLiteral("60000")});
    EXPECT_EQ(column(path, QStringLiteral("SELECT count(*) FROM pragma_table_info('shipin_info') WHERE name='baozhi_days'")),
              QStringList{QStringLiteral("1")});

    const QByteArray upgraded = sha256(path);
    ASSERT_TRUE(start(path));
    EXPECT_TRUE(shown.empty()) << all_shown();
    EXPECT_EQ(sha256(path), upgraded);
}

// Another program in the middle of reading an older book (still in its rollback journal) for as
// long as the upgrade's commit waits to write: the start ends saying so in words, not in the
// database's, nor telling of ids it did not give, and the book is as it was. Once the other
// program has let go, the next start upgrades it.
TEST_F(StartUpgrade, AnotherProgramInTheBookThroughTheUpgradeIsToldInWords)
{
    const QString path = make_older_book(QStringLiteral("held.db"),
                                         QStringLiteral("INSERT INTO xiangmu_info(name) VALUES('教工餐厅');\n"
                                                        "INSERT INTO user_info(name, mima, leibie) VALUES('老王', 'x', '管理员');\n"));
    const QByteArray before = sha256(path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN; SELECT count(*) FROM xiangmu_info", nullptr, nullptr, nullptr), SQLITE_OK);
    int waits = 0;
    {
        const sleep_hook_vfs no_sleep([&] { ++waits; }, false);
        EXPECT_FALSE(start(path));
    }
    EXPECT_GT(waits, 0) << "waited for the other program";
    ASSERT_EQ(shown.size(), 1u) << all_shown();
    EXPECT_EQ(shown[0].caption, QStringLiteral("启动失败"));
    EXPECT_EQ(shown[0].text.toStdString(), "另一个程序正在读写这个数据库,数据库升级没能完成,数据库保持原样。\r\n"
                                           "请等它用完数据库以后重新启动本软件。\r\n\r\n现在软件将关闭。");
    ASSERT_EQ(sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    other.reset();
    EXPECT_EQ(sha256(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));

    ASSERT_TRUE(start(path)) << all_shown();
    EXPECT_EQ(column(path, QStringLiteral("SELECT id || name FROM xiangmu_info")), QStringList{QStringLiteral("1教工餐厅")});
}

} // namespace
