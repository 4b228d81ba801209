// The SQL Server rebuild that makes a table's id an identity, as its statements are sent: what
// the server kept with the table (keys, indexes, defaults, CHECK constraints, triggers,
// permissions) is made again under its own names after the new table takes the old one's name,
// and IDENTITY_INSERT is on for the copy alone.

#include "data/doc/sql_server_rebuild.h"

#include <gtest/gtest.h>

namespace {

// Projects as another tool left them: an id that is no identity under a primary key of its own
// name, the schema's DEFAULT 0 columns, a CHECK (one not trusted and off), a UNIQUE constraint,
// a filtered index with an included column, the name index, two triggers (one made with
// QUOTED_IDENTIFIER off, one disabled) and permissions to two users.
sql_server_table projects_kept()
{
    sql_server_table t;
    t.columns = {QStringLiteral("name"), QStringLiteral("xuesheng_num"), QStringLiteral("price")};
    t.indexes = {
        {QStringLiteral("IX_xiangmu_info_name"), false, false, false, false, false, QString(), {{QStringLiteral("name")}}},
        {QStringLiteral("PK_projects"), true, false, true, true, false, QString(), {{QStringLiteral("id")}}},
        {QStringLiteral("UQ_projects_name"), false, true, true, false, false, QString(), {{QStringLiteral("name")}}},
        {QStringLiteral("ix_big"), false, false, false, false, true, QStringLiteral("([xuesheng_num]>(100))"),
         {{QStringLiteral("xuesheng_num"), true}, {QStringLiteral("price"), false, true}}},
    };
    t.defaults = {{QStringLiteral("DF__xiangmu_i__xuesh__1A2B"), QStringLiteral("xuesheng_num"), QStringLiteral("((0))")},
                  {QStringLiteral("DF__xiangmu_i__price__3C4D"), QStringLiteral("price"), QStringLiteral("((0))")},
                  {QStringLiteral("DF_tool_id"), QStringLiteral("id"), QStringLiteral("((0))")}};
    t.checks = {{QStringLiteral("CK_heads"), QStringLiteral("([xuesheng_num]>=(0))"), false, true},
                {QStringLiteral("CK_price"), QStringLiteral("([price]<(1000))"), true, false}};
    t.triggers = {{QStringLiteral("t_audit"), QStringLiteral("CREATE TRIGGER t_audit ON dbo.xiangmu_info AFTER INSERT AS "
                                                             "INSERT INTO audit VALUES (\"x\")"),
                   false, false, true},
                  {QStringLiteral("t_off"), QStringLiteral("CREATE TRIGGER t_off ON dbo.xiangmu_info AFTER DELETE AS RETURN"),
                   true, true, true}};
    t.permissions = {{'G', QStringLiteral("SELECT"), QString(), QStringLiteral("reports")},
                     {'W', QStringLiteral("UPDATE"), QStringLiteral("price"), QStringLiteral("office")},
                     {'D', QStringLiteral("DELETE"), QString(), QStringLiteral("reports")}};
    return t;
}

} // namespace

TEST(SqlServerRebuild, MakesTheTableAgainWithItsIdentityAndEveryObjectItKept)
{
    const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("xiangmu_info"), projects_kept());
    EXPECT_TRUE(plan.refusal.isEmpty());
    ASSERT_EQ(plan.before_copy.size(), 3u);
    EXPECT_TRUE(plan.before_copy[0].startsWith(QStringLiteral("DECLARE @top bigint = (SELECT ISNULL(MAX(CAST(id AS bigint)), 0) FROM dbo.[xiangmu_info]);")));
    EXPECT_EQ(plan.before_copy[1],
              QStringLiteral("SELECT [name],[xuesheng_num],[price] INTO dbo.[xiangmu_info__rebuilt] FROM dbo.[xiangmu_info] WHERE 1=0"));
    EXPECT_EQ(plan.before_copy[2], QStringLiteral("ALTER TABLE dbo.[xiangmu_info__rebuilt] ADD id bigint IDENTITY(1,1) NOT NULL"));
    EXPECT_EQ(plan.identity_insert_on, QStringLiteral("SET IDENTITY_INSERT dbo.[xiangmu_info__rebuilt] ON"));
    EXPECT_EQ(plan.copy, QStringLiteral("INSERT INTO dbo.[xiangmu_info__rebuilt] (id,[name],[xuesheng_num],[price]) "
                                        "SELECT id,[name],[xuesheng_num],[price] FROM dbo.[xiangmu_info]"));
    EXPECT_EQ(plan.identity_insert_off, QStringLiteral("SET IDENTITY_INSERT dbo.[xiangmu_info__rebuilt] OFF"));

    const QStringList expected = {
        QStringLiteral("DROP TABLE dbo.[xiangmu_info]"),
        QStringLiteral("EXEC sp_rename 'dbo.xiangmu_info__rebuilt', 'xiangmu_info'"),
        // the clustered key first, then the others in the catalog's order
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] ADD CONSTRAINT [PK_projects] PRIMARY KEY CLUSTERED ([id] ASC)"),
        QStringLiteral("CREATE NONCLUSTERED INDEX [IX_xiangmu_info_name] ON dbo.[xiangmu_info] ([name] ASC)"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] ADD CONSTRAINT [UQ_projects_name] UNIQUE NONCLUSTERED ([name] ASC)"),
        QStringLiteral("CREATE NONCLUSTERED INDEX [ix_big] ON dbo.[xiangmu_info] ([xuesheng_num] DESC) INCLUDE ([price]) "
                       "WHERE ([xuesheng_num]>(100))"),
        QStringLiteral("ALTER INDEX [ix_big] ON dbo.[xiangmu_info] DISABLE"),
        // the id's own default goes: an identity takes none
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] ADD CONSTRAINT [DF__xiangmu_i__xuesh__1A2B] DEFAULT ((0)) FOR [xuesheng_num]"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] ADD CONSTRAINT [DF__xiangmu_i__price__3C4D] DEFAULT ((0)) FOR [price]"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] WITH CHECK ADD CONSTRAINT [CK_heads] CHECK ([xuesheng_num]>=(0))"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] WITH NOCHECK ADD CONSTRAINT [CK_price] CHECK ([price]<(1000))"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] NOCHECK CONSTRAINT [CK_price]"),
        QStringLiteral("SET QUOTED_IDENTIFIER OFF"),
        QStringLiteral("CREATE TRIGGER t_audit ON dbo.xiangmu_info AFTER INSERT AS INSERT INTO audit VALUES (\"x\")"),
        QStringLiteral("SET QUOTED_IDENTIFIER ON"),
        QStringLiteral("CREATE TRIGGER t_off ON dbo.xiangmu_info AFTER DELETE AS RETURN"),
        QStringLiteral("DISABLE TRIGGER [t_off] ON dbo.[xiangmu_info]"),
        QStringLiteral("GRANT SELECT ON OBJECT::dbo.[xiangmu_info] TO [reports]"),
        QStringLiteral("GRANT UPDATE ([price]) ON OBJECT::dbo.[xiangmu_info] TO [office] WITH GRANT OPTION"),
        QStringLiteral("DENY DELETE ON OBJECT::dbo.[xiangmu_info] TO [reports]"),
    };
    EXPECT_EQ(plan.after_copy, expected) << plan.after_copy.join(u'\n').toStdString();
}

TEST(SqlServerRebuild, ATableWithoutItsNameIndexGetsItAndNamesAreBracketed)
{
    sql_server_table kept;
    kept.columns = {QStringLiteral("name"), QStringLiteral("odd]col")};
    kept.permissions = {{'G', QStringLiteral("INSERT"), QStringLiteral("odd]col"), QStringLiteral("a]b")}};
    const QStringList again = sql_server_objects_again(QStringLiteral("user_type"), kept);
    EXPECT_EQ(again, (QStringList{QStringLiteral("CREATE INDEX [IX_user_type_name] ON dbo.[user_type] ([name])"),
                                  QStringLiteral("GRANT INSERT ([odd]]col]) ON OBJECT::dbo.[user_type] TO [a]]b]")}));
    const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("user_type"), kept);
    EXPECT_TRUE(plan.before_copy[1].startsWith(QStringLiteral("SELECT [name],[odd]]col] INTO")));

    // A table without a name column gets no name index.
    kept.columns = {QStringLiteral("label")};
    kept.permissions.clear();
    EXPECT_TRUE(sql_server_objects_again(QStringLiteral("user_type"), kept).isEmpty());
}

TEST(SqlServerRebuild, ATriggerWhoseTextCannotBeReadLeavesTheTableAsItIs)
{
    sql_server_table kept = projects_kept();
    kept.triggers.push_back({QStringLiteral("t_secret"), QString(), false, true, true});
    const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("xiangmu_info"), kept);
    EXPECT_TRUE(plan.refusal.contains(QStringLiteral("t_secret")));
    EXPECT_TRUE(plan.before_copy.isEmpty());
    EXPECT_TRUE(plan.copy.isEmpty());
    EXPECT_TRUE(plan.after_copy.isEmpty());
}
