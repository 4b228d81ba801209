/*
 * Checks ado::sqlite::translate, which gives a list of SQLite statements for one batch, and
 * with_row_key, which adds a row key to a single-table select and reports that table. one wants
 * exactly one statement and returns it with its blanks folded.
 */
#include "platform/ado/sqlite/sql_translator.h"

#include <gtest/gtest.h>

using ado::sqlite::translate;

namespace {
// A count other than one is recorded as a failure, but the test goes on. value(0) gives an empty
// string when the list is empty, so the comparison after it fails too.
QString one(const QString& sql)
{
    const QStringList out = translate(sql);
    EXPECT_EQ(out.size(), 1) << sql.toStdString();
    return out.value(0).simplified();
}
} // namespace

TEST(SqlTranslator, IdentityBatchBecomesTwoStatements)
{
    const QStringList out = translate(QStringLiteral(
        "SET NOCOUNT ON ;INSERT INTO  shipin_info (name)  VALUES(?);  SELECT @@IDENTITY AS 'id' "));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].simplified(), QStringLiteral("INSERT INTO shipin_info (name) VALUES(?)"));
    // SET NOCOUNT ON yields nothing, @@IDENTITY becomes last_insert_rowid(), and the alias keeps
    // its single quotes.
    EXPECT_EQ(out[1].simplified(), QStringLiteral("SELECT last_insert_rowid() AS 'id'"));
}

TEST(SqlTranslator, LiteralsAreNeverTouched)
{
    EXPECT_EQ(one(QStringLiteral("SELECT * FROM t WHERE a='dbo.x; Memo @@IDENTITY DateDiff(dd,' AND b=1")),
              QStringLiteral("SELECT * FROM t WHERE a='dbo.x; Memo @@IDENTITY DateDiff(dd,' AND b=1"));
    // The doubled quote inside the literal does not end it, so "; dbo." stays inside and is left
    // as it is.
    EXPECT_EQ(one(QStringLiteral("SELECT 'it''s; dbo.' AS x")), QStringLiteral("SELECT 'it''s; dbo.' AS x"));
}

TEST(SqlTranslator, DialectWords)
{
    struct row { const char16_t* in; const char16_t* out; };
    // Memo becomes TEXT, and DateDiff's bare interval is quoted while an already quoted one stays.
    // sp_rename quotes every name. dbo. goes but brackets stay, except round a type name such as
    // [decimal].
    const row rows[] = {
        {u" ALTER TABLE dbo.shipin_info ADD  baozhi_days INT DEFAULT 1  ",
         u"ALTER TABLE shipin_info ADD baozhi_days INT DEFAULT 1"},
        {u" ALTER TABLE dbo.shipin_ruku ADD  guige Memo", u"ALTER TABLE shipin_ruku ADD guige TEXT"},
        {u" DateDiff(dd,?,caigou_riqi) >=0 ", u"DateDiff('dd',?,caigou_riqi) >=0"},
        {u" DateDiff('d',?,caigou_riqi)=0 ", u"DateDiff('d',?,caigou_riqi)=0"},
        {u"exec sp_rename 'user_info.password', 'mima', 'COLUMN'",
         u"ALTER TABLE \"user_info\" RENAME COLUMN \"password\" TO \"mima\""},
        {u" ALTER TABLE dbo.shipin_ruku ADD  chuku_price [decimal](38, 18)  DEFAULT 0 ",
         u"ALTER TABLE shipin_ruku ADD chuku_price decimal(38, 18) DEFAULT 0"},
        {u"IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_t_a' AND object_id = "
         u"OBJECT_ID('dbo.t')) CREATE INDEX [IX_t_a] ON [dbo].[t] ([a], [b])",
         u"CREATE INDEX IF NOT EXISTS [IX_t_a] ON [t] ([a], [b])"},
    };
    for (const row& r : rows)
        EXPECT_EQ(one(QString::fromUtf16(r.in)), QString::fromUtf16(r.out));
}

TEST(SqlTranslator, ServerCreateTable)
{
    const QString sql = QStringLiteral(
        " CREATE TABLE [dbo].[chuku_xiangmu](\t\t\t\t[id] [int] IDENTITY(1,1) NOT NULL,\t\t\t\t[name] "
        "[nvarchar](50) NOT NULL,\t\t\t\t[beizhu] [nvarchar](50) NULL,\t\t\t\tCONSTRAINT "
        "[PK_chuku_xiangmu] PRIMARY KEY CLUSTERED \t\t\t\t(\t\t\t\t[id] ASC\t\t\t\t)WITH (PAD_INDEX  = "
        "OFF, STATISTICS_NORECOMPUTE  = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS  = ON, "
        "ALLOW_PAGE_LOCKS  = ON) ON [PRIMARY]\t\t\t) ON [PRIMARY]  ");
    // IDENTITY(1,1) on the id column becomes INTEGER PRIMARY KEY AUTOINCREMENT, so the separate
    // CONSTRAINT ... PRIMARY KEY clause drops out with the server's storage options; nvarchar
    // stays.
    EXPECT_EQ(one(sql), QStringLiteral("CREATE TABLE [chuku_xiangmu]( [id] INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT NOT NULL, [name] nvarchar(50) NOT NULL, "
                                       "[beizhu] nvarchar(50) NULL )"));
}

TEST(SqlTranslator, RowKeyOnlyForSingleTableSelects)
{
    QString table;
    EXPECT_EQ(ado::sqlite::with_row_key(QStringLiteral("SELECT * FROM shipin_info  WHERE shipin_id=?"), table),
              QStringLiteral("SELECT rowid AS __rowid__, * FROM shipin_info  WHERE shipin_id=?"));
    EXPECT_EQ(table, QStringLiteral("shipin_info"));
    // An aggregate, two tables, a join, an insert and a union each come back unchanged with table
    // emptied, even though the call before set it.
    for (const char16_t* s : {u"SELECT max(pici) as num FROM shipin_caigou", u"SELECT * FROM a, b",
                              u"SELECT * FROM a JOIN b ON a.x=b.x", u"INSERT INTO a VALUES(1)",
                              u"SELECT * FROM a WHERE x=1 UNION SELECT * FROM b"}) {
        EXPECT_EQ(ado::sqlite::with_row_key(QString::fromUtf16(s), table), QString::fromUtf16(s));
        EXPECT_TRUE(table.isEmpty());
    }
}
