/*
 * These tests rebuild older databases by taking the current schema apart: they drop the added
 * columns, tables and report indexes and give two user_info columns their old names. They then run
 * doc.upgrade_schema and check the result against the probes, the column list and the indexes.
 * SchemaUpgrade runs on the file dialects. SchemaUpgradeOnServer repeats the upgrade on PostgreSQL
 * and compares a text dump of its catalogue before and after. Every message the upgrade shows is
 * caught in shown, so an empty list means a silent, successful upgrade. Other tests check that
 * date texts in other forms are rewritten, and that a failing statement or column is reported and
 * stops or skips as expected.
 */
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"
#include "platform/ui/message_sink.h"

#include "data/doc/operation.h"
#include "data/doc/result_text.h"
#include "support/doc_fixture.h"
#include "upgrade_probes.h"

#include <QStringList>

#include <sqlite3.h>

#include <memory>

namespace {

// What the upgrade adds, as (table, column); an empty column is a whole table.
const std::pair<const char16_t*, const char16_t*> added[] = {
    {u"shipin_info", u"baozhi_days"},   {u"meiri_taizhang", u"beizhu"},
    {u"shipin_chuku", u"ck_danhao"},    {u"shipin_chuku", u"ck_xiangmu"},
    {u"shipin_chuku", u"chuku_xiangmu_id"}, {u"shipin_caigou", u"guige"},
    {u"shipin_info", u"guige"},         {u"shipin_chuku", u"guige"},
    {u"shipin_ruku", u"guige"},         {u"shipin_chuku", u"ghs_id"},
    {u"shipin_ruku", u"ghs_id"},        {u"shipin_caigou", u"ghs_id"},
    {u"shipin_info", u"ghs_id"},        {u"shipin_caigou", u"shengchan_riqi"},
    {u"shipin_caigou", u"shengchan_pihao"}, {u"shipin_ruku", u"shengchan_riqi"},
    {u"shipin_ruku", u"shengchan_pihao"}, {u"shipin_chuku", u"shengchan_riqi"},
    {u"shipin_chuku", u"shengchan_pihao"}, {u"shipin_ruku", u"chuku_price"},
    {u"shipin_chuku", u"chuku_price"},
};
// Tables the upgrade creates; both ways of making an old schema drop them whole.
const char16_t* const added_tables[] = {u"chuku_xiangmu", u"guige_info", u"gonghuoshang_info"};

// Every date column, by table.
const struct {
    const char16_t* table;
    // One ", "-separated list. It is pasted as-is into INSERT column lists and split on ", " where
    // each column is needed alone.
    const char16_t* columns;
} date_columns[] = {
    {u"shipin_caigou", u"shengchan_riqi, caigou_riqi, baozhi_riqi"},
    {u"shipin_ruku", u"shengchan_riqi, caigou_riqi, baozhi_riqi, ruku_riqi"},
    {u"shipin_chuku", u"shengchan_riqi, caigou_riqi, baozhi_riqi, ruku_riqi, chuku_riqi"},
    {u"meiri_taizhang", u"riqi"},
    {u"caozuo_jilu", u"riqi"},
};

// Date texts as another tool may have stored them, and what the upgrade leaves: the database's
// own form, or, where the reader refuses the text, the text itself.
const struct {
    const char16_t* stored;
    // Fractions of a second are cut, not rounded, so 23:59:59.900 stays on the same day.
    const char16_t* after;
} stored_dates[] = {
    {u"2015-12-05", u"2015-12-05 00:00:00"},
    {u"2015-12-5 10:00:00", u"2015-12-05 10:00:00"},
    {u"2015/12/05 10:00:00", u"2015-12-05 10:00:00"},
    {u"2015-12-05T10:00:00", u"2015-12-05 10:00:00"},
    {u" 2015.12.05 10:00", u"2015-12-05 10:00:00"},
    {u"2015-12-05 23:59:59.900", u"2015-12-05 23:59:59"},
    {u"2015-12-05 10:00:00", u"2015-12-05 10:00:00"},
    {u"5 Dec 2015", u"5 Dec 2015"},
    {u"12/05/2015", u"12/05/2015"},
};


class SchemaUpgrade : public doc_fixture {
protected:
    // Installs a sink that records each message as "caption|text" and answers OK, so the upgrade
    // never waits on a dialog.
    void SetUp() override
    {
        doc_fixture::SetUp();
        // A dialect the base fixture skipped gets no sink.
        if (IsSkipped()) return;
        ui::set_message_sink([this](const ui::message& m) {
            shown << m.caption + u'|' + m.text;
            return ui::answer_ok;
        });
    }
    // The sink captures this fixture, so it is reset before the fixture is destroyed.
    void TearDown() override { ui::set_message_sink({}); }

    // A SELECT with WHERE 1=0 returns no rows but still fails to compile when the column is
    // missing. Only database_error is read as "absent"; any other exception passes through.
    bool has_column(const QString& table, const QString& column)
    {
        try {
            conn.execute(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0").arg(column, table));
            return true;
        } catch (const ado::database_error&) {
            return false;
        }
    }

    void drop_column(const QString& table, const QString& column)
    {
        // An index on the column would keep it from going.
        ado::recordset idx = conn.execute(
            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=?"),
            {table});
        QStringList drop;
        // Matches by substring of the index's SQL, so every index whose definition mentions the
        // name is dropped.
        for (; !idx.eof(); idx.move_next())
            if (idx.collect(u"sql").text_payload().contains(column))
                drop << idx.collect(u"name").text_payload();
        // Names are collected first, and the drops run only after this recordset is closed, so the
        // catalogue is not changed while it is being read.
        idx.close();
        for (const QString& name : drop)
            conn.execute(QStringLiteral("DROP INDEX ") + name);
        conn.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
    }

    bool has_index(const QString& name)
    {
        // On the server the catalogue is pg_indexes; on files it is sqlite_master. Both sides are
        // lowercased, so a difference in case alone still matches.
        if (on_server())
            return count(QStringLiteral("SELECT indexname FROM pg_indexes WHERE lower(indexname)=lower(?)"),
                         {name}) == 1;
        return count(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND "
                                    "lower(name)=lower(?)"),
                     {name}) == 1;
    }

    QStringList index_names()
    {
        // Indexes with NULL sql are the ones SQLite makes by itself for keys and unique
        // constraints, so only declared indexes are listed.
        ado::recordset rs = conn.execute(QStringLiteral(
            "SELECT lower(name) AS n FROM sqlite_master WHERE type='index' AND sql IS NOT NULL "
            "ORDER BY 1"));
        QStringList names;
        for (; !rs.eof(); rs.move_next())
            names << rs.collect(u"n").text_payload();
        return names;
    }

    // every=2 drops indexes 0, 2, 4 and so on and leaves 1, 3 and so on, the pattern of an upgrade
    // that stopped between its indexes.
    void drop_report_indexes(int every = 1)
    {
        for (std::size_t i = 0; i < std::size(report_indexes); i += std::size_t(every))
            conn.execute(QStringLiteral("DROP INDEX ") + QString::fromUtf16(report_indexes[i].second));
    }

    // The database as the oldest version left it.
    void make_old_schema()
    {
        drop_report_indexes();
        for (const auto& [table, column] : added)
            drop_column(QString::fromUtf16(table), QString::fromUtf16(column));
        for (const char16_t* t : added_tables)
            conn.execute(QStringLiteral("DROP TABLE ") + QString::fromUtf16(t));
        // The two renames put back the old column names that the upgrade must rename forward.
        conn.execute(QStringLiteral("ALTER TABLE user_info RENAME COLUMN leibie TO type"));
        conn.execute(QStringLiteral("ALTER TABLE user_info RENAME COLUMN mima TO password"));
    }

    void expect_current()
    {
        for (const char16_t* p : upgrade_probes)
            EXPECT_NO_THROW(conn.execute(QString::fromUtf16(p))) << QString::fromUtf16(p).toStdString();
        for (const auto& [table, column] : added)
            EXPECT_TRUE(has_column(QString::fromUtf16(table), QString::fromUtf16(column)));
        for (const auto& [table, name] : report_indexes)
            EXPECT_TRUE(has_index(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    }

    // Every object's SQL in name order, so any added, removed or changed table, index or trigger
    // alters the text.
    QString schema_text()
    {
        ado::recordset rs = conn.execute(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
        QString all;
        for (; !rs.eof(); rs.move_next())
            all += rs.collect(u"sql").text_payload() + u'\n';
        return all;
    }

    QStringList shown;
};

} // namespace

// Old files are made by taking the current file's schema apart: the file dialects only
// (SchemaUpgradeOnServer below does the same on PostgreSQL).
STOREROOM_FILE_DIALECTS(SchemaUpgrade);

// The upgrade's SQL Server texts run on PostgreSQL through the translation: its probes, the
// added columns and tables, the renamed columns and the guarded indexes.
class SchemaUpgradeOnServer : public SchemaUpgrade {
protected:
    // Every column and index of the book, in one text.
    QString catalog()
    {
        // Columns with their data types, then index definitions, both sorted, so equal text means
        // an equal schema.
        QString all;
        for (ado::recordset rs = conn.execute(QStringLiteral(
                 "SELECT table_name || '.' || column_name || ' ' || data_type AS c FROM "
                 "information_schema.columns WHERE table_schema = current_schema() ORDER BY 1"));
             !rs.eof(); rs.move_next())
            all += rs.collect(u"c").text_payload() + u'\n';
        for (ado::recordset rs = conn.execute(QStringLiteral(
                 "SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() ORDER BY 1"));
             !rs.eof(); rs.move_next())
            all += rs.collect(u"indexdef").text_payload() + u'\n';
        return all;
    }
};
// Runs only against PostgreSQL. The file dialects take the SchemaUpgrade tests below.
INSTANTIATE_TEST_SUITE_P(Server, SchemaUpgradeOnServer, ::testing::Values(doc_fixture::postgresql),
                         dialect_name);

TEST_P(SchemaUpgradeOnServer, LeavesACurrentBookAsItIs)
{
    const QString before = catalog();
    doc.upgrade_schema();
    EXPECT_EQ(catalog(), before);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
}

TEST_P(SchemaUpgradeOnServer, BringsAnOldBookUpToDateKeepingItsRows)
{
    const QString current = catalog();
    // The same teardown as make_old_schema, written directly, because drop_column reads
    // sqlite_master and the server has none.
    for (const auto& [table, name] : report_indexes)
        conn.execute(QStringLiteral("DROP INDEX ") + QString::fromUtf16(name));
    for (const auto& [table, column] : added)
        conn.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                         .arg(QString::fromUtf16(table), QString::fromUtf16(column)));
    for (const char16_t* table : added_tables)
        conn.execute(QStringLiteral("DROP TABLE ") + QString::fromUtf16(table));
    conn.execute(QStringLiteral("ALTER TABLE user_info RENAME COLUMN leibie TO type"));
    conn.execute(QStringLiteral("ALTER TABLE user_info RENAME COLUMN mima TO password"));
    // A row stored under the old column names; after the renames it must read back under leibie
    // and mima.
    conn.execute(QStringLiteral("INSERT INTO user_info (name, type, password) VALUES(?,?,?)"),
                 {QStringLiteral("老王"), QStringLiteral("管理员"), QStringLiteral("digest")});

    doc.upgrade_schema();

    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    expect_current();
    ado::recordset user = conn.execute(QStringLiteral("SELECT * FROM user_info WHERE name=?"),
                                       {QStringLiteral("老王")});
    ASSERT_FALSE(user.eof());
    EXPECT_EQ(user.collect(u"leibie").text_payload(), QStringLiteral("管理员"));
    EXPECT_EQ(user.collect(u"mima").text_payload(), QStringLiteral("digest"));
    // The tables it creates take the operations' identity inserts.
    for (const char16_t* t : added_tables) {
        std::int64_t id = 0;
        ado::recordset row;
        operation op(conn, 1);
        // A SQL Server-form identity insert through operation, as the application runs it. Each
        // table is new and empty, so the first id must be 1.
        EXPECT_EQ(op.insert_identity(QStringLiteral("SET NOCOUNT ON ;INSERT INTO  %1 (name)  VALUES(?);  "
                                                    "SELECT @@IDENTITY AS 'id' ")
                                         .arg(QString::fromUtf16(t)),
                                     QString(), {QStringLiteral("x")},
                                     QStringLiteral("SELECT * FROM %1 WHERE id=?").arg(QString::fromUtf16(t)),
                                     id, row),
                  result_ok);
        EXPECT_EQ(id, 1);
    }
    // A second start finds nothing to do.
    const QString upgraded = catalog();
    doc.upgrade_schema();
    EXPECT_EQ(catalog(), upgraded);
    // Guards the comparisons above: empty catalogue text would compare equal to itself.
    EXPECT_FALSE(current.isEmpty());
}

TEST_P(SchemaUpgrade, BringsAnOldDatabaseUpToDateKeepingItsRows)
{
    make_old_schema();
    conn.execute(QStringLiteral("INSERT INTO user_info (name, type, password) VALUES(?,?,?)"),
                 {QStringLiteral("老王"), QStringLiteral("管理员"), QStringLiteral("digest")});
    // These probes must fail on the old schema; otherwise it would not be old for them.
    for (const char16_t* p : {upgrade_probes[0], upgrade_probes[5], upgrade_probes[6]})
        EXPECT_THROW(conn.execute(QString::fromUtf16(p)), ado::database_error);

    doc.upgrade_schema();

    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    expect_current();
    ado::recordset user = conn.execute(QStringLiteral("SELECT * FROM user_info WHERE name=?"),
                                       {QStringLiteral("老王")});
    ASSERT_FALSE(user.eof());
    EXPECT_EQ(user.collect(u"leibie").text_payload(), QStringLiteral("管理员"));
    EXPECT_EQ(user.collect(u"mima").text_payload(), QStringLiteral("digest"));
    // The tables it creates work for the operations: an identity insert into each.
    for (const char16_t* t : {u"chuku_xiangmu", u"guige_info"})
        conn.execute(QStringLiteral("INSERT INTO %1 (name, beizhu) VALUES(?, '')").arg(QString::fromUtf16(t)),
                     {QStringLiteral("x")});
    // guige_info took the last insert, and as a new table its first identity is 1.
    EXPECT_EQ(conn.execute(QStringLiteral(" SELECT @@IDENTITY AS id ")).collect(u"id").int_payload(), 1);
}

TEST_P(SchemaUpgrade, LeavesACurrentDatabaseAsItIs)
{
    const QString before = schema_text();
    doc.upgrade_schema();
    EXPECT_EQ(schema_text(), before);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_P(SchemaUpgrade, CompletesAGroupThatStoppedHalfWay)
{
    // Suppliers: the id went into two of the four tables before the upgrade stopped.
    drop_column(QStringLiteral("shipin_caigou"), QStringLiteral("ghs_id"));
    drop_column(QStringLiteral("shipin_info"), QStringLiteral("ghs_id"));
    conn.execute(QStringLiteral("DROP TABLE gonghuoshang_info"));

    doc.upgrade_schema();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    expect_current();
}

TEST_P(SchemaUpgrade, CompletesAGroupThatStoppedAfterTheColumnItsProbeNames)
{
    // Each group has what its probe asks for but lacks a later statement's column or table.
    drop_column(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_xiangmu_id"));
    conn.execute(QStringLiteral("DROP TABLE chuku_xiangmu"));
    drop_column(QStringLiteral("shipin_ruku"), QStringLiteral("guige"));
    conn.execute(QStringLiteral("DROP TABLE guige_info"));
    conn.execute(QStringLiteral("ALTER TABLE user_info RENAME COLUMN mima TO password"));
    drop_column(QStringLiteral("shipin_info"), QStringLiteral("ghs_id"));
    drop_column(QStringLiteral("shipin_chuku"), QStringLiteral("shengchan_pihao"));
    drop_column(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_price"));
    // Every probe already passes, so only the later statements of each group can show the upgrade
    // what is still missing.
    for (const char16_t* p : upgrade_probes)
        ASSERT_NO_THROW(conn.execute(QString::fromUtf16(p)));

    doc.upgrade_schema();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    expect_current();
    // The rename is still done even though the group's probe passed.
    EXPECT_TRUE(has_column(QStringLiteral("user_info"), QStringLiteral("mima")));
    for (const char16_t* t : added_tables)
        EXPECT_NO_THROW(conn.execute(QStringLiteral("SELECT * FROM ") + QString::fromUtf16(t)));
}

TEST_P(SchemaUpgrade, CompletesTheIndexesOfAnUpgradeThatStoppedBetweenThem)
{
    const QStringList before = index_names();
    drop_report_indexes(2);
    // Confirms the alternating pattern: the first index gone, the second still there.
    ASSERT_FALSE(has_index(QString::fromUtf16(report_indexes[0].second)));
    ASSERT_TRUE(has_index(QString::fromUtf16(report_indexes[1].second)));

    doc.upgrade_schema();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    expect_current();
    // Each index once, the ones that were there not made again under another name.
    EXPECT_EQ(index_names(), before);
}

TEST_P(SchemaUpgrade, AFailingStatementEndsTheUpgrade)
{
    // A view cannot take a new column: the silent first group fails and nothing after it runs.
    drop_column(QStringLiteral("meiri_taizhang"), QStringLiteral("beizhu"));
    // A view now carries the table's name, so adding a column to shipin_info fails inside the
    // first group.
    conn.execute(QStringLiteral("ALTER TABLE shipin_info RENAME TO shipin_info_old"));
    conn.execute(QStringLiteral("CREATE VIEW shipin_info AS SELECT shipin_id, name FROM shipin_info_old"));
    doc.upgrade_schema();
    EXPECT_TRUE(shown.isEmpty());
    // The meiri_taizhang column belongs to the stopped group or a later one, so it stays missing.
    EXPECT_FALSE(has_column(QStringLiteral("meiri_taizhang"), QStringLiteral("beizhu")));

    // A failure in a group that reports shows the error text under "错误" and stops there too.
    conn.execute(QStringLiteral("DROP VIEW shipin_info"));
    conn.execute(QStringLiteral("ALTER TABLE shipin_info_old RENAME TO shipin_info"));
    drop_column(QStringLiteral("shipin_chuku"), QStringLiteral("ck_danhao"));
    conn.execute(QStringLiteral("ALTER TABLE shipin_chuku RENAME TO shipin_chuku_old"));
    // The same trick on shipin_chuku makes a reporting group fail.
    conn.execute(QStringLiteral("CREATE VIEW shipin_chuku AS SELECT chuku_id FROM shipin_chuku_old"));
    drop_column(QStringLiteral("shipin_ruku"), QStringLiteral("chuku_price"));
    doc.upgrade_schema();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("错误|ADO访问出错:"))) << shown[0].toStdString();
    // shipin_info is a table again, so the first group now completes.
    EXPECT_TRUE(has_column(QStringLiteral("meiri_taizhang"), QStringLiteral("beizhu")));
    // The group after the failure did not run.
    EXPECT_FALSE(has_column(QStringLiteral("shipin_ruku"), QStringLiteral("chuku_price")));
}

TEST_P(SchemaUpgrade, RewritesDateTextsTheReaderAcceptsSoDayFiltersFindThem)
{
    if (dialect())
        GTEST_SKIP() << "SQL Server's datetime columns hold no texts to rewrite";
    // Rows whose stored text the date reader accepts; only these must turn up in the day filters
    // below.
    QStringList accepted; // the rows' names, m<row>
    for (std::size_t i = 0; i < std::size(stored_dates); ++i)
        if (ado::ole_date::parse(QString::fromUtf16(stored_dates[i].stored)).is_valid())
            accepted << QStringLiteral("m%1").arg(i);
    // One row a stored text in every table with dates, the text in each of its date columns.
    for (const auto& [table, columns] : date_columns) {
        const QStringList names = QString::fromUtf16(columns).split(QStringLiteral(", "));
        // Only the shipin_ tables get a name column, and it identifies each row as m<i>.
        const bool named = QString::fromUtf16(table).startsWith(u"shipin_");
        for (std::size_t i = 0; i < std::size(stored_dates); ++i) {
            const ado::variant text(QString::fromUtf16(stored_dates[i].stored));
            // The same text goes into every date column of the row, so each column is checked on
            // the same input.
            std::vector<ado::variant> values(std::size_t(names.size()), text);
            QStringList marks(names.size(), QStringLiteral("?"));
            if (named) {
                values.push_back(QStringLiteral("m%1").arg(i));
                marks << QStringLiteral("?");
            }
            conn.execute(QStringLiteral("INSERT INTO %1 (%2%3) VALUES(%4)")
                             .arg(QString::fromUtf16(table), QString::fromUtf16(columns),
                                  named ? QStringLiteral(", name") : QString(), marks.join(u',')),
                         values);
        }
    }

    doc.upgrade_schema();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();

    for (const auto& [table, columns] : date_columns)
        for (const QString& column : QString::fromUtf16(columns).split(QStringLiteral(", "))) {
            SCOPED_TRACE(QString::fromUtf16(table).toStdString() + '.' + column.toStdString());
            // The stored text, not the date the provider would read from it.
            ado::recordset rs =
                conn.execute(QStringLiteral("SELECT %1 || '' AS t FROM %2 ORDER BY rowid")
                                 .arg(column, QString::fromUtf16(table)));
            // rowid order is insertion order, which is the order of stored_dates.
            for (const auto& d : stored_dates) {
                ASSERT_FALSE(rs.eof());
                EXPECT_EQ(rs.collect(u"t").text_payload(), QString::fromUtf16(d.after));
                rs.move_next();
            }
        }

    // Ranges of that one day, starting on it, ending on it.
    using ado::ole_date;
    const struct {
        ole_date from, to;
    } ranges[] = {
        {ole_date(2015, 12, 5), ole_date(2015, 12, 5)},
        {ole_date(2015, 12, 5), ole_date(2015, 12, 31)},
        {ole_date(2015, 11, 1), ole_date(2015, 12, 5)},
    };
    // Every range contains 2015-12-05, so each accepted row must be found and each refused text
    // must not.
    for (const auto& [from, to] : ranges) {
        SCOPED_TRACE(from.iso_text().toStdString() + " .. " + to.iso_text().toStdString());
        jgshipin_caigou_query purchases;
        purchases.caigou_riqi = conditions::days(QStringLiteral("caigou_riqi"), from, to);
        shipin_caigou_list purchase_list;
        ASSERT_EQ(doc.load_shipin_caigou(purchases, purchase_list), result_ok);
        jgshipin_ruku_query lots;
        lots.ruku_riqi = conditions::days(QStringLiteral("ruku_riqi"), from, to);
        shipin_ruku_list lot_list;
        ASSERT_EQ(doc.load_shipin_ruku(lots, lot_list), result_ok);
        jgshipin_chuku_query stock_outs;
        stock_outs.chuku_riqi = conditions::days(QStringLiteral("chuku_riqi"), from, to);
        shipin_chuku_list stock_out_list;
        ASSERT_EQ(doc.load_shipin_chuku(stock_outs, stock_out_list), result_ok);

        QStringList found[3];
        for (const jgshipin_caigou& r : purchase_list.by_id())
            found[0] << r.name;
        for (const jgshipin_ruku& r : lot_list.by_id())
            found[1] << r.name;
        for (const jgshipin_chuku& r : stock_out_list.by_id())
            found[2] << r.name;
        for (QStringList& names : found) {
            // accepted is built in ascending m<i> order with single digits, so sorting the found
            // names makes the lists comparable.
            names.sort();
            EXPECT_EQ(names, accepted);
        }
    }
}

TEST_P(SchemaUpgrade, AColumnThatCannotBeRewrittenIsToldOnceAndTheOthersGoOn)
{
    // caigou_riqi is a bare date and baozhi_riqi is in another form, so both columns of the row
    // have something to rewrite.
    conn.execute(QStringLiteral("INSERT INTO shipin_caigou (name, caigou_riqi, baozhi_riqi) "
                                "VALUES('m', '2015-12-05', '2015/12/05 10:00')"));
    conn.execute(QStringLiteral("INSERT INTO shipin_chuku (name, chuku_riqi) VALUES('m', '2015-12-5')"));
    conn.execute(QStringLiteral("INSERT INTO meiri_taizhang (xiangmu, riqi) VALUES('m', '2015-12-05T08:00:00')"));
    {
        // Through SQLite itself: the provider takes a ';' for the end of a statement.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db_path.toUtf8().constData(), &raw), SQLITE_OK);
        // The handle closes at the end of this block, before the upgrade opens the file.
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
        // The trigger aborts any update of caigou_riqi, so rewriting that one column must fail
        // while the others go on.
        ASSERT_EQ(sqlite3_exec(other.get(),
                               "CREATE TRIGGER keep_purchase_day BEFORE UPDATE OF caigou_riqi ON "
                               "shipin_caigou BEGIN SELECT RAISE(ABORT, 'purchase days are kept'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // Reads each column with "|| ''" so the raw stored text comes back.
    const auto stored = [&] {
        QStringList out;
        for (const char* sql : {"SELECT caigou_riqi || '' FROM shipin_caigou",
                                "SELECT baozhi_riqi || '' FROM shipin_caigou",
                                "SELECT chuku_riqi || '' FROM shipin_chuku",
                                "SELECT riqi || '' FROM meiri_taizhang"})
            out << conn.execute(QString::fromLatin1(sql)).collect_at(0).text_payload();
        return out;
    };

    doc.upgrade_schema();
    if (dialect()) {
        // Nothing to rewrite on SQL Server, and nothing to ask of a file catalogue there.
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
        EXPECT_EQ(stored(), QStringList({"2015-12-05", "2015/12/05 10:00", "2015-12-5",
                                         "2015-12-05T08:00:00"}));
        return;
    }
    // caigou_riqi keeps its text because the trigger blocked it. The others were rewritten: for
    // example, "2015-12-5" became "2015-12-05 00:00:00".
    EXPECT_EQ(stored(), QStringList({"2015-12-05", "2015-12-05 10:00:00", "2015-12-05 00:00:00",
                                     "2015-12-05 08:00:00"}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(
        "错误|以下日期列中其他格式的日期没有改写成标准格式，按日期查询时会查不到这些记录：\n"
        "shipin_caigou.caigou_riqi：purchase days are kept")))
        << shown[0].toStdString();
    // One line break: the heading and a single column line, so only the blocked column is listed.
    EXPECT_EQ(shown[0].count(u'\n'), 1) << shown[0].toStdString();
    // The failed column leaves no transaction open on the connection.
    EXPECT_FALSE(conn.in_transaction());
}
