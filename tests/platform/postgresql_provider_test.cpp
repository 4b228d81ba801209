#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_handles.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/recordset.h"

#include "support/no_threads.h"
#include "support/pg_book.h"
#include "support/stopped_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <csignal>
#include <optional>
#include <thread>

using namespace ado;

namespace {

std::string text(const QString& s) { return s.toStdString(); }

} // namespace

TEST(PostgresqlConnectionString, SqlServersFieldsBecomePsqlodbcs)
{
    struct row {
        const char* why;
        QString ado;
        QString odbc;
    };
    const QString tail = QStringLiteral("UseDeclareFetch=1;Fetch=5000;ConnSettings={SET lock_timeout TO 100;"
                                        "SET cursor_tuple_fraction TO 1}");
    const row rows[] = {
        {"as the program builds it",
         QStringLiteral("Provider=PostgreSQL;Integrated Security=;Persist Security Info=False;"
                        "Data Source=db1;Initial Catalog=book_db;User ID=keeper;Password=pw;"
                        "Initial File Name=;Server SPN="),
         QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=db1;PORT=5432;DATABASE=book_db;UID=keeper;"
                        "PWD=pw;") + tail},
        {"host,port", QStringLiteral("Data Source=127.0.0.1, 5433;Initial Catalog=b;User ID=u"),
         QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5433;DATABASE=b;UID=u;PWD=;") + tail},
        {"a socket folder", QStringLiteral("Data Source=/tmp/pg.1,5432;Initial Catalog=b;User ID=u"),
         QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=/tmp/pg.1;PORT=5432;DATABASE=b;UID=u;PWD=;") + tail},
        {"';' '=' '}' and blanks are braced",
         QStringLiteral("Data Source=db1;Initial Catalog=\"my db\";User ID=\" a=b \";"
                        "Password=\"p;w}d;DRIVER={Evil}\""),
         QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=db1;PORT=5432;DATABASE=my db;UID={ a=b };"
                        "PWD={p;w}}d;DRIVER={Evil}}};") + tail},
    };
    for (const row& r : rows)
        EXPECT_EQ(odbc::postgresql_connection_string(connection_string::parse(r.ado)), r.odbc) << r.why;

    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("Data Source=;Initial Catalog=b;User ID=u"), QStringLiteral("No server")},
        {QStringLiteral("Data Source=db1;User ID=u"), QStringLiteral("No database")},
        {QStringLiteral("Data Source=db1;Initial Catalog=b"), QStringLiteral("user name")},
        {QStringLiteral("Data Source=db1,54x2;Initial Catalog=b;User ID=u"), QStringLiteral("port")},
    };
    for (const auto& [ado, says] : refused) {
        try {
            odbc::postgresql_connection_string(connection_string::parse(ado));
            ADD_FAILURE() << text(ado) << ": accepted";
        } catch (const database_error& e) {
            EXPECT_TRUE(e.description().contains(says)) << text(e.description());
        }
    }
}

namespace {

// The provider on a fresh book on the PostgreSQL server (see pg_book.h).
class PostgresqlProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        const QString failed = book.create();
        ASSERT_TRUE(failed.isEmpty()) << text(failed);
        conn.open(book.connection_string());
    }

    int add_purchase(const QString& name)
    {
        recordset id = conn.execute(QStringLiteral("SET NOCOUNT ON ;INSERT INTO  shipin_caigou (name)  "
                                                   "VALUES(?);  SELECT @@IDENTITY AS 'id' "),
                                    {variant(name)});
        EXPECT_FALSE(id.eof());
        EXPECT_EQ(id.collect(u"id").type(), VT_I4);
        return int(id.collect(u"id").int_payload());
    }

    pg_book book;
    connection conn;
};

} // namespace

TEST_F(PostgresqlProvider, IdentityBatchesAndRowCounts)
{
    EXPECT_EQ(conn.provider_name(), QStringLiteral("PostgreSQL"));
    const int first = add_purchase(QStringLiteral("米"));
    const int second = add_purchase(QStringLiteral("面"));
    EXPECT_EQ(second, first + 1);
    recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_caigou WHERE caigou_id=?"),
                                {variant(std::int32_t(second))});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.row_key(), variant(std::int32_t(second)));
    rs.set_collect(u"num", variant(2.5));
    rs.update();
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT num FROM shipin_caigou WHERE caigou_id=?"),
                           {variant(std::int32_t(second))})
                  .collect(u"num"),
              variant(2.5));
    recordset again = conn.open_row(QStringLiteral("shipin_caigou"), variant(std::int32_t(first)));
    ASSERT_FALSE(again.eof());
    again.delete_current();
    EXPECT_THROW(again.delete_current(), database_error); // no row is left to delete
    EXPECT_TRUE(conn.open_row(QStringLiteral("shipin_caigou"), variant(std::int32_t(first))).eof());
}

TEST_F(PostgresqlProvider, ValuesRoundTrip)
{
    const QString texts[] = {QStringLiteral("O'Brien 50% a_b [x] \\ ;?"), QString(50, QChar(u'米')),
                             QString::fromUtf16(u"𠀀 outside the BMP 🍚"), QString(1000, QChar(u'长'))};
    const ole_date when(2024, 2, 29, 13, 45, 10);
    for (const QString& t : texts) {
        conn.execute(QStringLiteral("INSERT INTO meiri_taizhang (xiangmu, shipu, riqi, price) VALUES(?,?,?,?)"),
                     {variant(t.left(50)), variant(t), variant(when), variant(0.1 + 0.2)});
        recordset r = conn.execute(QStringLiteral("SELECT * FROM meiri_taizhang WHERE shipu=?"), {variant(t)});
        ASSERT_FALSE(r.eof()) << text(t.left(20));
        EXPECT_EQ(r.collect(u"shipu").text_payload(), t);
        EXPECT_EQ(r.collect(u"xiangmu").text_payload(), t.left(50));
        EXPECT_EQ(r.collect(u"riqi").date_payload(), when);
        EXPECT_EQ(r.collect(u"price"), variant(0.1 + 0.2));
    }
    // The permission word keeps every bit as its signed pattern.
    for (const std::uint32_t word : {0xFFFFFFFFu, 0x80000001u, 0x7FFFFFFFu, 0u}) {
        conn.execute(QStringLiteral("DELETE FROM user_type"));
        conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES(?,?)"),
                     {variant(QStringLiteral("管理员")), variant(word)});
        const variant stored =
            conn.execute(QStringLiteral("SELECT quanxian FROM user_type")).collect(u"quanxian");
        EXPECT_EQ(std::uint32_t(stored.int_payload()), word);
    }
}

TEST_F(PostgresqlProvider, DayFunctionsOfTheSchema)
{
    conn.execute(QStringLiteral("INSERT INTO shipin_caigou (name, caigou_riqi) VALUES(?,?)"),
                 {variant(QStringLiteral("a")), variant(ole_date(2024, 3, 1, 23, 59, 0))});
    const ole_date day(2024, 3, 1, 0, 0, 0);
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT * FROM shipin_caigou WHERE DateDiff(dd,?,caigou_riqi)=0"),
                           {variant(day)})
                  .record_count(),
              1u);
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT * FROM shipin_caigou WHERE DateDiff(dd,?,caigou_riqi)>0"),
                           {variant(ole_date(2024, 2, 29, 23, 0, 0))})
                  .record_count(),
              1u);
    recordset now = conn.execute(QStringLiteral("SELECT getdate() AS d, LEN(N'ab  ') AS n"));
    EXPECT_TRUE(now.collect(u"d").date_payload().is_valid());
    EXPECT_EQ(now.collect(u"n").int_payload(), 2);
}

TEST_F(PostgresqlProvider, TransactionsCommitAndRollBack)
{
    conn.set_isolation(isolation_level::serializable);
    conn.begin_trans();
    add_purchase(QStringLiteral("gone"));
    conn.rollback_trans();
    conn.begin_trans();
    add_purchase(QStringLiteral("kept"));
    conn.commit_trans();
    EXPECT_FALSE(conn.in_transaction());
    recordset all = conn.execute(QStringLiteral("SELECT name FROM shipin_caigou"));
    ASSERT_EQ(all.record_count(), 1u);
    EXPECT_EQ(all.collect(u"name").text_payload(), QStringLiteral("kept"));
}

// The leak sanitizer cannot see an ODBC handle of ours left unfreed (its memory is the
// driver's, which the sanitizer run leaves alone): every path frees its statement handles,
// those that fail included.
TEST_F(PostgresqlProvider, EveryStatementHandleIsFreed)
{
    const long before = odbc::live_handles<SQL_HANDLE_STMT>;
    add_purchase(QStringLiteral("米"));
    {
        recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_caigou"));
        rs.set_collect(u"num", variant(3.0));
        rs.update();
        EXPECT_THROW(conn.execute(QStringLiteral("SELECT * FROM no_such_table")), database_error);
        EXPECT_THROW(conn.execute(QStringLiteral("SELECT * FROM shipin_caigou WHERE caigou_id=?")),
                     database_error); // a value missing
        recordset gone = conn.open_row(QStringLiteral("shipin_caigou"), variant(std::int32_t(999)));
        EXPECT_TRUE(gone.eof());
        conn.begin_trans();
        EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO shipin_caigou (caigou_id) VALUES(NULL)")),
                     database_error);
        conn.rollback_trans();
        // A load stopped between its blocks of rows.
        for (int i = 0; i < 600; ++i)
            add_purchase(QStringLiteral("面"));
        int asked = 0;
        conn.set_go_on_check([&] { return ++asked < 3; });
        EXPECT_THROW(
            {
                recordset stopped = conn.execute(QStringLiteral("SELECT * FROM shipin_caigou"));
                while (!stopped.eof())
                    stopped.move_next();
            },
            database_error);
        conn.set_go_on_check({});
        rs.delete_current();
    }
    EXPECT_EQ(odbc::live_handles<SQL_HANDLE_STMT>, before);
    conn.close();
    EXPECT_EQ(odbc::live_handles<SQL_HANDLE_STMT>, before);
}

namespace {

// Rows enough for several of the driver's exchanges with the server.
constexpr int many_rows = 25000;

void add_many_projects(connection& conn)
{
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info (name, xuesheng_num) "
                                "SELECT 'r' || i, i FROM generate_series(0, %1) AS i")
                     .arg(many_rows - 1));
}

// Cursors the connection's session has open, the one of this question aside.
long long open_cursors(connection& conn)
{
    return conn.execute(QStringLiteral("SELECT count(*) AS n FROM pg_cursors WHERE statement NOT LIKE '%pg_cursors%'"))
        .collect(u"n")
        .int_payload();
}

} // namespace

// A large result comes from the server's cursor a bounded number of rows at a time while the
// recordset reads forward, and still shows what its statement read when the connection runs
// something else half-way through.
TEST_F(PostgresqlProvider, LargeResultsComeThroughACursorAndKeepWhatTheStatementRead)
{
    add_many_projects(conn);
    EXPECT_EQ(conn.execute(QStringLiteral("SHOW lock_timeout")).collect_at(0).text_payload(),
              QStringLiteral("100ms"));
    EXPECT_EQ(conn.execute(QStringLiteral("SHOW cursor_tuple_fraction")).collect_at(0).text_payload(),
              QStringLiteral("1"));
    connection other;
    other.open(book.connection_string());
    // The server makes the rows as the driver asks for them: a sequence drawn once a row tells
    // how many it has made.
    conn.execute(QStringLiteral("CREATE SEQUENCE made"));
    {
        recordset counted = conn.execute(QStringLiteral("SELECT nextval('made') AS k FROM xiangmu_info"));
        for (int i = 0; i < 300; ++i)
            counted.move_next();
        const long long made =
            other.execute(QStringLiteral("SELECT last_value FROM made")).collect(u"last_value").int_payload();
        EXPECT_GE(made, 300);
        EXPECT_LT(made, many_rows / 2);
    }

    recordset rs = conn.execute(QStringLiteral("SELECT * FROM xiangmu_info ORDER BY xuesheng_num"));
    int seen = 0;
    for (; seen < 300; ++seen, rs.move_next())
        ASSERT_EQ(rs.collect(u"xuesheng_num").int_payload(), seen);

    // What runs now is not seen by the rest of the rows...
    conn.execute(QStringLiteral("UPDATE xiangmu_info SET name='changed'"));
    conn.execute(QStringLiteral("DELETE FROM xiangmu_info WHERE xuesheng_num >= ?"), {std::int32_t(many_rows - 100)});
    // ...and a row past the first batches can still be updated by its key.
    rs.set_collect(u"name", QStringLiteral("kept"));
    rs.update();
    for (; !rs.eof(); rs.move_next(), ++seen) {
        ASSERT_EQ(rs.collect(u"xuesheng_num").int_payload(), seen);
        if (seen > 300) {
            ASSERT_EQ(rs.collect(u"name").text_payload(), QStringLiteral("r%1").arg(seen));
        }
    }
    EXPECT_EQ(seen, many_rows);
    EXPECT_THROW(rs.move_first(), database_error); // the first rows were let go
    recordset kept = conn.execute(QStringLiteral("SELECT xuesheng_num FROM xiangmu_info WHERE name='kept'"));
    ASSERT_FALSE(kept.eof());
    EXPECT_EQ(kept.collect(u"xuesheng_num").int_payload(), 300);
    EXPECT_EQ(open_cursors(conn), 0) << "no cursor stays open once its rows are in";

    // A recordset outlives its connection with every row.
    recordset open = conn.execute(QStringLiteral("SELECT * FROM xiangmu_info"));
    open.move_next();
    conn.close();
    std::size_t left = 1;
    for (; !open.eof(); open.move_next())
        ++left;
    EXPECT_EQ(left, std::size_t(many_rows - 100));
}

// The go-on check is asked between the batches of a read (and while a statement runs, as often
// as time passes, so the stop comes only once rows were read); a read it stops fails as
// canceled, in a transaction or outside one, and the connection goes on as before.
TEST_F(PostgresqlProvider, TheGoOnCheckStopsAReadHalfWay)
{
    add_many_projects(conn);
    for (const bool in_transaction : {false, true}) {
        SCOPED_TRACE(in_transaction ? "in a transaction" : "outside one");
        std::size_t read = 0;
        int asked = 0;
        conn.set_go_on_check([&] { return read == 0 || ++asked < 20; });
        if (in_transaction)
            conn.begin_read_trans();
        try {
            recordset rs = conn.execute(QStringLiteral("SELECT * FROM xiangmu_info"));
            for (; !rs.eof(); rs.move_next())
                ++read;
            ADD_FAILURE() << "read whole";
        } catch (const database_error& e) {
            EXPECT_EQ(e.code(), DB_E_CANCELED) << text(e.description());
        }
        // Asked until it said stop (once more may come while the read ahead ends).
        EXPECT_GE(asked, 20);
        EXPECT_GT(read, 0u);
        EXPECT_LT(read, std::size_t(many_rows));
        conn.set_go_on_check({});
        if (in_transaction)
            conn.rollback_trans();
        EXPECT_FALSE(conn.in_transaction());
        EXPECT_EQ(conn.execute(QStringLiteral("SELECT count(*) AS n FROM xiangmu_info")).collect(u"n").int_payload(),
                  many_rows);
        EXPECT_EQ(open_cursors(conn), 0);
    }
}

namespace {

int server_process(connection& conn)
{
    return int(conn.execute(QStringLiteral("SELECT pg_backend_pid() AS pid")).collect(u"pid").int_payload());
}

} // namespace

// A server that stops answering never freezes the window waiting for it: a change's statement
// still asks the work tick after the tick said stop (the server hears the cancel only once it
// is back); a load's first statement, which opens the server's cursor and reads its first
// block, asks the go-on check as the later blocks do, and once that says stop fails as
// canceled when the server is back; and the close of a cursor whose next rows were read ahead,
// which the server must answer, asks the go-on check. Each time the test resumes the server
// from the check, after so many asks.
TEST_F(PostgresqlProvider, AServerThatStopsAnsweringIsWaitedForWithTheWindowAlive)
{
    add_many_projects(conn);
    const int pid = server_process(conn);
    constexpr int stop_at = 5, resume_at = 20;
    {
        SCOPED_TRACE("a statement stopped by the work tick");
        int asked = 0;
        {
            stopped_server away(pid);
            // The first ask comes before the statement is sent.
            conn.set_work_tick([&] {
                if (++asked == resume_at)
                    away.resume();
                return asked < stop_at;
            });
            try {
                conn.execute(QStringLiteral("SELECT count(*) AS n FROM xiangmu_info"));
            } catch (const database_error& e) {
                EXPECT_EQ(e.code(), DB_E_CANCELED) << text(e.description());
            }
            conn.set_work_tick({});
            EXPECT_FALSE(away.resumed_by_itself()) << "asked " << asked << " times";
        }
        EXPECT_GE(asked, resume_at);
    }
    {
        SCOPED_TRACE("a load's first block");
        int asked = 0;
        {
            stopped_server away(pid);
            conn.set_go_on_check([&] {
                if (++asked == resume_at)
                    away.resume();
                return asked < stop_at;
            });
            try {
                recordset rs = conn.execute(QStringLiteral("SELECT * FROM xiangmu_info"));
                ADD_FAILURE() << "opened";
            } catch (const database_error& e) {
                EXPECT_EQ(e.code(), DB_E_CANCELED) << text(e.description());
            }
            conn.set_go_on_check({});
            EXPECT_FALSE(away.resumed_by_itself()) << "asked " << asked << " times";
        }
        EXPECT_GE(asked, resume_at);
    }
    {
        SCOPED_TRACE("a cursor closed before its last rows");
        int asked = 0;
        std::optional<stopped_server> away;
        // Read with the check (it is what frees the cursor with the window alive).
        conn.set_go_on_check([&] {
            if (++asked == resume_at && away)
                away->resume();
            return true;
        });
        std::optional<recordset> rs(conn.execute(QStringLiteral("SELECT * FROM xiangmu_info")));
        rs->move_next();
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the next blocks are read ahead meanwhile
        {
            asked = 0;
            away.emplace(pid);
            rs.reset();
            conn.set_go_on_check({});
            EXPECT_FALSE(away->resumed_by_itself()) << "asked " << asked << " times";
            away.reset();
        }
        EXPECT_GE(asked, resume_at);
    }
    EXPECT_EQ(open_cursors(conn), 0);
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT count(*) AS n FROM xiangmu_info")).collect(u"n").int_payload(),
              many_rows);
}

// With no thread to be had, what a thread of the session's would do is done on the caller's
// thread instead of the program ending: a load's statements, its blocks read one at a time, the
// close of a cursor let go early, and a change's statements with a work tick.
TEST_F(PostgresqlProvider, WithNoThreadToBeHadStatementsRunOnTheCallersThread)
{
    add_many_projects(conn);
    const no_threads none;
    if (no_threads::thread_starts())
        GTEST_SKIP() << "this system starts a thread whatever stack it asks for";
    int asked = 0;
    conn.set_go_on_check([&] {
        ++asked;
        return true;
    });
    std::size_t read = 0;
    for (recordset rs = conn.execute(QStringLiteral("SELECT * FROM xiangmu_info")); !rs.eof(); rs.move_next())
        ++read;
    EXPECT_EQ(read, std::size_t(many_rows));
    {
        recordset rs = conn.execute(QStringLiteral("SELECT * FROM xiangmu_info"));
        rs.move_next();
    }
    conn.set_go_on_check({});
    EXPECT_GT(asked, 0);
    conn.set_work_tick([] { return true; });
    conn.begin_trans();
    conn.execute(QStringLiteral("UPDATE xiangmu_info SET xuesheng_num = 1"));
    conn.commit_trans();
    conn.set_work_tick({});
    EXPECT_EQ(open_cursors(conn), 0);
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT count(*) AS n FROM xiangmu_info WHERE xuesheng_num = 1"))
                  .collect(u"n")
                  .int_payload(),
              many_rows);
}

// A result of bound columns is read a block at a time (texts as the server's UTF-8 bytes in a
// UTF-8 locale); one with a long text among them row by row, each cell on its own. Both give the
// same values.
TEST_F(PostgresqlProvider, BlockReadsGiveWhatRowReadsGive)
{
    const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("O'Brien 50% a_b [x] \\ ;?\r\n"),
                             QString(50, QChar(u'米')), QString::fromUtf16(u"𠀀 outside the BMP 🍚 é"),
                             QString(25, QChar(u'长')) + QString::fromUtf16(u"🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚🍚")};
    const char* dates[] = {"NULL", "'2024-02-29 13:45:10.25'", "'1899-12-29 06:00:00.5'",
                           "'2099-12-31 23:59:59.999999'", "'1753-01-01 00:00:00'"};
    const char* prices[] = {"NULL", "-1e300", "0.30000000000000004", "-0.0", "1e15"};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const QString& t = texts[i];
        const variant shown = t.isNull() ? variant::null() : variant(t);
        conn.execute(QStringLiteral("INSERT INTO meiri_taizhang (xiangmu, beizhu, shipu, riqi, price) VALUES(?,?,?,%1,%2)")
                         .arg(QLatin1String(dates[i % std::size(dates)]), QLatin1String(prices[i % std::size(prices)])),
                     {shown, t.isNull() ? shown : variant(t.left(7)), shown});
    }
    const QString columns = QStringLiteral(
        "SELECT xiangmu, beizhu, riqi, price, CAST(price AS numeric) AS n, "
        "CAST(id AS bigint) * -3037000499000000 AS big, CAST(NULLIF(price, price) AS numeric(10,2)) AS none");
    const QString order = QStringLiteral(" FROM meiri_taizhang ORDER BY id");
    recordset blocks = conn.execute(columns + order);
    recordset rows = conn.execute(columns + QStringLiteral(", shipu") + order);
    std::size_t read = 0;
    for (; !blocks.eof(); blocks.move_next(), rows.move_next(), ++read) {
        ASSERT_FALSE(rows.eof());
        const QString& t = texts[read];
        EXPECT_EQ(blocks.collect(u"xiangmu").is_null(), t.isNull());
        if (!t.isNull()) {
            EXPECT_EQ(blocks.collect(u"xiangmu").text_payload(), t);
            EXPECT_EQ(blocks.collect(u"beizhu").text_payload(), t.left(7));
            EXPECT_EQ(rows.collect(u"shipu").text_payload(), t);
        }
        for (const char16_t* c : {u"xiangmu", u"beizhu", u"riqi", u"price", u"n", u"big", u"none"}) {
            const variant a = blocks.collect(c), b = rows.collect(c);
            EXPECT_EQ(a.type(), b.type()) << text(QString::fromUtf16(c)) << " of row " << read;
            EXPECT_EQ(a, b) << text(QString::fromUtf16(c)) << " of row " << read;
        }
    }
    EXPECT_EQ(read, std::size(texts));
    EXPECT_TRUE(rows.eof());
}

// A cursor whose statement fails on a row far past its first blocks (fetched while the rows
// before it are taken) fails the read there, as a database error; the connection goes on.
TEST_F(PostgresqlProvider, AReadFailingPastTheFirstBlocksFailsAndTheConnectionGoesOn)
{
    add_many_projects(conn);
    std::size_t read = 0;
    try {
        recordset rs = conn.execute(QStringLiteral(
            "SELECT name, 100 / (xuesheng_num - 20000) AS q FROM xiangmu_info"));
        for (; !rs.eof(); rs.move_next()) {
            ASSERT_FALSE(rs.collect(u"name").text_payload().isEmpty());
            ++read;
        }
        ADD_FAILURE() << "read whole";
    } catch (const database_error& e) {
        EXPECT_NE(e.code(), DB_E_CANCELED) << text(e.description());
    }
    EXPECT_GT(read, 1000u);
    EXPECT_LE(read, 20000u);
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT count(*) AS n FROM xiangmu_info")).collect(u"n").int_payload(),
              many_rows);
    EXPECT_EQ(open_cursors(conn), 0);
}

// A table without a one-column primary key has no row to locate: said as such, never with the
// text of a row changed since it was read, which would send the user after another program.
TEST_F(PostgresqlProvider, ATableWithoutAKeyIsNoRowChangedSinceItWasRead)
{
    conn.execute(QStringLiteral("ALTER TABLE xiangmu_info DROP CONSTRAINT xiangmu_info_pkey"));
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info (id, name) VALUES (1, 'a')"));
    const auto said = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const database_error& e) {
            return std::make_pair(e.code(), database_error::system_message(e.code()));
        }
        return std::make_pair(std::int32_t(0), QString());
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"open_row", [&] { conn.open_row(QStringLiteral("xiangmu_info"), variant(std::int32_t(1))); }},
        {"row_key", [&] { conn.execute(QStringLiteral("SELECT * FROM xiangmu_info")).row_key(); }},
        {"update",
         [&] {
             recordset rs = conn.execute(QStringLiteral("SELECT * FROM xiangmu_info"));
             rs.set_collect(u"name", variant(QStringLiteral("b")));
             rs.update();
         }},
        {"delete", [&] { conn.execute(QStringLiteral("SELECT * FROM xiangmu_info")).delete_current(); }},
    };
    for (const auto& [name, run] : cases) {
        const auto [code, text] = said(run);
        EXPECT_EQ(code, E_FAIL_CODE) << name;
        EXPECT_FALSE(text.contains(QStringLiteral("读取后"))) << name << " " << text.toStdString();
    }
}
