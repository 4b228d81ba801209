/*
 * Checks that translate splits each batch the data layer sends into PostgreSQL statements, each
 * with its text and its count of '?' markers. folded runs translate and folds the blanks of each
 * text, and statements builds the expected vector from UTF-16 rows. Each case is therefore one
 * equality of two vectors, shown through PrintTo when it fails.
 */
#include "platform/ado/postgresql/sql_translator.h"

#include <gtest/gtest.h>

namespace ado::postgresql {
// How a failed comparison shows a statement.
void PrintTo(const statement& s, std::ostream* os)
{
    *os << '{' << s.text.toStdString() << ", " << s.markers << '}';
}
} // namespace ado::postgresql

using ado::postgresql::statement;
using ado::postgresql::translate;

namespace {

// Used only for the message streamed after a failed EXPECT_EQ, so the failing row names its input.
std::string text(const QString& s)
{
    return s.toStdString();
}

// The statements with their blanks folded, for comparing.
std::vector<statement> folded(const QString& sql)
{
    std::vector<statement> out = translate(sql);
    // simplified trims the ends and folds each run of blanks, tabs included, to one space, so
    // "INSERT INTO  t" gives "INSERT INTO t"; it does this inside literals too.
    for (statement& s : out)
        s.text = s.text.simplified();
    return out;
}

// One expected statement: UTF-16 text, so the Chinese literals need no encoding step, and its
// marker count.
struct expected {
    const char16_t* text;
    int markers;
};

// An empty list gives an empty vector, which is how a batch that yields no statement, such as "SET
// NOCOUNT ON" alone, is written.
std::vector<statement> statements(const std::vector<expected>& rows)
{
    std::vector<statement> out;
    for (const expected& e : rows)
        out.push_back({QString::fromUtf16(e.text), e.markers});
    return out;
}

} // namespace

TEST(PostgresqlTranslator, EveryTextTheDataLayerSends)
{
    struct row {
        const char16_t* in;
        std::vector<expected> out;
    };
    // Along the rows, SET NOCOUNT ON drops out and @@IDENTITY becomes lastval(). LIKE becomes
    // ILIKE with COLLATE "default" before any ESCAPE, and DateDiff's interval is quoted. dbo. and
    // brackets go, nvarchar and datetime become varchar and timestamp, and sp_rename becomes
    // RENAME COLUMN. TOP n becomes a trailing LIMIT n, and ISNULL becomes COALESCE.
    const row rows[] = {
        // The identity batch: the insert, then the identity the session drew last.
        {u"SET NOCOUNT ON ;INSERT INTO  shipin_ruku (caigou_id,name)  VALUES(?,?);  SELECT @@IDENTITY AS 'id' ",
         {{u"INSERT INTO shipin_ruku (caigou_id,name) VALUES(?,?)", 2},
          {u"SELECT lastval() AS \"id\"", 0}}},
        {u"SET NOCOUNT ON ;INSERT INTO  caozuo_jilu (caozuo_user,riqi)  VALUES(?,getdate());  SELECT @@IDENTITY AS 'id' ",
         {{u"INSERT INTO caozuo_jilu (caozuo_user,riqi) VALUES(?,getdate())", 1},
          {u"SELECT lastval() AS \"id\"", 0}}},
        {u" SELECT @@IDENTITY AS id ", {{u"SELECT lastval() AS id", 0}}},
        {u"SET NOCOUNT ON", {}},
        {u" ( DateDiff(dd,?,caigou_riqi) >=0 ) AND name LIKE  ? ESCAPE '\\' ",
         {{u"( datediff('dd',?,caigou_riqi) >=0 ) AND name ILIKE ? COLLATE \"default\" ESCAPE '\\'", 2}}},
        {u"SELECT * FROM t WHERE a LIKE 'x%' OR b NOT LIKE ?",
         {{u"SELECT * FROM t WHERE a ILIKE 'x%' COLLATE \"default\" OR b NOT ILIKE ? COLLATE \"default\"", 1}}},
        {u" ALTER TABLE dbo.shipin_info ADD  baozhi_days INT DEFAULT 1  ",
         {{u"ALTER TABLE shipin_info ADD baozhi_days INT DEFAULT 1", 0}}},
        {u" ALTER TABLE dbo.shipin_chuku ADD  ck_xiangmu nvarchar(50)  ",
         {{u"ALTER TABLE shipin_chuku ADD ck_xiangmu varchar(50)", 0}}},
        {u" ALTER TABLE dbo.shipin_caigou ADD  shengchan_riqi datetime ",
         {{u"ALTER TABLE shipin_caigou ADD shengchan_riqi timestamp", 0}}},
        {u" ALTER TABLE dbo.shipin_ruku ADD  chuku_price [decimal](38, 18)  DEFAULT 0 ",
         {{u"ALTER TABLE shipin_ruku ADD chuku_price decimal(38, 18) DEFAULT 0", 0}}},
        {u"exec sp_rename 'user_info.password', 'mima', 'COLUMN'",
         {{u"ALTER TABLE user_info RENAME COLUMN password TO mima", 0}}},
        {u"exec sp_rename 'dbo.user_info.type', 'lei bie', 'COLUMN'",
         {{u"ALTER TABLE user_info RENAME COLUMN type TO \"lei bie\"", 0}}},
        {u"IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_t_a' AND object_id = "
         u"OBJECT_ID('dbo.t')) CREATE INDEX [IX_t_a] ON [dbo].[t] ([a], [b])",
         {{u"CREATE INDEX IF NOT EXISTS IX_t_a ON t (a, b)", 0}}},
        {u"SELECT TOP 1 name FROM t WHERE id>? ORDER BY id", {{u"SELECT name FROM t WHERE id>? ORDER BY id LIMIT 1", 1}}},
        {u"SELECT TOP (5) * FROM t", {{u"SELECT * FROM t LIMIT 5", 0}}},
        {u"SELECT ISNULL(num, 0) AS n FROM [shipin ruku] WHERE name=N'米'",
         {{u"SELECT COALESCE(num, 0) AS n FROM \"shipin ruku\" WHERE name='米'", 0}}},
        // A plain statement goes as it came.
        {u"UPDATE shipin_ruku SET kucun_num=? WHERE ruku_id=?", {{u"UPDATE shipin_ruku SET kucun_num=? WHERE ruku_id=?", 2}}},
    };
    for (const row& r : rows)
        EXPECT_EQ(folded(QString::fromUtf16(r.in)), statements(r.out)) << text(QString::fromUtf16(r.in));
}

TEST(PostgresqlTranslator, LiteralsAreNeverTouched)
{
    // The literal holds words the rows rewrite, plus a ';' and a '?'; only the '?' after it is a
    // marker, so one statement with 1 marker comes back unchanged.
    const QString sql = QStringLiteral(
        "SELECT * FROM t WHERE a='dbo.x; [b] N''c'' @@IDENTITY DateDiff(dd, ? TOP 1 nvarchar LIKE' AND b=?");
    EXPECT_EQ(folded(sql), (std::vector<statement>{{sql, 1}}));
    // A literal's ';' ends no statement; its '?' is no marker.
    EXPECT_EQ(folded(QStringLiteral("INSERT INTO t (a) VALUES('x;?'); SELECT @@IDENTITY AS 'i''d'")),
              (std::vector<statement>{{QStringLiteral("INSERT INTO t (a) VALUES('x;?')"), 0},
                                      {QStringLiteral("SELECT lastval() AS \"i'd\""), 0}}));
}

TEST(PostgresqlTranslator, ServerCreateTable)
{
    // Tab-filled, as a server scripts a table. The expected text keeps the columns and the key's
    // column list, and turns IDENTITY(1,1) into bigint GENERATED BY DEFAULT AS IDENTITY. It drops
    // CLUSTERED, ASC, the WITH options and both ON [PRIMARY].
    const QString sql = QStringLiteral(
        " CREATE TABLE [dbo].[chuku_xiangmu](\t\t\t\t[id] [int] IDENTITY(1,1) NOT NULL,\t\t\t\t[name] "
        "[nvarchar](50) NOT NULL,\t\t\t\t[beizhu] [nvarchar](50) NULL,\t\t\t\tCONSTRAINT "
        "[PK_chuku_xiangmu] PRIMARY KEY CLUSTERED \t\t\t\t(\t\t\t\t[id] ASC\t\t\t\t)WITH (PAD_INDEX  = "
        "OFF, STATISTICS_NORECOMPUTE  = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS  = ON, "
        "ALLOW_PAGE_LOCKS  = ON) ON [PRIMARY]\t\t\t) ON [PRIMARY]  ");
    EXPECT_EQ(folded(sql),
              (std::vector<statement>{
                  {QStringLiteral("CREATE TABLE chuku_xiangmu( id bigint GENERATED BY DEFAULT AS "
                                  "IDENTITY NOT NULL, name varchar(50) NOT NULL, beizhu varchar(50) "
                                  "NULL, CONSTRAINT PK_chuku_xiangmu PRIMARY KEY ( id ) )"),
                   0}}));
}
