// The SQL Server rebuild that makes a table's id an identity and its primary key, as its
// statements are sent: the columns keep their order (id where it stood), their SPARSE and
// ROWGUIDCOL, what the server kept with the table (keys, indexes, defaults, bound defaults and
// rules, CHECK constraints, triggers and their order, permissions, foreign keys both ways) is
// made again under its own names after the new table takes the old one's name, every view and
// function that reads the table is refreshed, all inside the one transaction, and
// IDENTITY_INSERT is on for the copy alone. What cannot be made again, or would not work as
// before, refuses the rebuild by name before anything is sent.

#include "data/doc/sql_server_rebuild.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

sql_server_column catalog_column(const char* name, const char* type = "nvarchar")
{
    return {QString::fromLatin1(name), QString::fromLatin1(type)};
}

// Projects as another tool left them: an id that is no identity, between two columns, under a
// primary key of its own name, a sparse column, the schema's DEFAULT 0 columns, a default and a
// rule made on their own and bound to columns, a CHECK (one not trusted and off, one not for
// replication), a UNIQUE constraint, a filtered index with an included column, the name index,
// two triggers (one made with QUOTED_IDENTIFIER off and set to fire first, one disabled and set
// to fire last), permissions to two users, a reference it holds (disabled, so not trusted) and
// one another table holds to its id, a view and a function that read it.
sql_server_table projects_kept()
{
    sql_server_table t;
    t.columns = {catalog_column("name"), catalog_column("id", "int"), catalog_column("xuesheng_num", "int"), catalog_column("price", "float"),
                 catalog_column("kind", "int"), catalog_column("notes")};
    t.columns.back().sparse = true;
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
    t.bound = {{QStringLiteral("kind"), QStringLiteral("tool"), QStringLiteral("zero")},
               {QStringLiteral("xuesheng_num"), QStringLiteral("dbo"), QStringLiteral("not_negative"), true},
               {QStringLiteral("id"), QStringLiteral("dbo"), QStringLiteral("zero")}};
    t.checks = {{QStringLiteral("CK_heads"), QStringLiteral("([xuesheng_num]>=(0))"), false, true},
                {QStringLiteral("CK_price"), QStringLiteral("([price]<(1000))"), true, false},
                {QStringLiteral("CK_kind"), QStringLiteral("([kind]>(0))"), false, false, true}};
    t.triggers = {{QStringLiteral("t_audit"), QStringLiteral("CREATE TRIGGER t_audit ON dbo.xiangmu_info AFTER INSERT AS "
                                                             "INSERT INTO audit VALUES (\"x\")"),
                   false, false, true, {QStringLiteral("INSERT")}},
                  {QStringLiteral("t_off"), QStringLiteral("CREATE TRIGGER t_off ON dbo.xiangmu_info AFTER DELETE AS RETURN"),
                   true, true, true, {}, {QStringLiteral("DELETE")}}};
    t.permissions = {{'G', QStringLiteral("SELECT"), QString(), QStringLiteral("reports")},
                     {'W', QStringLiteral("UPDATE"), QStringLiteral("price"), QStringLiteral("office")},
                     {'D', QStringLiteral("DELETE"), QString(), QStringLiteral("reports")}};
    sql_server_foreign_key holds;
    holds.name = QStringLiteral("FK_projects_kinds");
    holds.schema = QStringLiteral("dbo");
    holds.table = QStringLiteral("xiangmu_info");
    holds.referenced_schema = QStringLiteral("tool");
    holds.referenced_table = QStringLiteral("kinds");
    holds.columns = {QStringLiteral("kind")};
    holds.referenced_columns = {QStringLiteral("code")};
    holds.on_delete = QStringLiteral("CASCADE");
    holds.disabled = true;
    holds.trusted = false;
    t.foreign_keys = {holds};
    sql_server_foreign_key held;
    held.name = QStringLiteral("FK_costs_project");
    held.schema = QStringLiteral("tool");
    held.table = QStringLiteral("costs");
    held.referenced_schema = QStringLiteral("dbo");
    held.referenced_table = QStringLiteral("xiangmu_info");
    held.columns = {QStringLiteral("xm")};
    held.referenced_columns = {QStringLiteral("id")};
    held.on_delete = QStringLiteral("SET_NULL");
    held.not_for_replication = true;
    t.referencing = {held};
    t.views = {{QStringLiteral("dbo"), QStringLiteral("v_all")}, {QStringLiteral("tool"), QStringLiteral("it's")}};
    t.functions = {{QStringLiteral("tool"), QStringLiteral("project_costs")}};
    return t;
}

} // namespace

TEST(SqlServerRebuild, MakesTheTableAgainWithItsIdentityAndEveryObjectItKept)
{
    const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("xiangmu_info"), projects_kept());
    EXPECT_TRUE(plan.refusal.isEmpty());
    EXPECT_EQ(plan.count_fresh,
              QStringLiteral("WITH ranked AS (SELECT id AS own, ROW_NUMBER() OVER (PARTITION BY id ORDER BY (SELECT NULL)) AS r "
                             "FROM dbo.[xiangmu_info]) SELECT COUNT(*) AS n FROM ranked WHERE own IS NULL OR r > 1"));
    const QStringList before = {
        QStringLiteral("IF OBJECT_ID(N'dbo.replaced_row_keys', N'U') IS NULL CREATE TABLE dbo.replaced_row_keys "
                       "(table_name nvarchar(128) NOT NULL, id bigint NOT NULL, old_id nvarchar(max) NULL)"),
        // the keys are the rebuild's own writes: the tool's triggers on the old table, which goes,
        // must not take them for its rows' changes
        QStringLiteral("DISABLE TRIGGER ALL ON dbo.[xiangmu_info]"),
        // each row's key beside its id: rows without an id of their own take keys above every
        // stored one, their ids kept; the others keep theirs
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] ADD [id__key] bigint NULL"),
        QStringLiteral("DECLARE @top bigint = (SELECT ISNULL(MAX(own), 0) FROM (SELECT id AS own FROM dbo.[xiangmu_info]) AS kept); "
                       "IF @top < 0 SET @top = 0; "
                       "WITH ranked AS (SELECT id AS own, ROW_NUMBER() OVER (PARTITION BY id ORDER BY (SELECT NULL)) AS r, id, [id__key] "
                       "FROM dbo.[xiangmu_info]), fresh AS (SELECT id, [id__key], ROW_NUMBER() OVER (ORDER BY (SELECT NULL)) AS k "
                       "FROM ranked WHERE own IS NULL OR r > 1) UPDATE fresh SET [id__key] = @top + k OUTPUT N'xiangmu_info', "
                       "inserted.[id__key], CAST(deleted.id AS nvarchar(max)) INTO dbo.replaced_row_keys (table_name, id, old_id)"),
        QStringLiteral("UPDATE dbo.[xiangmu_info] SET [id__key] = id WHERE [id__key] IS NULL"),
        // the reference another table holds would stop the DROP
        QStringLiteral("ALTER TABLE [tool].[costs] DROP CONSTRAINT [FK_costs_project]"),
        // id where it stood, of the type the reference to it has
        QStringLiteral("SELECT [name],IDENTITY(int, 1, 1) AS [id],[xuesheng_num],[price],[kind],[notes] "
                       "INTO dbo.[xiangmu_info__rebuilt] FROM dbo.[xiangmu_info] WHERE 1=0"),
        // SELECT INTO makes no column sparse
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info__rebuilt] ALTER COLUMN [notes] ADD SPARSE"),
    };
    EXPECT_EQ(plan.before_copy, before) << plan.before_copy.join(u'\n').toStdString();
    EXPECT_EQ(plan.identity_insert_on, QStringLiteral("SET IDENTITY_INSERT dbo.[xiangmu_info__rebuilt] ON"));
    EXPECT_EQ(plan.copy, QStringLiteral("INSERT INTO dbo.[xiangmu_info__rebuilt] ([name],[id],[xuesheng_num],[price],[kind],[notes]) "
                                        "SELECT [name],[id__key],[xuesheng_num],[price],[kind],[notes] FROM dbo.[xiangmu_info]"));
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
        // the default and the rule made on their own outlive the old table: bound again, but
        // to the id, which takes no default
        QStringLiteral("EXEC sp_bindefault N'[tool].[zero]', N'[dbo].[xiangmu_info].[kind]'"),
        QStringLiteral("EXEC sp_bindrule N'[dbo].[not_negative]', N'[dbo].[xiangmu_info].[xuesheng_num]'"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] WITH CHECK ADD CONSTRAINT [CK_heads] CHECK ([xuesheng_num]>=(0))"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] WITH NOCHECK ADD CONSTRAINT [CK_price] CHECK ([price]<(1000))"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] NOCHECK CONSTRAINT [CK_price]"),
        QStringLiteral("ALTER TABLE dbo.[xiangmu_info] WITH NOCHECK ADD CONSTRAINT [CK_kind] CHECK NOT FOR REPLICATION ([kind]>(0))"),
        QStringLiteral("SET QUOTED_IDENTIFIER OFF"),
        QStringLiteral("CREATE TRIGGER t_audit ON dbo.xiangmu_info AFTER INSERT AS INSERT INTO audit VALUES (\"x\")"),
        QStringLiteral("SET QUOTED_IDENTIFIER ON"),
        // the order it fires in among the table's triggers
        QStringLiteral("EXEC sp_settriggerorder N'[dbo].[t_audit]', 'First', 'INSERT'"),
        QStringLiteral("CREATE TRIGGER t_off ON dbo.xiangmu_info AFTER DELETE AS RETURN"),
        QStringLiteral("EXEC sp_settriggerorder N'[dbo].[t_off]', 'Last', 'DELETE'"),
        QStringLiteral("DISABLE TRIGGER [t_off] ON dbo.[xiangmu_info]"),
        QStringLiteral("GRANT SELECT ON OBJECT::dbo.[xiangmu_info] TO [reports]"),
        QStringLiteral("GRANT UPDATE ([price]) ON OBJECT::dbo.[xiangmu_info] TO [office] WITH GRANT OPTION"),
        QStringLiteral("DENY DELETE ON OBJECT::dbo.[xiangmu_info] TO [reports]"),
        // the references both ways, with their actions, trust and state
        QStringLiteral("ALTER TABLE [dbo].[xiangmu_info] WITH NOCHECK ADD CONSTRAINT [FK_projects_kinds] FOREIGN KEY ([kind]) "
                       "REFERENCES [tool].[kinds] ([code]) ON DELETE CASCADE ON UPDATE NO ACTION"),
        QStringLiteral("ALTER TABLE [dbo].[xiangmu_info] NOCHECK CONSTRAINT [FK_projects_kinds]"),
        QStringLiteral("ALTER TABLE [tool].[costs] WITH CHECK ADD CONSTRAINT [FK_costs_project] FOREIGN KEY ([xm]) "
                       "REFERENCES [dbo].[xiangmu_info] ([id]) ON DELETE SET NULL ON UPDATE NO ACTION NOT FOR REPLICATION"),
        // every view and function that reads the table reads its columns anew
        QStringLiteral("EXEC sp_refreshview N'[dbo].[v_all]'"),
        QStringLiteral("EXEC sp_refreshview N'[tool].[it''s]'"),
        QStringLiteral("EXEC sp_refreshsqlmodule N'[tool].[project_costs]'"),
    };
    EXPECT_EQ(plan.after_copy, expected) << plan.after_copy.join(u'\n').toStdString();
}

// A key another tool gave other columns stays, every value kept, as a UNIQUE constraint under
// its own name, and id becomes the primary key, as on the file; NONCLUSTERED beside a clustered
// index that is kept, and made inside the rebuild, never after it.
TEST(SqlServerRebuild, AKeyAnotherToolGaveOtherColumnsStaysUniqueAndIdBecomesTheKey)
{
    const sql_server_index name_key{QStringLiteral("PK_user_type"), true, false, true, true, false, QString(),
                                    {{QStringLiteral("name")}}};
    const sql_server_index other{QStringLiteral("ix_rights"), false, false, false, false, false, QString(),
                                 {{QStringLiteral("quanxian")}}};
    struct {
        const char* name;
        std::vector<sql_server_column> columns;
        std::vector<sql_server_index> indexes;
        QStringList indexes_again;
    } cases[] = {
        {"a clustered key on name, no id: id comes last, the key's name taken",
         {catalog_column("name"), catalog_column("quanxian", "int")},
         {name_key, other},
         {QStringLiteral("ALTER TABLE dbo.[user_type] ADD CONSTRAINT [PK_user_type] UNIQUE CLUSTERED ([name] ASC)"),
          QStringLiteral("ALTER TABLE dbo.[user_type] ADD CONSTRAINT [PK_user_type_id] PRIMARY KEY NONCLUSTERED ([id] ASC)"),
          QStringLiteral("CREATE NONCLUSTERED INDEX [ix_rights] ON dbo.[user_type] ([quanxian] ASC)")}},
        {"no key, a clustered index",
         {catalog_column("id", "bigint"), catalog_column("name"), catalog_column("quanxian", "int")},
         {{QStringLiteral("cx_name"), false, false, false, true, false, QString(), {{QStringLiteral("name")}}}},
         {QStringLiteral("CREATE CLUSTERED INDEX [cx_name] ON dbo.[user_type] ([name] ASC)"),
          QStringLiteral("ALTER TABLE dbo.[user_type] ADD CONSTRAINT [PK_user_type] PRIMARY KEY NONCLUSTERED ([id] ASC)")}},
        {"no key, no clustered index",
         {catalog_column("id", "int"), catalog_column("name"), catalog_column("quanxian", "int")},
         {other},
         {QStringLiteral("ALTER TABLE dbo.[user_type] ADD CONSTRAINT [PK_user_type] PRIMARY KEY CLUSTERED ([id] ASC)"),
          QStringLiteral("CREATE NONCLUSTERED INDEX [ix_rights] ON dbo.[user_type] ([quanxian] ASC)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql_server_table kept;
        kept.columns = c.columns;
        kept.indexes = c.indexes;
        const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("user_type"), kept);
        ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
        QStringList expected{QStringLiteral("DROP TABLE dbo.[user_type]"),
                             QStringLiteral("EXEC sp_rename 'dbo.user_type__rebuilt', 'user_type'")};
        expected << c.indexes_again
                 << QStringLiteral("CREATE INDEX [IX_user_type_name] ON dbo.[user_type] ([name])");
        EXPECT_EQ(plan.after_copy, expected) << plan.after_copy.join(u'\n').toStdString();
    }

    // Without an id the identity gives every row its key: no ids to keep, nothing inserted into it.
    sql_server_table kept;
    kept.columns = {catalog_column("name"), catalog_column("quanxian", "int")};
    kept.indexes = {name_key};
    const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("user_type"), kept);
    EXPECT_TRUE(plan.count_fresh.isEmpty());
    EXPECT_EQ(plan.before_copy, QStringList{QStringLiteral("SELECT [name],[quanxian],IDENTITY(bigint, 1, 1) AS [id] "
                                                           "INTO dbo.[user_type__rebuilt] FROM dbo.[user_type] WHERE 1=0")});
    EXPECT_TRUE(plan.identity_insert_on.isEmpty());
    EXPECT_TRUE(plan.identity_insert_off.isEmpty());
    EXPECT_EQ(plan.copy, QStringLiteral("INSERT INTO dbo.[user_type__rebuilt] ([name],[quanxian]) "
                                        "SELECT [name],[quanxian] FROM dbo.[user_type]"));

    // An id that is an identity already, under no key: nothing to renumber, the ids copied.
    kept.columns = {catalog_column("id", "int"), catalog_column("name")};
    kept.columns[0].identity = true;
    kept.indexes.clear();
    const sql_server_rebuild identity = sql_server_identity_rebuild(QStringLiteral("user_type"), kept);
    EXPECT_TRUE(identity.count_fresh.isEmpty());
    EXPECT_EQ(identity.before_copy, QStringList{QStringLiteral("SELECT IDENTITY(bigint, 1, 1) AS [id],[name] "
                                                               "INTO dbo.[user_type__rebuilt] FROM dbo.[user_type] WHERE 1=0")});
    EXPECT_FALSE(identity.identity_insert_on.isEmpty());
    EXPECT_EQ(identity.copy, QStringLiteral("INSERT INTO dbo.[user_type__rebuilt] ([id],[name]) SELECT [id],[name] FROM dbo.[user_type]"));

    // An id of texts ('P-01') is no key at all: every row takes a new one, as on the file; a
    // decimal id without a fraction keeps its values as keys.
    for (const auto& [type, own] : {std::pair{"nvarchar", "CAST(NULL AS bigint)"}, std::pair{"decimal", "CAST(id AS bigint)"}}) {
        SCOPED_TRACE(type);
        kept.columns = {catalog_column("id", type), catalog_column("name")};
        const sql_server_rebuild rekeyed = sql_server_identity_rebuild(QStringLiteral("user_type"), kept);
        EXPECT_TRUE(rekeyed.refusal.isEmpty());
        EXPECT_TRUE(rekeyed.count_fresh.startsWith(QStringLiteral("WITH ranked AS (SELECT %1 AS own, ").arg(QLatin1String(own))))
            << rekeyed.count_fresh.toStdString();
        ASSERT_GE(rekeyed.before_copy.size(), 4);
        EXPECT_EQ(rekeyed.before_copy[3],
                  QStringLiteral("UPDATE dbo.[user_type] SET [id__key] = %1 WHERE [id__key] IS NULL").arg(QLatin1String(own)));
        EXPECT_EQ(rekeyed.copy, QStringLiteral("INSERT INTO dbo.[user_type__rebuilt] ([id],[name]) SELECT [id__key],[name] "
                                               "FROM dbo.[user_type]"));
    }
}

TEST(SqlServerRebuild, NamesAreBracketedAndATableWithoutANameColumnGetsNoNameIndex)
{
    sql_server_table kept;
    kept.columns = {catalog_column("id", "bigint"), catalog_column("name"), catalog_column("odd]col")};
    kept.indexes = {{QStringLiteral("PK_user_type"), true, false, true, true, false, QString(), {{QStringLiteral("id")}}}};
    kept.permissions = {{'G', QStringLiteral("INSERT"), QStringLiteral("odd]col"), QStringLiteral("a]b")}};
    const QStringList again = sql_server_objects_again(QStringLiteral("user_type"), kept);
    EXPECT_EQ(again, (QStringList{QStringLiteral("ALTER TABLE dbo.[user_type] ADD CONSTRAINT [PK_user_type] PRIMARY KEY CLUSTERED ([id] ASC)"),
                                  QStringLiteral("CREATE INDEX [IX_user_type_name] ON dbo.[user_type] ([name])"),
                                  QStringLiteral("GRANT INSERT ([odd]]col]) ON OBJECT::dbo.[user_type] TO [a]]b]")}));
    const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("user_type"), kept);
    EXPECT_TRUE(plan.before_copy.last().startsWith(QStringLiteral("SELECT IDENTITY(bigint, 1, 1) AS [id],[name],[odd]]col] INTO")));

    kept.columns = {catalog_column("id", "bigint"), catalog_column("label")};
    kept.permissions.clear();
    EXPECT_EQ(sql_server_objects_again(QStringLiteral("user_type"), kept),
              QStringList{QStringLiteral("ALTER TABLE dbo.[user_type] ADD CONSTRAINT [PK_user_type] PRIMARY KEY CLUSTERED ([id] ASC)")});
}

// What the rebuild cannot make again as it was leaves the table as it is, named, before any
// statement is sent.
TEST(SqlServerRebuild, WhatCannotBeMadeAgainRefusesItByNameBeforeAnythingRuns)
{
    struct {
        const char* name;
        std::function<void(sql_server_table&)> change;
        const char16_t* named;
    } cases[] = {
        {"an encrypted trigger",
         [](sql_server_table& t) { t.triggers.push_back({QStringLiteral("t_secret"), QString(), false, true, true}); },
         u"触发器t_secret"},
        {"a computed column",
         [](sql_server_table& t) {
             t.columns.push_back(catalog_column("cost", "float"));
             t.columns.back().computed = true;
         },
         u"列cost是计算列"},
        {"a rowversion column", [](sql_server_table& t) { t.columns.push_back(catalog_column("rv", "timestamp")); },
         u"列rv是rowversion列"},
        {"another identity column",
         [](sql_server_table& t) {
             t.columns.push_back(catalog_column("seq", "int"));
             t.columns.back().identity = true;
         },
         u"列seq已经是自动编号列"},
        {"an XML index",
         [](sql_server_table& t) {
             sql_server_index xml{QStringLiteral("xml_notes"), false, false, false, false, false, QString(),
                                  {{QStringLiteral("name")}}};
             xml.other_kind = QStringLiteral("XML");
             t.indexes.push_back(xml);
         },
         u"索引xml_notes是XML索引"},
        {"a schema-bound view",
         [](sql_server_table& t) { t.schema_bound.push_back({QStringLiteral("tool"), QStringLiteral("v_bound")}); },
         u"对象tool.v_bound绑定了它的结构"},
        {"a FILESTREAM column",
         [](sql_server_table& t) {
             t.columns.push_back(catalog_column("scan", "varbinary"));
             t.columns.back().filestream = true;
         },
         u"列scan是FILESTREAM列"},
        {"a column set",
         [](sql_server_table& t) {
             t.columns.push_back(catalog_column("all_notes", "xml"));
             t.columns.back().column_set = true;
         },
         u"列all_notes是稀疏列的列集(COLUMN_SET)"},
        {"a full-text index", [](sql_server_table& t) { t.fulltext_key = QStringLiteral("UQ_projects_name"); },
         u"全文索引(键索引UQ_projects_name)"},
        {"change tracking", [](sql_server_table& t) { t.change_tracking = true; }, u"表开启了变更跟踪(CHANGE_TRACKING)"},
        // Refreshing a view or a function takes ALTER on it: without, the server would roll
        // the whole rebuild back in its own words.
        {"a view this login may not alter", [](sql_server_table& t) { t.views.back().may_alter = false; },
         u"当前登录没有修改视图tool.it's的权限(ALTER)"},
        {"a function this login may not alter", [](sql_server_table& t) { t.functions.back().may_alter = false; },
         u"当前登录没有修改函数tool.project_costs的权限(ALTER)"},
        // A rule is not checked when it is bound, nor a CHECK added WITH NOCHECK: written for
        // the texts a text id held, either would refuse the numbers the identity gives.
        {"a rule bound to a text id",
         [](sql_server_table& t) {
             t.columns[1].type = QStringLiteral("nvarchar");
             t.bound.push_back({QStringLiteral("id"), QStringLiteral("tool"), QStringLiteral("p_code"), true});
         },
         u"规则tool.p_code绑定在编号(id)上"},
        {"a CHECK made WITH NOCHECK over a text id",
         [](sql_server_table& t) {
             t.columns[1].type = QStringLiteral("varchar");
             t.checks.push_back({QStringLiteral("CK_code"), QStringLiteral("([ID] like 'P-%' OR [name]='')"), false, false});
         },
         u"CHECK约束CK_code检查编号(id)"},
        {"a column-level one NOT FOR REPLICATION on a uniqueidentifier id",
         [](sql_server_table& t) {
             t.columns[1].type = QStringLiteral("uniqueidentifier");
             t.checks.push_back({QStringLiteral("CK_guid"), QStringLiteral("([id]<>'00000000-0000-0000-0000-000000000000')"),
                                 false, false, true, QStringLiteral("id")});
         },
         u"CHECK约束CK_guid检查编号(id)"},
        // Refreshing a function drops its signatures; a trigger is made again without one.
        {"a signed function", [](sql_server_table& t) { t.functions.back().context.has_signature = true; },
         u"函数tool.project_costs带有签名"},
        {"a signed trigger", [](sql_server_table& t) { t.triggers.front().context.has_signature = true; },
         u"触发器t_audit带有签名"},
        // Refreshing a module or making it again with EXECUTE AS takes IMPERSONATE on its user.
        {"a function that runs as a user this login may not impersonate",
         [](sql_server_table& t) { t.functions.back().context = {false, QStringLiteral("auditor"), false}; },
         u"函数tool.project_costs以用户auditor的身份执行(EXECUTE AS)"},
        {"a trigger that does",
         [](sql_server_table& t) { t.triggers.back().context = {false, QStringLiteral("auditor"), false}; },
         u"触发器t_off以用户auditor的身份执行(EXECUTE AS)"},
        // SELF is whoever makes it: made again by this login, it would run as this login.
        {"a trigger that runs as SELF, made by another user",
         [](sql_server_table& t) {
             t.login_user = QStringLiteral("upgrader");
             t.triggers.push_back({QStringLiteral("t_self"),
                                   QStringLiteral("CREATE TRIGGER t_self ON dbo.xiangmu_info WITH EXECUTE AS SELF "
                                                  "AFTER INSERT AS RETURN"),
                                   false, true, true, {}, {}, {false, QStringLiteral("maker"), true}});
         },
         u"触发器t_self以建立它的用户maker的身份执行(EXECUTE AS SELF)"},
        {"a system-versioned table", [](sql_server_table& t) { t.temporal_type = 2; }, u"系统版本控制的时态表"},
        {"the history table of one", [](sql_server_table& t) { t.temporal_type = 1; }, u"时态表的历史表"},
        {"a period column of a table no longer versioned",
         [](sql_server_table& t) {
             t.columns.push_back(catalog_column("valid_from", "datetime2"));
             t.columns.back().generated_always = true;
         },
         u"列valid_from是时间段列(GENERATED ALWAYS)"},
        {"a memory-optimized table", [](sql_server_table& t) { t.memory_optimized = true; },
         u"表是内存优化表(MEMORY_OPTIMIZED)"},
        {"a ROWGUIDCOL id",
         [](sql_server_table& t) {
             t.columns[1].type = QStringLiteral("uniqueidentifier");
             t.columns[1].rowguidcol = true;
         },
         u"列id是ROWGUIDCOL列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql_server_table kept = projects_kept();
        c.change(kept);
        const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("xiangmu_info"), kept);
        EXPECT_TRUE(plan.refusal.contains(QString::fromUtf16(c.named))) << plan.refusal.toStdString();
        EXPECT_TRUE(plan.count_fresh.isEmpty());
        EXPECT_TRUE(plan.before_copy.isEmpty());
        EXPECT_TRUE(plan.copy.isEmpty());
        EXPECT_TRUE(plan.after_copy.isEmpty());
    }
}

// What works as before after the rebuild is made again, never blamed: a rule or a CHECK on an id
// of numbers reads the identity's numbers as well, a trusted CHECK is checked against every
// row when it is added again, a disabled one checks nothing, a login may always make a module
// run as itself, and the ROWGUIDCOL SELECT INTO drops is given back while the table is empty.
TEST(SqlServerRebuild, WhatWorksAsBeforeIsKeptNotRefused)
{
    struct {
        const char* name;
        std::function<void(sql_server_table&)> change;
        const char* kept; // a statement the rebuild sends for it; empty: nothing of its own
    } cases[] = {
        {"a rule bound to an integer id",
         [](sql_server_table& t) { t.bound.push_back({QStringLiteral("id"), QStringLiteral("tool"), QStringLiteral("positive"), true}); },
         "EXEC sp_bindrule N'[tool].[positive]', N'[dbo].[xiangmu_info].[id]'"},
        {"a CHECK made WITH NOCHECK over an integer id",
         [](sql_server_table& t) { t.checks.push_back({QStringLiteral("CK_id"), QStringLiteral("([id]>(0))"), false, false}); },
         "ALTER TABLE dbo.[xiangmu_info] WITH NOCHECK ADD CONSTRAINT [CK_id] CHECK ([id]>(0))"},
        {"a trusted CHECK over a text id",
         [](sql_server_table& t) {
             t.columns[1].type = QStringLiteral("nvarchar");
             t.checks.push_back({QStringLiteral("CK_id"), QStringLiteral("([id]<>'')"), false, true});
         },
         "ALTER TABLE dbo.[xiangmu_info] WITH CHECK ADD CONSTRAINT [CK_id] CHECK ([id]<>'')"},
        {"a disabled CHECK over a text id",
         [](sql_server_table& t) {
             t.columns[1].type = QStringLiteral("nvarchar");
             t.checks.push_back({QStringLiteral("CK_id"), QStringLiteral("([id] like 'P-%')"), true, false});
         },
         "ALTER TABLE dbo.[xiangmu_info] NOCHECK CONSTRAINT [CK_id]"},
        {"a text id's CHECK on another column",
         [](sql_server_table& t) {
             t.columns[1].type = QStringLiteral("nvarchar");
             t.checks.push_back({QStringLiteral("CK_paid"), QStringLiteral("([paid]>(0))"), false, false});
         },
         "ALTER TABLE dbo.[xiangmu_info] WITH NOCHECK ADD CONSTRAINT [CK_paid] CHECK ([paid]>(0))"},
        {"a function that runs as this login's own user",
         [](sql_server_table& t) {
             t.login_user = QStringLiteral("upgrader");
             t.functions.back().context = {false, QStringLiteral("upgrader"), false};
         },
         "EXEC sp_refreshsqlmodule N'[tool].[project_costs]'"},
        {"a function that runs as a user this login may impersonate",
         [](sql_server_table& t) { t.functions.back().context = {false, QStringLiteral("auditor"), true}; },
         "EXEC sp_refreshsqlmodule N'[tool].[project_costs]'"},
        {"a trigger that runs as SELF, made by this login",
         [](sql_server_table& t) {
             t.login_user = QStringLiteral("upgrader");
             t.triggers.push_back({QStringLiteral("t_self"),
                                   QStringLiteral("CREATE TRIGGER t_self ON dbo.xiangmu_info WITH EXECUTE AS SELF "
                                                  "AFTER INSERT AS RETURN"),
                                   false, true, true, {}, {}, {false, QStringLiteral("upgrader"), false}});
         },
         "CREATE TRIGGER t_self ON dbo.xiangmu_info WITH EXECUTE AS SELF AFTER INSERT AS RETURN"},
        {"a ROWGUIDCOL column",
         [](sql_server_table& t) {
             t.columns.push_back(catalog_column("row_guid", "uniqueidentifier"));
             t.columns.back().rowguidcol = true;
         },
         "ALTER TABLE dbo.[xiangmu_info__rebuilt] ALTER COLUMN [row_guid] ADD ROWGUIDCOL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql_server_table kept = projects_kept();
        c.change(kept);
        const sql_server_rebuild plan = sql_server_identity_rebuild(QStringLiteral("xiangmu_info"), kept);
        EXPECT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
        const QStringList sent = plan.before_copy + plan.after_copy;
        EXPECT_TRUE(sent.contains(QString::fromUtf8(c.kept))) << sent.join(u'\n').toStdString();
    }
}
