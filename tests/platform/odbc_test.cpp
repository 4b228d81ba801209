/*
 * Tests the ODBC back end of the ado layer. Pure helpers come first: choosing the one table a
 * SELECT names, picking a batch's result, mapping SQLSTATEs and SQL Server error numbers, and
 * building FreeTDS connection strings. Then connection, session and recordset run through the
 * SQLite ODBC driver on a new temporary file per test, covering bound values, row counts, errors,
 * key-based updates and deletes, and transactions. The last fixture runs against a real SQL Server
 * only when an environment variable names one, and skips otherwise.
 */
#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/batch_result.h"
#include "platform/ado/odbc/odbc_error.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/select_table.h"
#include "platform/ado/recordset.h"

#include "support/temp_dir.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace ado;

namespace {

// Builds a result_table from column names and a flat cell list. With one column, each cell is one
// row, so {42} is one row and {} none.
result_table rows_of(std::initializer_list<QString> columns, std::vector<variant> cells)
{
    result_table t;
    t.columns = columns;
    t.cells = std::move(cells);
    return t;
}

std::string text(const QString& s) { return s.toStdString(); }

} // namespace

// select_all_table gives a table name only for one SELECT * FROM a single table with no alias,
// join, second table, second statement or UNION. Otherwise it gives an empty QString. Brackets and
// double quotes are taken off, with inner blanks kept. A schema prefix stays. A trailing ';' and
// surrounding blanks are ignored. ';' or "union" inside a quoted literal counts for nothing.
TEST(OdbcSelectTable, OnlyPlainSelectAllOfOneTableIsKeyed)
{
    struct row {
        const char* why;
        QString sql;
        QString table;
    };
    const row rows[] = {
        {"bare", QStringLiteral("SELECT * FROM item"), QStringLiteral("item")},
        {"where", QStringLiteral("select * from item where id=?"), QStringLiteral("item")},
        {"order by", QStringLiteral("SELECT * FROM item ORDER BY id"), QStringLiteral("item")},
        {"brackets", QStringLiteral("SELECT * FROM [item] WHERE a=1"), QStringLiteral("item")},
        {"quotes keep blanks", QStringLiteral("SELECT * FROM \"odd table\""), QStringLiteral("odd table")},
        {"schema", QStringLiteral("SELECT * FROM dbo.item WHERE a=1"), QStringLiteral("dbo.item")},
        {"trailing semicolon", QStringLiteral(" SELECT * FROM item ; "), QStringLiteral("item")},
        {"';' inside a literal", QStringLiteral("SELECT * FROM item WHERE n='a;b' "), QStringLiteral("item")},
        {"UNION inside a literal", QStringLiteral("SELECT * FROM item WHERE n='x union y'"), QStringLiteral("item")},
        {"columns named", QStringLiteral("SELECT id, name FROM item"), QString()},
        {"join", QStringLiteral("SELECT * FROM item JOIN other ON 1=1"), QString()},
        {"alias", QStringLiteral("SELECT * FROM item i WHERE i.id=1"), QString()},
        {"two tables", QStringLiteral("SELECT * FROM item, other"), QString()},
        {"a second statement", QStringLiteral("SELECT * FROM item WHERE a=1; SELECT * FROM other"), QString()},
        {"union", QStringLiteral("SELECT * FROM item WHERE a=1 UNION SELECT * FROM other"), QString()},
        {"not a select", QStringLiteral("DELETE FROM item"), QString()},
    };
    for (const row& r : rows)
        EXPECT_EQ(select_all_table(r.sql), r.table) << r.why;
}

// Results go in as the driver reports them. take hands back the last row set added, even an empty
// one, with rows_affected set to the last count added in every case here.
TEST(OdbcBatchResult, LastRowSetWinsAndCountsAreSkipped)
{
    // "SET NOCOUNT ON; INSERT ...; SELECT @@IDENTITY": a count, a count, then the rows.
    odbc::batch_result identity;
    identity.add_count(-1);
    identity.add_count(1);
    identity.add_rows(rows_of({QStringLiteral("id")}, {variant(std::int32_t(42))}));
    result_table t = identity.take();
    ASSERT_EQ(t.columns, std::vector<QString>{QStringLiteral("id")});
    ASSERT_EQ(t.row_count(), 1u);
    EXPECT_EQ(t.cells[0], variant(std::int32_t(42)));
    EXPECT_EQ(t.rows_affected, 1);

    // Rows first, then an UPDATE: the rows are still what the batch returns.
    odbc::batch_result rows_then_count;
    rows_then_count.add_rows(rows_of({QStringLiteral("a")}, {variant(std::int32_t(1))}));
    // A second row set replaces the first though it has no rows.
    rows_then_count.add_rows(rows_of({QStringLiteral("b")}, {}));
    rows_then_count.add_count(3);
    t = rows_then_count.take();
    EXPECT_EQ(t.columns, std::vector<QString>{QStringLiteral("b")}); // the last set, though empty
    EXPECT_EQ(t.row_count(), 0u);
    EXPECT_EQ(t.rows_affected, 3);

    // No row set at all: take gives a table with no columns, and rows_affected is the last count,
    // 0, not the first count 2 nor their sum.
    odbc::batch_result counts_only;
    counts_only.add_count(2);
    counts_only.add_count(0);
    t = counts_only.take();
    EXPECT_TRUE(t.columns.empty());
    EXPECT_EQ(t.rows_affected, 0);
}

// SQLSTATEs 23000 and 23505 give DB_E_INTEGRITY. 42S02, 42000 and 37000 give DB_E_ERRORSINCOMMAND.
// 08001, HY000 and 40001 all fall to E_FAIL_CODE.
TEST(OdbcErrors, SqlstateChoosesTheResultCode)
{
    const std::pair<const char16_t*, std::int32_t> rows[] = {
        {u"23000", DB_E_INTEGRITY}, {u"23505", DB_E_INTEGRITY}, {u"42S02", DB_E_ERRORSINCOMMAND},
        {u"42000", DB_E_ERRORSINCOMMAND}, {u"37000", DB_E_ERRORSINCOMMAND},
        {u"08001", E_FAIL_CODE}, {u"HY000", E_FAIL_CODE}, {u"40001", E_FAIL_CODE}};
    for (const auto& [state, code] : rows)
        EXPECT_EQ(odbc::code_for_sqlstate(QStringView(state)), code) << text(QString::fromUtf16(state));
}

// SQL Server's lock wait and deadlock come with numbers, not SQLSTATEs that tell: they are read
// as the PostgreSQL ones are, so the data layer waits on, or runs the change again, alike.
TEST(OdbcErrors, SqlServerMessagesReadAsTheLayersWaitsAndConflicts)
{
    // Each row holds a native error number and the SQLSTATE the driver gave, plus what
    // sql_server_meaning should report. Native 1222 becomes 55P03 whatever state came with it,
    // even an empty one. Native 1205 becomes 40001. Other numbers keep the driver's state.
    const struct {
        std::int32_t native;
        const char16_t* driver_state;
        const char16_t* read_as;
        bool lock_wait, conflict;
    } rows[] = {
        {1222, u"42000", u"55P03", true, false}, // Lock request time out period exceeded.
        {1222, u"HY000", u"55P03", true, false},
        {1205, u"42000", u"40001", false, true}, // chosen as a deadlock victim
        {2627, u"23000", u"23000", false, false}, // a unique key: as the driver says
        {0, u"08S01", u"08S01", false, false},
        {1222, u"", u"55P03", true, false},
    };
    for (const auto& r : rows) {
        // Every row carries the same lock-timeout text. Row 2627 still stays 23000 with no lock
        // wait, which shows the choice goes by native number, not by message text.
        const QString described = QStringLiteral("Lock request time out period exceeded. (SQLSTATE 42000)");
        const database_error driver = database_error::with_sqlstate(
            QStringLiteral("ODBC"), described, DB_E_ERRORSINCOMMAND, QString::fromUtf16(r.driver_state), r.native);
        // Only the SQLSTATE and the two flags read from the error change. Description, code and
        // native number are carried over unchanged, as the last three checks hold.
        const database_error read = odbc::sql_server_meaning(driver);
        EXPECT_EQ(read.sqlstate(), QString::fromUtf16(r.read_as)) << r.native;
        EXPECT_EQ(read.lock_wait_ended(), r.lock_wait) << r.native;
        EXPECT_EQ(read.transaction_conflict(), r.conflict) << r.native;
        EXPECT_EQ(read.description(), described);
        EXPECT_EQ(read.code(), DB_E_ERRORSINCOMMAND);
        EXPECT_EQ(read.native_error(), r.native);
    }
    // The connection waits a short step for a lock, never for ever.
    EXPECT_EQ(odbc::sql_server_session_settings(), QStringLiteral("SET LOCK_TIMEOUT 100"));
}

// The ADO keys Data Source, Initial Catalog, User ID and Password become SERVER, DATABASE, UID and
// PWD after DRIVER={FreeTDS}, and the fixed tail is appended. A "host,port" source splits into
// SERVER and PORT. "(local)" and "." become localhost, a "tcp:" prefix is dropped, and a port
// drops the instance name. Values with ';', '=', '}' or edge blanks are braced, and each '}' is
// doubled. So "p;w}d;DRIVER={Evil}" becomes {p;w}}d;DRIVER={Evil}}}, one PWD value, while "my db"
// stays bare.
TEST(FreetdsConnectionString, ValuesAreQuotedNeverPasted)
{
    struct row {
        const char* why;
        QString ado;
        QString odbc;
    };
    // Every expected string ends with this same suffix, whatever the input.
    const QString tail = QStringLiteral("ClientCharset=UTF-8;TDS_Version=7.4;Encryption=require");
    const row rows[] = {
        {"plain",
         QStringLiteral("Provider=SQLNCLI10;Integrated Security=;Persist Security Info=False;"
                        "Data Source=db1;Initial Catalog=book_db;User ID=sa;Password=pw;"
                        "Initial File Name=;Server SPN="),
         QStringLiteral("DRIVER={FreeTDS};SERVER=db1;DATABASE=book_db;UID=sa;PWD=pw;") + tail},
        {"port",
         QStringLiteral("Data Source=10.0.0.5,1433;User ID=sa;Password=pw"),
         QStringLiteral("DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;UID=sa;PWD=pw;") + tail},
        {"instance",
         QStringLiteral("Data Source=host\\SQLEXPRESS;Initial Catalog=x;User ID=u;Password=p"),
         QStringLiteral("DRIVER={FreeTDS};SERVER=host\\SQLEXPRESS;DATABASE=x;UID=u;PWD=p;") + tail},
        {"local instance, tcp prefix",
         QStringLiteral("Data Source=tcp:(local)\\SQLEXPRESS;User ID=u;Password=p"),
         QStringLiteral("DRIVER={FreeTDS};SERVER=localhost\\SQLEXPRESS;UID=u;PWD=p;") + tail},
        {"a port wins over an instance",
         QStringLiteral("Data Source=.\\SQLEXPRESS, 1533;User ID=u;Password=p"),
         QStringLiteral("DRIVER={FreeTDS};SERVER=localhost;PORT=1533;UID=u;PWD=p;") + tail},
        {"';' '=' '}' and blanks are braced",
         QStringLiteral("Data Source=db1;Initial Catalog=\"my db\";User ID=\" a=b \";"
                        "Password=\"p;w}d;DRIVER={Evil}\""),
         QStringLiteral("DRIVER={FreeTDS};SERVER=db1;DATABASE=my db;UID={ a=b };"
                        "PWD={p;w}}d;DRIVER={Evil}}};") + tail},
        {"an empty password stays empty",
         QStringLiteral("Data Source=db1;User ID=u;Password="),
         QStringLiteral("DRIVER={FreeTDS};SERVER=db1;UID=u;PWD=;") + tail},
    };
    // parse strips the ADO double quotes first, keeping inner and edge blanks, so " a=b " reaches
    // the FreeTDS builder with its blanks.
    for (const row& r : rows)
        EXPECT_EQ(odbc::freetds_connection_string(connection_string::parse(r.ado)), r.odbc) << r.why;
}

// Each case must throw a database_error whose source is "ODBC" and whose description holds the
// row's phrase. The cases are Windows authentication in either spelling, no User ID, an empty Data
// Source, and a port that is not a number or is beyond range, such as 70000.
TEST(FreetdsConnectionString, RefusesWhatItCannotConnectWith)
{
    struct row {
        const char* why;
        QString ado;
        QString says;
    };
    const row rows[] = {
        {"integrated security", QStringLiteral("Data Source=db1;Integrated Security=SSPI"),
         QStringLiteral("not supported")},
        {"trusted connection", QStringLiteral("Data Source=db1;User ID=u;Trusted_Connection=yes"),
         QStringLiteral("not supported")},
        {"no user", QStringLiteral("Data Source=db1;Password=p"), QStringLiteral("user name")},
        {"no server", QStringLiteral("Data Source=;User ID=u"), QStringLiteral("No server")},
        {"port not a number", QStringLiteral("Data Source=db1,14x3;User ID=u"), QStringLiteral("port")},
        {"port out of range", QStringLiteral("Data Source=db1,70000;User ID=u"), QStringLiteral("port")},
    };
    for (const row& r : rows) {
        // A call that returns is reported as a failure. An exception of another type would leave
        // the loop and fail the whole test.
        try {
            odbc::freetds_connection_string(connection_string::parse(r.ado));
            ADD_FAILURE() << r.why << ": accepted";
        } catch (const database_error& e) {
            EXPECT_TRUE(e.description().contains(r.says)) << r.why << ": " << text(e.description());
            EXPECT_EQ(e.source(), QStringLiteral("ODBC")) << r.why;
        }
    }
}

namespace {

// The SQLite ODBC driver on a fresh temporary database file.
class OdbcSqlite : public ::testing::Test {
protected:
    // path must be set before open_odbc, since odbc_string reads it. The table has one column per
    // value type the tests round-trip.
    void SetUp() override
    {
        path = dir.file(QStringLiteral("odbc.sqlite"));
        conn.open_odbc(odbc_string());
        conn.execute(QStringLiteral(
            "CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT, label NVARCHAR(50), qty REAL, "
            "n INTEGER, riqi DATETIME, word INTEGER, flag BIT, photo BLOB)"));
    }

    // conn uses this string, and so do the second connections in the transaction tests, so all of
    // them open the same file.
    QString odbc_string() const { return QStringLiteral("DRIVER=SQLite3;Database=") + path; }

    // where is pasted into the SQL as text. Callers pass only fixed conditions.
    long long count(const QString& where = QStringLiteral("1=1"))
    {
        recordset rs = conn.execute(QStringLiteral("SELECT count(*) AS n FROM item WHERE ") + where);
        return rs.collect(u"n").int_payload();
    }

    // Members are destroyed in reverse order, so conn goes before path and dir.
    temp_dir dir;
    QString path;
    connection conn;
};

} // namespace

// "a" then 4000 pairs of 米 and 😀 make 12001 units. 米 sits at 1+3k, the high surrogate at 2+3k, and
// the low at 3+3k. 4094 = 2+3·1364, so a 4095-unit piece ends between the two halves of an emoji.
TEST_F(OdbcSqlite, TextsRoundTripThroughBoundParameters)
{
    // Longer than one fetch piece (4095 units), with a surrogate pair across a piece edge.
    QString long_text = QStringLiteral("a");
    for (int i = 0; i < 4000; ++i)
        long_text += QString::fromUtf16(u"米😀");
    // Guards that layout: if the text were built differently, the test would no longer straddle
    // the piece edge.
    ASSERT_TRUE(long_text[4094].isHighSurrogate());
    // Quotes, '%' and '_', many CJK units, non-BMP characters, SQL-looking text, an empty string
    // and the long text.
    const QString tricky[] = {
        QStringLiteral("O'Brien's \"quote\""), QStringLiteral("50%"), QStringLiteral("a_b"),
        QString(300, QChar(u'米')), QString::fromUtf16(u"𠀀 outside the BMP 🍚"),
        QStringLiteral("x'); DROP TABLE item; --"), QString(), long_text};
    for (const QString& s : tricky)
        conn.execute(QStringLiteral("INSERT INTO item (name, label) VALUES(?, ?)"),
                     {s, s.left(50)});
    for (const QString& s : tricky) {
        // Matching uses '=' with a bound value. The eof check after move_next shows exactly one
        // row matched for each text.
        recordset rs = conn.execute(QStringLiteral("SELECT * FROM item WHERE name=?"), {s});
        ASSERT_FALSE(rs.eof()) << text(s.left(40));
        EXPECT_EQ(rs.collect(u"name").type(), VT_BSTR);
        EXPECT_EQ(rs.collect(u"name").text_payload(), s) << text(s.left(40));
        EXPECT_EQ(rs.collect(u"label").text_payload(), s.left(50));
        rs.move_next();
        EXPECT_TRUE(rs.eof()) << "the LIKE-like characters matched more than one row";
    }
    // One row per insert, eight in all.
    EXPECT_EQ(count(), qsizetype(std::size(tricky)));
}

TEST_F(OdbcSqlite, ValueTypesRoundTrip)
{
    const ole_date when(2024, 2, 29, 13, 45, 10);
    // The length is given because the first byte is zero. The bytes include 0x00 and 0xFF, so the
    // blob must come back byte for byte.
    const QByteArray photo("\x00\x01\xFFpng", 6);
    // Row 1 binds an int32, text, a double, an int64 beyond 32 bits, a date, an unsigned value
    // with all 32 bits set, true and a blob.
    conn.execute(QStringLiteral("INSERT INTO item (id, name, qty, n, riqi, word, flag, photo) "
                                "VALUES(?,?,?,?,?,?,?,?)"),
                 {std::int32_t(1), QStringLiteral("a"), 2.5, std::int64_t(5000000000LL), when,
                  variant(0xFFFFFFFFu), true, variant::of_blob(photo)});
    // Row 2 binds a null and an empty variant, both read back as NULL, a negative int, an invalid
    // date, an unsigned value with its top bit set, false and a null blob.
    conn.execute(QStringLiteral("INSERT INTO item (id, name, qty, n, riqi, word, flag, photo) "
                                "VALUES(?,?,?,?,?,?,?,?)"),
                 {std::int32_t(2), variant::null(), variant(), std::int32_t(-7),
                  ole_date::invalid_date(), variant(0x80001FFFu), false, variant::null()});

    recordset rs = conn.execute(QStringLiteral("SELECT * FROM item ORDER BY id"));
    EXPECT_EQ(rs.collect(u"id"), variant(std::int32_t(1)));
    EXPECT_EQ(rs.collect(u"qty"), variant(2.5));
    // The same column n reads as int64 for 5000000000 here and as int32 for -7 in row 2.
    EXPECT_EQ(rs.collect(u"n"), variant(std::int64_t(5000000000LL)));
    EXPECT_EQ(rs.collect(u"riqi").type(), VT_DATE);
    EXPECT_EQ(rs.collect(u"riqi").date_payload(), when);
    // All 32 bits of the word, as the signed pattern a 32-bit int column holds.
    EXPECT_EQ(rs.collect(u"word"), variant(std::int32_t(-1)));
    // Casting back to uint32 recovers the bits: 0xFFFFFFFF is stored as the int32 -1.
    EXPECT_EQ(std::uint32_t(rs.collect(u"word").int_payload()), 0xFFFFFFFFu);
    EXPECT_EQ(rs.collect(u"flag"), variant(true));
    EXPECT_EQ(rs.collect(u"photo").blob_payload(), photo);
    rs.move_next();
    EXPECT_TRUE(rs.collect(u"name").is_null());
    EXPECT_TRUE(rs.collect(u"qty").is_null());
    EXPECT_EQ(rs.collect(u"n"), variant(std::int32_t(-7)));
    EXPECT_TRUE(rs.collect(u"riqi").is_null()); // an invalid date is stored as NULL
    // 0x80001FFF has its top bit set, so it is held as a negative int32, and the cast gives the
    // original back.
    EXPECT_EQ(std::uint32_t(rs.collect(u"word").int_payload()), 0x80001FFFu);
    EXPECT_EQ(rs.collect(u"flag"), variant(false));
    EXPECT_TRUE(rs.collect(u"photo").is_null());

    // Dates are stored in the file database provider's form, so both providers read them.
    recordset stored = conn.execute(QStringLiteral("SELECT CAST(riqi AS TEXT) AS t FROM item WHERE id=1"));
    // The stored text is "YYYY-MM-DD HH:MM:SS" with no fraction.
    EXPECT_EQ(stored.collect(u"t").text_payload(), QStringLiteral("2024-02-29 13:45:10"));
}

TEST_F(OdbcSqlite, StatementsWithoutRowsReportTheirCount)
{
    // n is i%2, giving 1, 0, 1, so the UPDATE below matches two rows.
    for (int i = 1; i <= 3; ++i)
        conn.execute(QStringLiteral("INSERT INTO item (id, n) VALUES(?, ?)"),
                     {std::int32_t(i), std::int32_t(i % 2)});
    // The session behind conn returns a result_table directly, with no columns for statements that
    // yield no rows.
    session& s = conn.current_session();
    result_table changed = s.execute(QStringLiteral("UPDATE item SET n=9 WHERE n=?"), {std::int32_t(1)});
    EXPECT_TRUE(changed.columns.empty());
    EXPECT_EQ(changed.rows_affected, 2);
    // No row changed: the driver answers SQL_NO_DATA, which is not a failure.
    result_table none = s.execute(QStringLiteral("DELETE FROM item WHERE id=?"), {std::int32_t(99)});
    EXPECT_TRUE(none.columns.empty());
    EXPECT_EQ(none.rows_affected, 0);
    // A result with columns but no rows is still a row set.
    result_table empty = s.execute(QStringLiteral("SELECT id FROM item WHERE id>?"), {std::int32_t(5)});
    EXPECT_EQ(empty.columns, std::vector<QString>{QStringLiteral("id")});
    EXPECT_EQ(empty.row_count(), 0u);
}

TEST_F(OdbcSqlite, ErrorsCarryTheDriversMessage)
{
    try {
        // Unknown table: the description carries the driver's own text, which names "nowhere", and
        // a SQLSTATE.
        conn.execute(QStringLiteral("SELECT nonsense FROM nowhere"));
        ADD_FAILURE() << "bad SQL accepted";
    } catch (const database_error& e) {
        EXPECT_EQ(e.source(), QStringLiteral("ODBC"));
        EXPECT_TRUE(e.description().contains(QStringLiteral("nowhere"))) << text(e.description());
        EXPECT_TRUE(e.description().contains(QStringLiteral("SQLSTATE"))) << text(e.description());
    }
    // Two markers with one value, then one marker with two values: both must throw. count() of 0
    // shows neither inserted a row.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO item (id, n) VALUES(?, ?)"), {std::int32_t(1)}),
                 database_error);
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO item (id) VALUES(?)"),
                              {std::int32_t(1), std::int32_t(2)}),
                 database_error);
    EXPECT_EQ(count(), 0);

    connection other;
    try {
        // The description must not echo the PWD value from the connection string. A failed open
        // leaves the connection closed.
        other.open_odbc(QStringLiteral("DRIVER={No Such Driver};UID=u;PWD=very-secret"));
        ADD_FAILURE() << "opened a missing driver";
    } catch (const database_error& e) {
        EXPECT_FALSE(e.description().contains(QStringLiteral("very-secret")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("SQLSTATE"))) << text(e.description());
    }
    EXPECT_FALSE(other.is_open());

    // The whole SQL Server path up to FreeTDS, against a port where nothing listens.
    try {
        // Provider=SQLNCLI10 sends this through the FreeTDS mapping to port 1 on loopback. The
        // failure must carry SQLSTATE 08001 and still hide the password.
        other.open(QStringLiteral("Provider=SQLNCLI10;Data Source=127.0.0.1,1;Initial Catalog=x;"
                                  "User ID=u;Password=very-secret"));
        ADD_FAILURE() << "connected to nothing";
    } catch (const database_error& e) {
        EXPECT_EQ(e.source(), QStringLiteral("ODBC"));
        EXPECT_FALSE(e.description().contains(QStringLiteral("very-secret")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("SQLSTATE 08001"))) << text(e.description());
    }
    EXPECT_FALSE(other.is_open());
}

TEST_F(OdbcSqlite, RecordsetUpdatesTheRowByItsPrimaryKey)
{
    // SELECT * of one table lets the recordset find the table and its key, so update() writes only
    // row 2.
    conn.execute(QStringLiteral("INSERT INTO item (id, name, n) VALUES(1, 'one', 1), (2, 'two', 2)"));
    recordset rs = conn.execute(QStringLiteral("SELECT * FROM item WHERE id=?"), {std::int32_t(2)});
    rs.set_collect(u"name", QString::fromUtf16(u"二 😀 it's"));
    // riqi was NULL in this row. Setting it shows a NULL column can be given a date.
    rs.set_collect(u"riqi", ole_date(2023, 12, 31, 23, 59, 59));
    rs.update();

    recordset again = conn.execute(QStringLiteral("SELECT * FROM item ORDER BY id"));
    EXPECT_EQ(again.collect(u"name").text_payload(), QStringLiteral("one"));
    again.move_next();
    EXPECT_EQ(again.collect(u"name").text_payload(), QString::fromUtf16(u"二 😀 it's"));
    EXPECT_EQ(again.collect(u"riqi").date_payload(), ole_date(2023, 12, 31, 23, 59, 59));

    // The row is gone: the update says so instead of changing nothing quietly.
    conn.execute(QStringLiteral("DELETE FROM item WHERE id=2"));
    // Row 2 was deleted behind the recordset, so update() must throw rather than change no row.
    rs.set_collect(u"n", std::int32_t(5));
    EXPECT_THROW(rs.update(), database_error);
}

TEST_F(OdbcSqlite, RowsAreOpenedAgainAndDeletedByTheirPrimaryKey)
{
    conn.execute(QStringLiteral("INSERT INTO item (id, name) VALUES(1, 'twin'), (2, 'twin'), (3, 'twin')"));
    recordset listed = conn.execute(QStringLiteral("SELECT * FROM item WHERE name=?"), {QStringLiteral("twin")});
    // Without ORDER BY the test counts on rows arriving in insert order, so the second row's key
    // is 2.
    listed.move_next();
    const variant key = listed.row_key();
    EXPECT_EQ(key.int_payload(), 2);
    recordset row = conn.open_row(QStringLiteral("item"), key);
    ASSERT_FALSE(row.eof());
    // Only the row with key 2 goes, though all three share the name. Deleting it again throws, and
    // open_row on a table with no primary key throws too.
    row.delete_current();
    EXPECT_EQ(count(QStringLiteral("name='twin'")), 2);
    EXPECT_EQ(count(QStringLiteral("id=2")), 0);
    EXPECT_TRUE(conn.open_row(QStringLiteral("item"), key).eof());
    EXPECT_THROW(row.delete_current(), database_error);

    conn.execute(QStringLiteral("CREATE TABLE loose (a INTEGER, b TEXT)"));
    EXPECT_THROW(conn.open_row(QStringLiteral("loose"), variant(std::int32_t(1))), database_error);
}

TEST_F(OdbcSqlite, KeysAndNamesThatNeedQuoting)
{
    // The key is composite, (b, "part a"), and both rows have b='k'. So the update must use both
    // key columns to reach only part a=2. The column written is named we"ird.
    conn.execute(QStringLiteral("CREATE TABLE \"odd table\" (\"part a\" INTEGER, \"we\"\"ird\" TEXT, "
                                "b TEXT, PRIMARY KEY (b, \"part a\"))"));
    conn.execute(QStringLiteral("INSERT INTO \"odd table\" VALUES(1, 'x', 'k'), (2, 'y', 'k')"));
    recordset rs = conn.execute(QStringLiteral("SELECT * FROM \"odd table\" WHERE \"part a\"=?"),
                                {std::int32_t(2)});
    rs.set_collect(u"we\"ird", QStringLiteral("z"));
    rs.update();
    recordset again = conn.execute(QStringLiteral("SELECT * FROM \"odd table\" ORDER BY \"part a\""));
    EXPECT_EQ(again.collect(u"we\"ird").text_payload(), QStringLiteral("x"));
    again.move_next();
    EXPECT_EQ(again.collect(u"we\"ird").text_payload(), QStringLiteral("z"));
}

TEST_F(OdbcSqlite, RowsWithoutAKeyCannotBeUpdated)
{
    conn.execute(QStringLiteral("CREATE TABLE loose (a INTEGER, b TEXT)"));
    conn.execute(QStringLiteral("INSERT INTO loose VALUES(1, 'x')"));
    conn.execute(QStringLiteral("INSERT INTO item (id, name) VALUES(1, 'x')"));
    // No key to update by: a table without a primary key, and a SELECT naming columns, for which
    // select_all_table gives no table. Both updates throw, and count() shows the row kept 'x'.
    recordset no_key = conn.execute(QStringLiteral("SELECT * FROM loose"));
    no_key.set_collect(u"b", QStringLiteral("y"));
    EXPECT_THROW(no_key.update(), database_error);
    recordset some_columns = conn.execute(QStringLiteral("SELECT id, name FROM item"));
    some_columns.set_collect(u"name", QStringLiteral("y"));
    EXPECT_THROW(some_columns.update(), database_error);
    EXPECT_EQ(count(QStringLiteral("name='x'")), 1);
}

TEST_F(OdbcSqlite, TransactionsCommitAndRollBack)
{
    connection reader;
    // A second connection on the same file sees only what conn has committed.
    reader.open_odbc(odbc_string());
    auto seen_by_reader = [&] {
        return reader.execute(QStringLiteral("SELECT count(*) AS n FROM item")).collect(u"n").int_payload();
    };

    conn.begin_trans();
    EXPECT_TRUE(conn.in_transaction());
    conn.execute(QStringLiteral("INSERT INTO item (id) VALUES(1)"));
    conn.rollback_trans();
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(count(), 0);

    // The isolation level set here is used by the next begin_trans. A second begin_trans inside a
    // transaction throws.
    conn.set_isolation(isolation_level::serializable);
    conn.begin_trans();
    conn.execute(QStringLiteral("INSERT INTO item (id) VALUES(2)"));
    EXPECT_THROW(conn.begin_trans(), database_error); // no nesting
    conn.commit_trans();
    EXPECT_FALSE(conn.in_transaction());
    // Row 1 was rolled back and row 2 committed, so the reader counts 1. After the autocommit
    // insert of row 3, it counts 2.
    EXPECT_EQ(seen_by_reader(), 1);

    // Back in autocommit: a plain statement is visible to others at once.
    conn.execute(QStringLiteral("INSERT INTO item (id) VALUES(3)"));
    EXPECT_EQ(seen_by_reader(), 2);

    // With no transaction open, commit and rollback both throw.
    EXPECT_THROW(conn.commit_trans(), database_error);
    EXPECT_THROW(conn.rollback_trans(), database_error);
}

TEST_F(OdbcSqlite, FailedCommitRollsBackAndLeavesNoTransaction)
{
    conn.execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    // The foreign key is deferred, so the child row pointing at the missing item 99 is accepted
    // now and refused at commit.
    conn.execute(QStringLiteral("CREATE TABLE child (id INTEGER PRIMARY KEY, item_id INTEGER "
                                "REFERENCES item(id) DEFERRABLE INITIALLY DEFERRED)"));
    conn.begin_trans();
    conn.execute(QStringLiteral("INSERT INTO item (id) VALUES(1)"));
    conn.execute(QStringLiteral("INSERT INTO child (id, item_id) VALUES(1, 99)")); // checked at commit
    EXPECT_THROW(conn.commit_trans(), database_error);
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(count(), 0); // rolled back, not half kept

    connection reader;
    reader.open_odbc(odbc_string());
    conn.execute(QStringLiteral("INSERT INTO item (id) VALUES(2)"));
    // conn is back in autocommit: its insert is visible to a new reader at once, and only that row
    // is there.
    EXPECT_EQ(reader.execute(QStringLiteral("SELECT count(*) AS n FROM item")).collect(u"n").int_payload(), 1);
}

TEST_F(OdbcSqlite, ClosingInATransactionRollsItBack)
{
    conn.begin_trans();
    conn.execute(QStringLiteral("INSERT INTO item (id) VALUES(1)"));
    // close() while the transaction is open. The check below shows it was rolled back, not kept.
    conn.close();

    // The connection really went: another one can write at once, and the row never was.
    connection other;
    // The 2000 ms lock wait makes the other connection wait briefly rather than fail at once if
    // the file were still locked.
    other.open_odbc(odbc_string() + QStringLiteral(";Timeout=2000")); // ms to wait for a lock
    other.execute(QStringLiteral("INSERT INTO item (id) VALUES(2)"));
    recordset rs = other.execute(QStringLiteral("SELECT id FROM item"));
    ASSERT_EQ(rs.record_count(), 1u);
    EXPECT_EQ(rs.collect(u"id"), variant(std::int32_t(2)));
}

// Against a real SQL Server when STOREROOM_TEST_MSSQL holds an ODBC connection string for it
// (for instance "DRIVER={FreeTDS};SERVER=...;UID=...;PWD=...;DATABASE=...;ClientCharset=UTF-8;
// TDS_Version=7.4").
namespace {

// A session opened with the sql_server dialect on a fresh, uniquely named table. The id column is
// an IDENTITY primary key, plus text, float, money, date, int and bit columns.
class OdbcSqlServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString cs = qEnvironmentVariable("STOREROOM_TEST_MSSQL");
        // GTEST_SKIP leaves SetUp with s unset. TearDown still runs, which is why it checks s.
        if (cs.isEmpty())
            GTEST_SKIP() << "STOREROOM_TEST_MSSQL is not set";
        s = odbc::open_session(cs, odbc::dialect::sql_server);
        // Id128 gives hex digits with no braces or dashes. The first 12 give each run its own
        // table name.
        table = QStringLiteral("odbc_test_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        s->execute(QStringLiteral("CREATE TABLE ") + table +
                       QStringLiteral(" (id INT IDENTITY(1,1) PRIMARY KEY, name NVARCHAR(400), "
                                      "memo NVARCHAR(MAX), qty FLOAT, price MONEY, riqi DATETIME, "
                                      "word INT, flag BIT)"),
                   {});
    }

    void TearDown() override
    {
        if (s) {
            // An open transaction is rolled back first, so DROP TABLE does not run inside a test's
            // transaction.
            if (s->in_transaction())
                s->rollback();
            s->execute(QStringLiteral("DROP TABLE ") + table, {});
        }
    }

    int insert(const QString& name)
    {
        // One batch of SET NOCOUNT ON, INSERT and SELECT @@IDENTITY. The batch result is the final
        // SELECT, a single id column.
        const result_table t = s->execute(QStringLiteral("SET NOCOUNT ON ;INSERT INTO ") + table +
                                              QStringLiteral("(name) VALUES(?);  SELECT @@IDENTITY AS 'id' "),
                                          {name});
        EXPECT_EQ(t.columns, std::vector<QString>{QStringLiteral("id")});
        EXPECT_EQ(t.row_count(), 1u);
        // Returns 0 when no row came back. The EXPECTs above have already recorded the failure.
        if (!t.row_count())
            return 0;
        // @@IDENTITY is numeric(38,0), which arrives as VT_DECIMAL.
        EXPECT_EQ(t.cells[0].type(), VT_DECIMAL);
        // The decimal is read as a double and truncated to int.
        return int(t.cells[0].real_payload());
    }

    std::unique_ptr<session> s;
    QString table;
};

} // namespace

TEST_F(OdbcSqlServer, IdentityBatchReturnsTheFinalSelect)
{
    const int first = insert(QStringLiteral("a"));
    const int second = insert(QStringLiteral("b"));
    // IDENTITY(1,1) makes the second insert's id one more than the first.
    EXPECT_EQ(second, first + 1);
    // The UPDATE touches both inserted rows and returns no columns.
    const result_table t = s->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET qty=1"), {});
    EXPECT_TRUE(t.columns.empty());
    EXPECT_EQ(t.rows_affected, 2);
}

TEST_F(OdbcSqlServer, ValuesRoundTrip)
{
    // Texts with '%', '_' and brackets, CJK, non-BMP characters, and 9000 units for the
    // NVARCHAR(MAX) memo. name takes only the first 400 units to fit NVARCHAR(400).
    const QString texts[] = {QStringLiteral("O'Brien 50% a_b [x]"), QString(300, QChar(u'米')),
                             QString::fromUtf16(u"𠀀 outside the BMP 🍚"), QString(9000, QChar(u'长'))};
    const ole_date when(2024, 2, 29, 13, 45, 10);
    for (const QString& t : texts) {
        s->execute(QStringLiteral("INSERT INTO ") + table +
                       QStringLiteral("(name, memo, qty, price, riqi, word, flag) VALUES(?,?,?,?,?,?,?)"),
                   {t.left(400), t, 2.5, 12.34, when, variant(0xFFFFFFFFu), true});
        // memo equals only this pass's text, so exactly one row matches, though earlier passes
        // left rows.
        const result_table r = s->execute(QStringLiteral("SELECT * FROM ") + table +
                                              QStringLiteral(" WHERE memo=?"),
                                          {t});
        ASSERT_EQ(r.row_count(), 1u) << text(t.left(40));
        // Finds a column by name in the single returned row. A missing column gives an empty
        // variant, so the checks fail without indexing out of range.
        auto cell = [&](const char* name) {
            for (std::size_t i = 0; i < r.columns.size(); ++i)
                if (r.columns[i] == QLatin1String(name))
                    return r.cells[i];
            return variant();
        };
        EXPECT_EQ(cell("memo").text_payload(), t);
        EXPECT_EQ(cell("name").text_payload(), t.left(400));
        EXPECT_EQ(cell("qty"), variant(2.5));
        // MONEY arrives as VT_DECIMAL and is compared as a double with EXPECT_DOUBLE_EQ.
        EXPECT_EQ(cell("price").type(), VT_DECIMAL);
        EXPECT_DOUBLE_EQ(cell("price").real_payload(), 12.34);
        EXPECT_EQ(cell("riqi").date_payload(), when);
        EXPECT_EQ(cell("word"), variant(std::int32_t(-1)));
        EXPECT_EQ(cell("flag"), variant(true));
        // SELECT * of one table reports that table as base_table.
        EXPECT_EQ(r.base_table, table);
    }
}

TEST_F(OdbcSqlServer, UpdateByKeyAndTransactions)
{
    const int id = insert(QStringLiteral("before"));
    const result_table r = s->execute(QStringLiteral("SELECT * FROM ") + table +
                                          QStringLiteral(" WHERE id=?"),
                                      {std::int32_t(id)});
    // The SELECT * result carries the key column names and this row's key cells, which update_row
    // is given.
    ASSERT_EQ(r.key_names, std::vector<QString>{QStringLiteral("id")});
    s->execute(QStringLiteral("SET NOCOUNT ON"), {}); // stays on: row counts are not reported
    s->update_row(r.base_table, r.key_names, r.key_cells, {QStringLiteral("name")},
                  {QStringLiteral("after")});
    // An id of -5 matches no row, so update_row throws even with NOCOUNT on.
    EXPECT_THROW(s->update_row(r.base_table, r.key_names, {std::int32_t(-5)},
                               {QStringLiteral("name")}, {QStringLiteral("x")}),
                 database_error);

    // The DELETE is rolled back, so "after" survives. The insert under read_committed is
    // committed, so "kept" is added and two rows remain, in id order.
    s->begin(isolation_level::serializable, {});
    s->execute(QStringLiteral("DELETE FROM ") + table, {});
    s->rollback();
    EXPECT_FALSE(s->in_transaction());
    s->begin(isolation_level::read_committed, {});
    insert(QStringLiteral("kept"));
    s->commit();
    EXPECT_FALSE(s->in_transaction());
    const result_table all = s->execute(QStringLiteral("SELECT name FROM ") + table +
                                            QStringLiteral(" ORDER BY id"),
                                        {});
    ASSERT_EQ(all.row_count(), 2u);
    EXPECT_EQ(all.cells[0].text_payload(), QStringLiteral("after"));
    EXPECT_EQ(all.cells[1].text_payload(), QStringLiteral("kept"));
}

// A lock another connection holds makes a statement fail after the short LOCK_TIMEOUT step as the
// lock wait, on the first connection and on one made again; never a wait for ever.
TEST_F(OdbcSqlServer, ALockHeldByAnotherEndsTheWaitAsALockWait)
{
    const int id = insert(QStringLiteral("held"));
    const result_table timeout = s->execute(QStringLiteral("SELECT @@LOCK_TIMEOUT AS t"), {});
    ASSERT_EQ(timeout.row_count(), 1u);
    // 100 is the LOCK_TIMEOUT the session settings set.
    EXPECT_EQ(timeout.cells[0].int_payload(), 100);

    const std::unique_ptr<session> other =
        odbc::open_session(qEnvironmentVariable("STOREROOM_TEST_MSSQL"), odbc::dialect::sql_server);
    // The other session's serializable transaction updates the row and holds its lock until rolled
    // back.
    other->begin(isolation_level::serializable, {});
    other->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET name='mine' WHERE id=?"),
                   {std::int32_t(id)});
    s->begin(isolation_level::serializable, {});
    try {
        // This update must wait for that lock. After 100 ms it fails as a lock wait.
        s->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET name='yours' WHERE id=?"),
                   {std::int32_t(id)});
        ADD_FAILURE() << "the row another holds was written";
    } catch (const database_error& e) {
        EXPECT_TRUE(e.lock_wait_ended()) << text(e.description());
    }
    // Both transactions are rolled back so that other's lock is released. Otherwise TearDown's
    // DROP TABLE would wait on it.
    s->rollback();
    other->rollback();
}
