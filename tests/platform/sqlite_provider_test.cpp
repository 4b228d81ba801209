#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include "support/no_threads.h"
#include "support/sleep_hook_vfs.h"
#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace ado;

namespace {

const QString test_schema = QStringLiteral(
    "CREATE TABLE item (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, qty REAL, n INTEGER, "
    "riqi DATETIME, word INTEGER);"
    "CREATE TABLE named (name TEXT, beizhu TEXT);");

// SQLite's default VFS, while this lives, noting the thread of every write into a database's
// own file (not its WAL or journal) opened meanwhile: the file's own methods, with the write
// watched in between.
class file_write_vfs {
public:
    file_write_vfs()
    {
        m_plain = sqlite3_vfs_find(nullptr);
        m_hooked = *m_plain;
        m_hooked.zName = "storeroom_file_writes";
        m_hooked.pNext = nullptr;
        m_hooked.xOpen = &open;
        current = this;
        sqlite3_vfs_register(&m_hooked, 1);
    }
    ~file_write_vfs()
    {
        sqlite3_vfs_register(m_plain, 1);
        sqlite3_vfs_unregister(&m_hooked);
        current = nullptr;
    }
    file_write_vfs(const file_write_vfs&) = delete;
    file_write_vfs& operator=(const file_write_vfs&) = delete;

    // The threads that wrote into a database's file, one entry a write.
    std::vector<std::thread::id> writers()
    {
        const std::lock_guard lock(m_mutex);
        return m_writers;
    }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out)
    {
        const int rc = current->m_plain->xOpen(current->m_plain, name, file, flags, out);
        if (rc == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_MAIN_DB)) {
            const std::lock_guard lock(current->m_mutex);
            current->m_real = file->pMethods;
            current->m_methods = *file->pMethods;
            current->m_methods.xWrite = &write;
            file->pMethods = &current->m_methods;
        }
        return rc;
    }
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        {
            const std::lock_guard lock(current->m_mutex);
            current->m_writers.push_back(std::this_thread::get_id());
        }
        return current->m_real->xWrite(file, data, amount, offset);
    }

    static inline file_write_vfs* current = nullptr;
    sqlite3_vfs* m_plain;
    sqlite3_vfs m_hooked;
    std::mutex m_mutex;
    const sqlite3_io_methods* m_real = nullptr;
    sqlite3_io_methods m_methods{};
    std::vector<std::thread::id> m_writers;
};

class SqliteProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("t.sqlite"));
        sqlite::create_database(path, test_schema);
        conn.set_base_directory(dir.path());
        conn.open(QStringLiteral("Provider=SQLite;Data Source=t.sqlite;Persist Security Info=False"));
    }

    temp_dir dir;
    QString path;
    connection conn;
};

} // namespace

TEST_F(SqliteProvider, NeverCreatesAFileOnOpen)
{
    connection other;
    other.set_base_directory(dir.path());
    EXPECT_THROW(other.open(QStringLiteral("Provider=SQLite;Data Source=missing.sqlite")),
                 database_error);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing.sqlite"))));
    EXPECT_EQ(other.state(), connection::state_closed);

    QFile junk(dir.file(QStringLiteral("junk.sqlite")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(other.open(QStringLiteral("Provider=SQLite;Data Source=junk.sqlite")), database_error);
    EXPECT_THROW(other.open(QStringLiteral("Provider=Nonesuch;Data Source=t.sqlite")), database_error);
}

TEST_F(SqliteProvider, TextsRoundTripThroughBoundParameters)
{
    const QString tricky[] = {
        QStringLiteral("O'Brien's \"quote\""), QStringLiteral("50%"), QStringLiteral("a_b"),
        QString(300, QChar(u'米')), QString::fromUtf16(u"𠀀 outside the BMP 🍚"),
        QStringLiteral("[x]; DROP TABLE item; --"), QString(),
        // Half a character, as rows an earlier program stored hold it: read back unit for unit,
        // never merged with the character after it.
        QChar(0xD800) + QStringLiteral("乙"), QStringLiteral("乙") + QChar(0xDC00), QStringLiteral("乙")};
    for (const QString& s : tricky)
        conn.execute(QStringLiteral("INSERT INTO named (name, beizhu) VALUES(?, ?)"), {s, s});
    for (const QString& s : tricky) {
        recordset rs = conn.execute(QStringLiteral("SELECT * FROM named WHERE name=?"), {s});
        ASSERT_FALSE(rs.eof()) << s.toStdString();
        EXPECT_EQ(rs.collect(u"beizhu").text_payload(), s);
        rs.move_next();
        EXPECT_TRUE(rs.eof());
    }
    recordset count = conn.execute(QStringLiteral("SELECT count(*) AS n FROM item"));
    EXPECT_EQ(count.collect(u"n").int_payload(), 0); // the injection text stayed a value
}

TEST_F(SqliteProvider, ValueTypesAndPermissionWords)
{
    const quint32 words[] = {0x0u, 0x1FFFu, 0x80000000u, 0x80001FFFu, 0xFFFFFFFFu};
    for (quint32 w : words)
        conn.execute(QStringLiteral("INSERT INTO item (name, qty, n, riqi, word) VALUES(?,?,?,?,?)"),
                     {QStringLiteral("x"), 2.5, std::int32_t(-7), ole_date(2024, 3, 1, 8, 30, 0),
                      variant(w)});
    recordset rs = conn.execute(QStringLiteral("SELECT * FROM item"));
    for (quint32 w : words) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.collect(u"id").type(), VT_I4);
        EXPECT_EQ(rs.collect(u"QTY").type(), VT_R8); // names are case-insensitive
        EXPECT_EQ(rs.collect(u"qty").real_payload(), 2.5);
        EXPECT_EQ(rs.collect(u"n").int_payload(), -7);
        EXPECT_EQ(rs.collect(u"riqi").type(), VT_DATE);
        EXPECT_EQ(rs.collect(u"riqi").date_payload().iso_text(), QStringLiteral("2024-03-01 08:30:00"));
        EXPECT_EQ(rs.collect(u"word").type(), VT_I4);
        EXPECT_EQ(quint32(std::int32_t(rs.collect(u"word").int_payload())), w);
        rs.move_next();
    }
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.collect(u"name"), database_error); // past EOF
    rs.move_first();
    EXPECT_THROW(rs.collect(u"no_such_column"), database_error);
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT NULL AS x")).collect(u"x").type(), VT_NULL);
    // Dates are stored in the one text form whose order is time order.
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT riqi || '' AS t FROM item")).collect(u"t").text_payload(),
              QStringLiteral("2024-03-01 08:30:00"));
}

TEST_F(SqliteProvider, UpdateWritesChangedFieldsOfTheCurrentRowOnly)
{
    for (const char16_t* n : {u"a", u"b", u"c"})
        conn.execute(QStringLiteral("INSERT INTO named (name, beizhu) VALUES(?, '')"), {QString::fromUtf16(n)});
    recordset rs = conn.execute(QStringLiteral("SELECT * FROM named WHERE name<>?"), {QStringLiteral("a")});
    while (!rs.eof()) {
        rs.set_collect(u"beizhu", rs.collect(u"name").text_payload() + QStringLiteral("!"));
        rs.update();
        rs.move_next();
    }
    // A second recordset open at the same time sees the committed values.
    recordset check = conn.execute(QStringLiteral("SELECT * FROM named"));
    QStringList seen;
    for (; !check.eof(); check.move_next())
        seen << check.collect(u"beizhu").text_payload();
    EXPECT_EQ(seen, (QStringList{QString(), QStringLiteral("b!"), QStringLiteral("c!")}));

    recordset gone = conn.execute(QStringLiteral("SELECT * FROM named WHERE name='b'"));
    conn.execute(QStringLiteral("DELETE FROM named WHERE name='b'"));
    gone.set_collect(u"beizhu", QStringLiteral("late"));
    EXPECT_THROW(gone.update(), database_error); // the row cannot be located any more

    recordset computed = conn.execute(QStringLiteral("SELECT max(name) AS m FROM named"));
    computed.set_collect(u"m", QStringLiteral("z"));
    EXPECT_THROW(computed.update(), database_error);
}

// Rows of a table without an id, stored twice alike, are told apart by their keys: a row is
// opened again and deleted by its key alone.
TEST_F(SqliteProvider, RowsAreOpenedAgainAndDeletedByTheirKeys)
{
    for (int i = 0; i < 3; ++i)
        conn.execute(QStringLiteral("INSERT INTO named (name, beizhu) VALUES('twin', ?)"), {QString::number(i)});
    recordset listed = conn.execute(QStringLiteral("SELECT * FROM named"));
    std::vector<variant> keys;
    for (; !listed.eof(); listed.move_next())
        keys.push_back(listed.row_key());
    ASSERT_EQ(keys.size(), 3u);

    recordset second = conn.open_row(QStringLiteral("named"), keys[1]);
    ASSERT_FALSE(second.eof());
    EXPECT_EQ(second.collect(u"beizhu").text_payload(), QStringLiteral("1"));
    second.delete_current();
    QStringList left;
    for (recordset rs = conn.execute(QStringLiteral("SELECT beizhu FROM named")); !rs.eof(); rs.move_next())
        left << rs.collect(u"beizhu").text_payload();
    EXPECT_EQ(left, (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
    EXPECT_TRUE(conn.open_row(QStringLiteral("named"), keys[1]).eof());
    EXPECT_THROW(second.delete_current(), database_error) << "nothing left to delete";

    // The key of a table with an id is that id.
    conn.execute(QStringLiteral("INSERT INTO item (id, name) VALUES(40, 'x')"));
    recordset item = conn.open_row(QStringLiteral("item"), variant(std::int32_t(40)));
    ASSERT_FALSE(item.eof());
    EXPECT_EQ(item.row_key().int_payload(), 40);
    EXPECT_FALSE(conn.execute(QStringLiteral("SELECT name FROM item")).has_row_key());
}

TEST_F(SqliteProvider, IdentityBatchAndAutoincrement)
{
    recordset id = conn.execute(QStringLiteral("SET NOCOUNT ON ;INSERT INTO  item (name)  VALUES(?);  "
                                               "SELECT @@IDENTITY AS 'id' "),
                                {QStringLiteral("x")});
    ASSERT_FALSE(id.eof());
    EXPECT_EQ(id.collect(u"id").int_payload(), 1);
    conn.execute(QStringLiteral("DELETE FROM item"));
    conn.execute(QStringLiteral("INSERT INTO  item (name)  VALUES(?) "), {QStringLiteral("y")});
    EXPECT_EQ(conn.execute(QStringLiteral(" SELECT @@IDENTITY AS id ")).collect(u"id").int_payload(), 2);
}

TEST_F(SqliteProvider, DateDiffCountsCalendarDays)
{
    struct row { const char16_t* interval; const char16_t* a; const char16_t* b; long long days; };
    const row rows[] = {
        {u"d", u"2024-03-01 23:59:59", u"2024-03-02 00:00:00", 1},
        {u"dd", u"2024-03-02", u"2024-03-01 12:00:00", -1},
        {u"d", u"2024-02-28", u"2024-03-01", 2},
        {u"m", u"2023-12-31", u"2024-01-01", 1},
        {u"yyyy", u"2023-12-31", u"2024-01-01", 1},
    };
    for (const row& r : rows) {
        recordset rs = conn.execute(QStringLiteral("SELECT DateDiff(?, ?, ?) AS n"),
                                    {QString::fromUtf16(r.interval), QString::fromUtf16(r.a),
                                     QString::fromUtf16(r.b)});
        EXPECT_EQ(rs.collect(u"n").int_payload(), r.days) << QString::fromUtf16(r.a).toStdString();
    }
    conn.execute(QStringLiteral("INSERT INTO item (riqi) VALUES(?)"), {ole_date(2024, 3, 1, 18, 0, 0)});
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT * FROM item WHERE DateDiff(dd,?,riqi)=0"),
                           {QStringLiteral("2024-03-01")}).record_count(), 1u);
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT getdate() AS t")).collect(u"t").type(), VT_BSTR);
}

TEST_F(SqliteProvider, TransactionsEndEvenWhenCommitFails)
{
    conn.begin_trans();
    conn.execute(QStringLiteral("INSERT INTO named (name) VALUES('gone')"));
    conn.rollback_trans();
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT * FROM named")).record_count(), 0u);

    // A deferred constraint makes COMMIT itself fail.
    conn.execute(QStringLiteral("CREATE TABLE parent (id INTEGER PRIMARY KEY)"));
    conn.execute(QStringLiteral("CREATE TABLE child (pid INTEGER REFERENCES parent(id) "
                                "DEFERRABLE INITIALLY DEFERRED)"));
    conn.execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    conn.begin_trans();
    conn.execute(QStringLiteral("INSERT INTO child (pid) VALUES(42)"));
    EXPECT_THROW(conn.commit_trans(), database_error);
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT * FROM child")).record_count(), 0u);
    EXPECT_THROW(conn.rollback_trans(), database_error); // nothing left to roll back
}

TEST_F(SqliteProvider, OpeningAnOlderFileWaitsForAnotherProgramsLock)
{
    // A file not yet in WAL mode, as older versions left it, locked by another program: the
    // open waits for the lock as any statement does instead of failing at once on the change of
    // journal mode. The other program lets go while the open waits.
    for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(lock);
        const QString name = QStringLiteral("old%1.sqlite").arg(lock[6] == 'I' ? 1 : 2);
        sqlite::create_database(dir.file(name), test_schema);
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file(name).toUtf8().constData(), &raw), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
        ASSERT_EQ(sqlite3_exec(other.get(), lock, nullptr, nullptr, nullptr), SQLITE_OK);
        int waits = 0;
        bool let_go = false;
        const sleep_hook_vfs hook([&] {
            ++waits;
            if (!let_go)
                let_go = sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        });
        connection opened;
        opened.set_base_directory(dir.path());
        EXPECT_NO_THROW(opened.open(QStringLiteral("Provider=SQLite;Data Source=") + name));
        EXPECT_GE(waits, 1) << "opened without waiting for the lock";
        EXPECT_TRUE(let_go);
        if (opened.state() != connection::state_closed) {
            EXPECT_EQ(opened.execute(QStringLiteral("PRAGMA journal_mode")).collect_at(0).text_payload(),
                      QStringLiteral("wal"));
        }
    }
}

TEST_F(SqliteProvider, AChangeWaitsForAnotherProgramsWriteLockAskingItsCaller)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Asked between short steps; stopping gives the wait up at once, no transaction begun (a
    // wait that went on past the stop would ask again).
    int asked = 0;
    try {
        conn.begin_trans([&] { return ++asked < 4; });
        ADD_FAILURE() << "began on a locked book";
    } catch (const database_error& e) {
        EXPECT_TRUE(e.locked_by_another()) << e.what();
        EXPECT_EQ(e.code(), E_FAIL_CODE);
    }
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(conn.in_transaction());

    // The other program lets go while the caller is asked: the change begins.
    conn.begin_trans([&] {
        sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr);
        return true;
    });
    EXPECT_TRUE(conn.in_transaction());
    conn.execute(QStringLiteral("INSERT INTO named (name) VALUES('mine')"));
    conn.commit_trans();
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT * FROM named")).record_count(), 1u);
}

// A book still in its rollback journal (an older one, before the start has upgraded it): another
// program reading it keeps a commit from writing. Once the commit has waited its busy timeout it
// fails as the book held by another program, nothing of it written and no transaction left.
TEST_F(SqliteProvider, ACommitThatAnotherProgramsReadingHoldsUpFailsAsTheBookHeldByIt)
{
    const QString older = dir.file(QStringLiteral("older.sqlite"));
    sqlite::create_database(older, test_schema);
    const QByteArray before = [&] {
        QFile f(older);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(older.toUtf8().constData(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN; SELECT count(*) FROM named", nullptr, nullptr, nullptr), SQLITE_OK);
    int waits = 0;
    const sleep_hook_vfs no_sleep([&] { ++waits; }, false);
    connection book;
    book.set_wal_after_upgrade(true);
    book.open(QStringLiteral("Provider=SQLite;Data Source=") + older);
    book.begin_trans();
    book.execute(QStringLiteral("INSERT INTO named (name) VALUES('mine')"));
    try {
        book.commit_trans();
        ADD_FAILURE() << "committed while another program read the book";
    } catch (const database_error& e) {
        EXPECT_TRUE(e.locked_by_another()) << e.what();
    }
    EXPECT_GT(waits, 0) << "waited for the reader";
    EXPECT_FALSE(book.in_transaction());
    book.close();
    ASSERT_EQ(sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(older + QStringLiteral("-journal")));
}

// The system message under a database error: the system's own codes have the text a Chinese
// system gives; the OLE DB and ADO codes have none there, so they get the runtime's generic text.
TEST(DatabaseError, SystemMessages)
{
    const struct {
        std::uint32_t code;
        const char16_t* text;
    } cases[] = {
        {0x80004005u, u"未指定的错误"},
        {0x80004001u, u"未实现"},
        {0x80070057u, u"参数错误。"},
        {0x8007000Eu, u"内存不足，无法完成此操作。"},
        {0x8002000Au, u"超出当前范围。"},
        {0x80040E14u, u"IDispatch error #3092"},
        {0x80040E2Fu, u"IDispatch error #3119"},
        {0x80040E4Eu, u"IDispatch error #3150"},
        {0x80040E10u, u"IDispatch error #3088"},
        {0x80040E99u, u"IDispatch error #3225"},
        {0x80040200u, u"IDispatch error #0"},
        {0x800401FFu, u"Unknown error 0x800401FF"},
        {0x800A0BCDu, u"Unknown error 0x800A0BCD"},
        {0x800A0E78u, u"Unknown error 0x800A0E78"},
        {0x800A1234u, u"Unknown error 0x800A1234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(database_error::system_message(std::int32_t(c.code)), QString::fromUtf16(c.text))
            << std::hex << c.code;
}

TEST_F(SqliteProvider, LargeResultsReadForwardAndKeepWhatTheStatementRead)
{
    const int n = 1000; // several batches
    conn.begin_trans();
    for (int i = 0; i < n; ++i)
        conn.execute(QStringLiteral("INSERT INTO item (name, n) VALUES(?, ?)"),
                     {QStringLiteral("r%1").arg(i), std::int32_t(i)});
    conn.commit_trans();

    recordset rs = conn.execute(QStringLiteral("SELECT * FROM item"));
    int seen = 0;
    for (; seen < 300; ++seen, rs.move_next())
        ASSERT_EQ(rs.collect(u"n").int_payload(), seen);
    // Changes made now do not show in the rows the recordset still has to read...
    conn.execute(QStringLiteral("UPDATE item SET name='changed'"));
    conn.execute(QStringLiteral("DELETE FROM item WHERE n >= 900"));
    // ...and a row past the first batches can still be updated by its key.
    rs.set_collect(u"name", QStringLiteral("kept"));
    rs.update();
    for (; !rs.eof(); rs.move_next(), ++seen) {
        ASSERT_EQ(rs.collect(u"n").int_payload(), seen);
        if (seen > 300) {
            ASSERT_EQ(rs.collect(u"name").text_payload(), QStringLiteral("r%1").arg(seen));
        }
    }
    EXPECT_EQ(seen, n);
    EXPECT_EQ(rs.record_count(), std::size_t(n));
    EXPECT_THROW(rs.move_first(), database_error); // the first rows were let go

    recordset check = conn.execute(QStringLiteral("SELECT * FROM item WHERE name='kept'"));
    ASSERT_FALSE(check.eof());
    EXPECT_EQ(check.collect(u"n").int_payload(), 300);
    EXPECT_EQ(check.record_count(), 1u);
    check.move_first(); // nothing let go yet
    EXPECT_FALSE(check.eof());

    // A recordset outlives its connection with every row.
    recordset open = conn.execute(QStringLiteral("SELECT * FROM item"));
    conn.close();
    std::size_t left = 0;
    for (; !open.eof(); open.move_next())
        ++left;
    EXPECT_EQ(left, 900u);
}

// Statements are kept between runs: a run sees its own values, the columns of the schema as it
// is now, and a statement whose run failed runs again.
TEST_F(SqliteProvider, KeptStatementsRunAgainWithTheirOwnValuesAndTheSchemaAsItIs)
{
    const QString insert = QStringLiteral("INSERT INTO named (name, beizhu) VALUES(?, ?)");
    const QString select_all = QStringLiteral("SELECT * FROM named WHERE name=?");
    conn.execute(insert, {QStringLiteral("米"), QStringLiteral("一")});
    conn.execute(insert, {QStringLiteral("面"), QStringLiteral("二")});
    EXPECT_EQ(conn.execute(select_all, {QStringLiteral("面")}).collect(u"beizhu").text_payload(),
              QStringLiteral("二"));
    EXPECT_EQ(conn.execute(select_all, {QStringLiteral("米")}).collect(u"beizhu").text_payload(),
              QStringLiteral("一"));

    conn.execute(QStringLiteral("ALTER TABLE named ADD COLUMN extra TEXT DEFAULT 'x'"));
    recordset widened = conn.execute(select_all, {QStringLiteral("米")});
    EXPECT_EQ(widened.collect(u"extra").text_payload(), QStringLiteral("x"));

    conn.execute(QStringLiteral("CREATE UNIQUE INDEX ix_named_name ON named (name)"));
    EXPECT_THROW(conn.execute(insert, {QStringLiteral("米"), QStringLiteral("三")}), database_error);
    conn.execute(insert, {QStringLiteral("粥"), QStringLiteral("四")});
    EXPECT_EQ(conn.execute(select_all, {QStringLiteral("粥")}).collect(u"beizhu").text_payload(),
              QStringLiteral("四"));
}

// The commit of a long change leaves copying its WAL pages into the book's file to a thread of
// the session's: the caller (a window asking its save's progress) writes none of them itself,
// so nothing long follows its last ask. With no thread to be had, the commit copies them, as
// SQLite does.
TEST_F(SqliteProvider, ALongChangesCommitLeavesCopyingTheWalIntoTheFileToAThreadOfItsOwn)
{
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "a thread to be had" : "no thread to be had");
        file_write_vfs watched;
        std::optional<no_threads> none;
        if (!threads) {
            none.emplace();
            if (no_threads::thread_starts())
                GTEST_SKIP() << "this system starts a thread whatever stack it asks for";
        }
        connection writer;
        writer.set_base_directory(dir.path());
        writer.open(QStringLiteral("Provider=SQLite;Data Source=t.sqlite"));
        // Some 1,500 pages, past the 1,000 a commit copies after.
        writer.begin_trans();
        writer.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                                      "WHERE x<6000) INSERT INTO named (name, beizhu) SELECT x, "
                                      "printf('%.900c', 'x') FROM c"));
        writer.commit_trans();
        const std::vector<std::thread::id> writers = watched.writers();
        const auto by_caller = std::count(writers.begin(), writers.end(), std::this_thread::get_id());
        if (threads)
            EXPECT_EQ(by_caller, 0);
        else
            EXPECT_GT(by_caller, 0);
        writer.close();
        EXPECT_EQ(conn.execute(QStringLiteral("SELECT count(*) AS n FROM named")).collect(u"n").int_payload(),
                  threads ? 6000 : 12000);
    }
}
