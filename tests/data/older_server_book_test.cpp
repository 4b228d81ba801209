// An older book on the PostgreSQL server, made before five tables had their id and before the
// columns the later versions added, started as the program starts it: the data layer's start-up
// connects, upgrades, and the same connection then works every change at once.

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ui/message_sink.h"

#include "support/pg_book.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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
