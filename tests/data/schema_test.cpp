// The empty-database schema of the file database, and the benchmark book built on it.

#include "support/temp_dir.h"
#include "upgrade_probes.h"

#include "data/text_lengths.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#ifdef STOREROOM_HAVE_BENCH_DATA
#include "bench/data_generator.h"
#endif

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Reads the SQLite DDL from the source tree. A file that cannot be opened gives an empty string,
// which SetUp's assertion stops before a database is created from nothing.
QString schema_text()
{
    QFile file(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Every connection in this file goes through here, so the provider and the quoting of the path are
// the same for the fixture's file and for each extra file a test makes.
void open_file(ado::connection& conn, const QString& path)
{
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + ado::connection_string::quote_value(path));
}


// Each test gets a new file in its own temporary directory, built from the checked-in DDL, with
// conn already open on it.
class schema_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString ddl = schema_text();
        ASSERT_FALSE(ddl.isEmpty());
        path = dir.file(QStringLiteral("book_db.sqlite"));
        ado::sqlite::create_database(path, ddl);
        open_file(conn, path);
    }

    // Declared first, so it is destroyed last: conn goes before the directory that holds its file.
    temp_dir dir;
    QString path;
    ado::connection conn;
};

// The probes run against the schema exactly as the DDL creates it, with no upgrade step in
// between.
TEST_F(schema_test, every_upgrade_probe_passes_on_a_new_database)
{
    for (const char16_t* probe : upgrade_probes)
        EXPECT_NO_THROW(conn.execute(QString::fromUtf16(probe))) << QString::fromUtf16(probe).toStdString();
}

TEST_F(schema_test, the_probes_do_notice_a_missing_schema)
{
    // Guards the test above: on a database without these tables every probe fails.
    temp_dir other;
    const QString bare = other.file(QStringLiteral("bare.sqlite"));
    // One unrelated table makes the file a real database that opens, while none of the probed
    // tables exist.
    ado::sqlite::create_database(bare, QStringLiteral("CREATE TABLE unrelated (a INTEGER);"));
    ado::connection c;
    open_file(c, bare);
    // Only ado::database_error counts here; a probe that throws anything else fails the
    // expectation just as one that succeeds does.
    for (const char16_t* probe : upgrade_probes)
        EXPECT_THROW(c.execute(QString::fromUtf16(probe)), ado::database_error)
            << QString::fromUtf16(probe).toStdString();
}

TEST_F(schema_test, an_identity_is_never_handed_out_twice)
{
    // The table, its key column, and a column the insert can fill with the text "x"; every other
    // column must take its default.
    struct identity_table {
        const char* table;
        const char* id;
        const char* column;
    };
    const identity_table tables[] = {
        {"caozuo_jilu", "id", "caozuo_user"},     {"shipin_info", "shipin_id", "name"},
        {"gonghuoshang_info", "id", "name"},      {"chuku_xiangmu", "id", "name"},
        {"guige_info", "id", "name"},             {"shipin_caigou", "caigou_id", "name"},
        {"shipin_ruku", "ruku_id", "name"},       {"shipin_chuku", "chuku_id", "name"},
        {"meiri_taizhang", "id", "xiangmu"},
    };
    for (const identity_table& t : tables) {
        SCOPED_TRACE(t.table);
        const QString table = QString::fromLatin1(t.table);
        const QString id = QString::fromLatin1(t.id);
        auto insert = [&] {
            conn.execute(QStringLiteral("INSERT INTO   %1 (%2)  VALUES(?) ").arg(table, QString::fromLatin1(t.column)),
                         {QStringLiteral("x")});
            // The new row's key is read back through the SELECT @@IDENTITY form the provider
            // answers.
            return conn.execute(QStringLiteral(" SELECT @@IDENTITY AS id ")).collect(u"id").int_payload();
        };
        const auto first = insert();
        const auto second = insert();
        // On the new file the first two inserts give, for example, 1 and 2.
        EXPECT_GT(second, first);
        // Deletes the highest row. The next insert must then give 3 rather than 2, so the last key
        // handed out is not reused once its row is gone.
        conn.execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, id), {ado::variant(std::int64_t(second))});
        EXPECT_GT(insert(), second);
    }
}

TEST_F(schema_test, columns_come_back_with_the_types_the_records_need)
{
    // 0x80000001 has its top bit set, so it does not fit a positive 32-bit signed value. The
    // read-back below casts int_payload to uint32 and must find the same bits again.
    conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES (?, ?)"),
                 {QStringLiteral("admin"), ado::variant(std::uint32_t(0x80000001u))});
    // A leap day with non-zero seconds checks that the whole date and time survive. The values 2.5
    // and 3.25 are not whole numbers, so a column that rounded to an integer would show it.
    conn.execute(QStringLiteral("INSERT INTO shipin_chuku (name, chuku_riqi, chuku_num, chuku_price, "
                                "pici) VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("大米"), ado::ole_date(2024, 2, 29, 13, 5, 9), 2.5, 3.25, 7});

    ado::recordset type = conn.execute(QStringLiteral("SELECT * FROM user_type "));
    ASSERT_FALSE(type.eof());
    EXPECT_EQ(type.collect(u"quanxian").type(), ado::VT_I4);
    EXPECT_EQ(std::uint32_t(type.collect(u"quanxian").int_payload()), 0x80000001u);

    ado::recordset out = conn.execute(QStringLiteral("SELECT * FROM shipin_chuku "));
    ASSERT_FALSE(out.eof());
    EXPECT_EQ(out.collect(u"chuku_riqi").type(), ado::VT_DATE);
    EXPECT_EQ(out.collect(u"chuku_riqi").date_payload().iso_text(), QStringLiteral("2024-02-29 13:05:09"));
    EXPECT_EQ(out.collect(u"chuku_num").type(), ado::VT_R8);
    EXPECT_EQ(out.collect(u"chuku_price").real_payload(), 3.25);
    EXPECT_EQ(out.collect(u"pici").type(), ado::VT_I4);
    EXPECT_EQ(out.collect(u"name").type(), ado::VT_BSTR);
    // A new material's shelf life before anyone sets it.
    conn.execute(QStringLiteral("INSERT INTO shipin_info (name) VALUES (?)"), {QStringLiteral("盐")});
    // Only name is inserted, so the 1 comes from the column's default.
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT baozhi_days FROM shipin_info")).collect(u"baozhi_days").int_payload(), 1);
}

TEST_F(schema_test, names_compare_exactly)
{
    // Both rows need beizhu, and it is given as an empty literal.
    for (const char16_t* name : {u"Rice", u"大米"})
        conn.execute(QStringLiteral("INSERT INTO shipin_type (name, beizhu) VALUES (?, '')"),
                     {QString::fromUtf16(name)});
    struct lookup {
        const char16_t* name;
        bool found;
    };
    // Each miss differs from a stored name by letter case, a trailing space, or full-width
    // letters. Any folding or trimming in the comparison would turn one of them into a hit.
    const lookup lookups[] = {{u"Rice", true}, {u"rice", false}, {u"RICE", false},
                              {u"大米", true}, {u"大米 ", false}, {u"Ｒｉｃｅ", false}};
    for (const lookup& l : lookups) {
        ado::recordset rs = conn.execute(QStringLiteral(" SELECT * FROM shipin_type WHERE name=? "),
                                         {QString::fromUtf16(l.name)});
        // A name counts as found exactly when the recordset has a row.
        EXPECT_EQ(!rs.eof(), l.found) << QString::fromUtf16(l.name).toStdString();
    }
}

#ifdef STOREROOM_HAVE_BENCH_DATA

// Amounts can come back as integer or real variants. Anything that is not VT_R8 is widened from
// int_payload, so a whole amount stored as 3 compares as 3.0.
double real(const ado::recordset& rs, const char16_t* column)
{
    const ado::variant v = rs.collect(column);
    return v.type() == ado::VT_R8 ? v.real_payload() : double(v.int_payload());
}

// The book is generated once for the whole suite and shared read-only; each test opens its own
// connection to it in SetUp.
class generated_book_test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so the directory, and the file in it, outlive every test of the suite
        // until TearDownTestSuite deletes it.
        book = new temp_dir;
        // The counts create_book reports are what the tests below check the tables against.
        counts = bench::create_book(book->file(QStringLiteral("book.sqlite")), scale());
    }
    static void TearDownTestSuite()
    {
        delete book;
        book = nullptr;
    }
    static bench::generator_scale scale()
    {
        return bench::generator_scale::scaled(0.005); // 1,000 purchases over ten years
    }
    void SetUp() override { open_file(conn, book->file(QStringLiteral("book.sqlite"))); }

    static temp_dir* book;
    static bench::generator_counts counts;
    ado::connection conn;
};

temp_dir* generated_book_test::book = nullptr;
bench::generator_counts generated_book_test::counts;

TEST_F(generated_book_test, has_the_asked_size_and_every_purchase_is_in_stock_once)
{
    EXPECT_EQ(counts.purchases, 1000);
    EXPECT_EQ(counts.stock_ins, 1000);
    // Issues falling after the last day are not made, so a few may be missing.
    EXPECT_LE(counts.stock_outs, 2000);
    EXPECT_GE(counts.stock_outs, 1900);
    EXPECT_GT(counts.ledger_rows, 0);

    // In SQLite a comparison gives 0 or 1, so sum(c.zhuangtai = 1) counts the purchases in that
    // state. The correlated subquery is 1 only for a purchase with exactly one shipin_ruku row, so
    // "once" counts purchases stocked exactly once.
    ado::recordset rs = conn.execute(QStringLiteral(
        "SELECT count(*) AS n, sum(c.zhuangtai = 1) AS stocked, "
        "sum((SELECT count(*) FROM shipin_ruku r WHERE r.caigou_id = c.caigou_id) = 1) AS once "
        "FROM shipin_caigou c"));
    EXPECT_EQ(rs.collect(u"n").int_payload(), 1000);
    EXPECT_EQ(rs.collect(u"stocked").int_payload(), 1000);
    EXPECT_EQ(rs.collect(u"once").int_payload(), 1000);
}

TEST_F(generated_book_test, stock_adds_up_for_every_lot)
{
    // What a lot still holds plus everything issued from it is what was bought, and each
    // stock-out's snapshot is what the lot held right after it.
    struct lot_state {
        double num = 0, kucun = 0, issued = 0;
    };
    // Keyed by ruku_id; num is the amount bought, kucun the amount left, and issued the running
    // total of stock-outs.
    std::map<long long, lot_state> lots;
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_ruku ")); !rs.eof(); rs.move_next()) {
        lot_state& l = lots[rs.collect(u"ruku_id").int_payload()];
        l.num = real(rs, u"num");
        l.kucun = real(rs, u"kucun_num");
        EXPECT_GE(l.kucun, 0.0);
    }
    int checked = 0;
    // Stock-outs are taken in chuku_id order, so the running total matches each snapshot. A lot of
    // 10 issued 3 and then 4 must show kucun_num 7 and then 3, and its stock-in row must end at 3,
    // since 3 + 7 = 10.
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_chuku ORDER BY chuku_id"));
         !rs.eof(); rs.move_next()) {
        auto it = lots.find(rs.collect(u"ruku_id").int_payload());
        ASSERT_NE(it, lots.end());
        lot_state& l = it->second;
        const double amount = real(rs, u"chuku_num");
        EXPECT_GT(amount, 0.0);
        l.issued += amount;
        EXPECT_NEAR(real(rs, u"kucun_num"), l.num - l.issued, 1e-6);
        // A small negative tolerance lets rounding pass while a truly overdrawn lot fails.
        EXPECT_GE(real(rs, u"kucun_num"), -1e-9);
        EXPECT_EQ(rs.collect(u"caigou_id").int_payload(), it->first); // one stock-in per purchase
        ++checked;
    }
    // Every stock-out row was matched to a lot, and the row count equals what the generator
    // reported.
    EXPECT_EQ(checked, counts.stock_outs);
    for (const auto& [id, l] : lots)
        EXPECT_NEAR(l.kucun + l.issued, l.num, 1e-6) << "lot " << id;
}

TEST_F(generated_book_test, dates_follow_the_stock_chain)
{
    // Counts rows that break any link in the chain of dates. One bad row anywhere makes the count
    // non-zero.
    ado::recordset rs = conn.execute(QStringLiteral(
        "SELECT count(*) AS bad FROM shipin_chuku o JOIN shipin_ruku r ON r.ruku_id = o.ruku_id "
        "WHERE o.chuku_riqi < r.ruku_riqi OR r.ruku_riqi < r.caigou_riqi "
        "OR r.shengchan_riqi > r.caigou_riqi OR r.baozhi_riqi < r.shengchan_riqi"));
    EXPECT_EQ(rs.collect(u"bad").int_payload(), 0);
}

TEST_F(generated_book_test, batch_numbers_count_the_purchases_of_a_name_on_a_day)
{
    // Groups the purchases by name and calendar day. A valid group of n purchases has pici values
    // exactly 1..n, all distinct. For three purchases of one name on one day, lo=1, hi=3 and k=3;
    // a gap or a duplicate breaks hi <> n or k <> n.
    ado::recordset rs = conn.execute(QStringLiteral(
        "SELECT count(*) AS groups FROM (SELECT name, date(caigou_riqi) AS day, count(*) AS n, "
        "min(pici) AS lo, max(pici) AS hi, count(DISTINCT pici) AS k FROM shipin_caigou "
        "GROUP BY name, day) WHERE lo <> 1 OR hi <> n OR k <> n"));
    EXPECT_EQ(rs.collect(u"groups").int_payload(), 0);
}

TEST_F(generated_book_test, the_same_seed_gives_the_same_book)
{
    temp_dir other;
    const QString again = other.file(QStringLiteral("again.sqlite"));
    bench::create_book(again, scale());
    // One text for the whole stock-out table, in chuku_id order, so two books are equal only if
    // every listed column of every row is equal.
    const QString digest = QStringLiteral(
        "SELECT group_concat(chuku_id || name || chuku_num || kucun_num || chuku_riqi || "
        "gonghuoshang || ck_danhao, '|') AS d FROM (SELECT * FROM shipin_chuku ORDER BY chuku_id)");
    ado::connection c;
    open_file(c, again);
    EXPECT_EQ(c.execute(digest).collect(u"d").text_payload(), conn.execute(digest).collect(u"d").text_payload());

    // A plain copy of the same scale, so the seed argument 7 is the only thing that differs from
    // the suite's book.
    bench::generator_scale different = scale();
    temp_dir third;
    bench::create_book(third.file(QStringLiteral("seeded.sqlite")), different, 7);
    ado::connection s;
    open_file(s, third.file(QStringLiteral("seeded.sqlite")));
    EXPECT_NE(s.execute(digest).collect(u"d").text_payload(), conn.execute(digest).collect(u"d").text_payload());
}

#endif // STOREROOM_HAVE_BENCH_DATA

} // namespace

// Collects every nvarchar column of the server DDL as "table.column length". The table pattern
// sets the current table, and the column pattern records lines under it.
TEST(text_lengths, are_the_nvarchar_lengths_of_the_server_schema)
{
    QFile file(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/mssql.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString ddl = QString::fromUtf8(file.readAll());
    const QRegularExpression table(QStringLiteral(R"(CREATE TABLE \[dbo\]\.\[(\w+)\])"));
    // Anchored at the line start and bound to the [nvarchar](n) form, so columns of other types
    // never match.
    const QRegularExpression column(QStringLiteral(R"(^\s*\[(\w+)\]\s+\[nvarchar\]\((\d+)\))"));
    QStringList in_schema;
    QString current;
    for (const QString& line : ddl.split(u'\n')) {
        if (const auto t = table.match(line); t.hasMatch())
            current = t.captured(1);
        else if (const auto c = column.match(line); c.hasMatch())
            in_schema << current + u'.' + c.captured(1) + u' ' + c.captured(2);
    }
    QStringList in_table;
    for (const text_column_length& c : text_column_lengths())
        in_table << QString::fromUtf16(c.table) + u'.' + QString::fromUtf16(c.column) + u' ' +
                        QString::number(c.length);
    // Two empty lists would be equal, so a pattern that matched nothing would otherwise pass.
    EXPECT_GT(in_schema.size(), 80);
    // A list comparison, so the entries of text_column_lengths must also follow the DDL's order.
    EXPECT_EQ(in_table, in_schema);
    EXPECT_EQ(text_length(u"meiri_taizhang", u"shipu"), 1000);
    EXPECT_EQ(text_length(u"shipin_type", u"name"), 50);
    // id is not an nvarchar column, and the lookup gives 0 for it.
    EXPECT_EQ(text_length(u"shipin_type", u"id"), 0);
}
