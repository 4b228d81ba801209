/*
 * Tests the settings layer: database connection settings saved to and loaded from an ini file in
 * the program directory, the password kept apart in a scrambled private file, connection strings
 * built from the settings, and the start of the data layer that connects, asks again on failure
 * and saves what worked. Each test gets its own temporary program directory and reset globals
 * through the Settings fixture. Tests act on the globals db_settings, data_doc and db_connection,
 * then check the files on disk and the messages caught by a test message sink.
 */
#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "data/settings/password_file.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/profile/profile_file.h"
#include "platform/ui/message_sink.h"

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content rather than failing the test.
QByteArray read_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int file_mode(const QString& path)
{
    struct stat st {};
    // Masking with 07777 keeps only the permission bits, so a private file compares as 0600
    // whatever its file type bits are; -1 when stat fails never matches a real mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A program directory of its own and fresh globals for every test.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // app_dir is set before init_app_data runs, so every settings and password file a test
        // touches lands in this test's own directory.
        app_dir = dir.path();
        // The globals outlive each test, so db_settings goes back to a default-constructed value
        // before the test starts.
        db_settings = jgdb_settings();
        init_app_data();
    }
    void TearDown() override
    {
        // The tests' sinks capture local vectors by reference; clearing the sink keeps a later
        // message from reaching a destroyed vector.
        ui::set_message_sink(nullptr);
        // TearDown dereferences db_connection, so every test relies on it existing after
        // init_app_data, whether or not a connection was opened.
        db_connection->close();
    }

    void make_database(const QString& name)
    {
        ado::sqlite::create_database(dir.file(name), "CREATE TABLE t (x int);");
    }

    temp_dir dir;
};

TEST_F(Settings, WithoutFilesTheDefaultsAndTheSqlServerFormAreUsed)
{
    // No settings file exists yet, and the load still returns 1 with the defaults kept.
    EXPECT_EQ(load_db_settings(), 1);
    EXPECT_EQ(db_settings, jgdb_settings());
    EXPECT_EQ(db_settings.provider, "SQLNCLI10");
    EXPECT_EQ(db_settings.data_base_name, "book_db");
    // The server form names every key, including those with empty values.
    EXPECT_EQ(build_connection_string(db_settings),
              "Provider=SQLNCLI10;Integrated Security=;Persist Security Info=False;Data Source=;"
              "Initial Catalog=book_db;User ID=;Password=;Initial File Name=;Server SPN=");
    EXPECT_EQ(load_auto_ruku(), 0);
    EXPECT_EQ(load_jiesuanri(), 31);
    EXPECT_EQ(data_doc->sql_server_dialect, 1);

    ASSERT_EQ(permission_bits.size(), 14u);
    // Putting the bits in a set proves all 14 are distinct.
    EXPECT_EQ(std::set<quint32>(permission_bits.begin(), permission_bits.end()).size(), 14u);
    EXPECT_EQ(permission_bits[12], 0x80000000u);
    EXPECT_EQ(permission_bits[13], 0x1000u);
}

TEST_F(Settings, EmptyDatabaseNameGivesTheFileForm)
{
    jgdb_settings s;
    s.provider = "SQLite";
    s.server = "data/book.db";
    // An empty database name picks the file form: only Provider, Data Source and Persist Security
    // Info, with user and password left out.
    s.data_base_name = "";
    s.user_name = "ignored";
    s.password = "ignored";
    EXPECT_EQ(build_connection_string(s),
              "Provider=SQLite;Data Source=data/book.db;Persist Security Info=False");
}

TEST_F(Settings, ValuesCannotAddKeysToTheConnectionString)
{
    jgdb_settings s;
    s.provider = "SQLNCLI10";
    // Each value carries ';', '=' or quotes. Parsing the built string must give every value back
    // whole, so "db;Provider=SQLite" stays the Data Source and Provider stays SQLNCLI10.
    s.server = "db;Provider=SQLite";
    s.data_base_name = "book_db;Initial Catalog=master";
    s.user_name = "o'brien";
    s.password = "p\"w;d=1 ";
    const ado::connection_string sql = ado::connection_string::parse(build_connection_string(s));
    EXPECT_EQ(sql.value("Provider"), s.provider);
    EXPECT_EQ(sql.value("Data Source"), s.server);
    EXPECT_EQ(sql.value("Initial Catalog"), s.data_base_name);
    EXPECT_EQ(sql.value("User ID"), s.user_name);
    EXPECT_EQ(sql.value("Password"), s.password);
    EXPECT_EQ(sql.value("Persist Security Info"), "False");

    s.data_base_name.clear();
    // The same holds in the file form: the injected Provider stays inside Data Source.
    s.server = "x.db;Provider=SQLNCLI10";
    const ado::connection_string file = ado::connection_string::parse(build_connection_string(s));
    EXPECT_EQ(file.value("Provider"), "SQLNCLI10");
    EXPECT_EQ(file.value("Data Source"), s.server);
}

TEST_F(Settings, SaveWritesTheFourKeysAndLoadReadsThemBack)
{
    // A key in another section is written first, to prove that saving the ado keys leaves the rest
    // of the file alone.
    ASSERT_TRUE(profile::write_string(settings_file_path(), "caigou", "auto_ruku", "1"));
    db_settings.provider = "SQLite";
    // A non-ASCII file name checks that the ini keeps the text intact.
    db_settings.server = "库房.db";
    db_settings.data_base_name = "";
    db_settings.user_name = "";
    db_settings.password = "secret";
    ASSERT_EQ(save_db_settings(), 1);

    const QString ini = settings_file_path();
    EXPECT_EQ(profile::get_string(ini, "ado", "provider", "<missing>"), "SQLite");
    EXPECT_EQ(profile::get_string(ini, "ado", "server", "<missing>"), QString("库房.db"));
    EXPECT_EQ(profile::get_string(ini, "ado", "data_base_name", "<missing>"), "");
    EXPECT_EQ(profile::get_string(ini, "ado", "user_name", "<missing>"), "");
    EXPECT_EQ(load_auto_ruku(), 1) << "other sections are kept";
    EXPECT_FALSE(read_bytes(ini).contains("secret"));

    const jgdb_settings saved = db_settings;
    db_settings = jgdb_settings();
    ASSERT_EQ(load_db_settings(), 1);
    // Comparing the whole struct shows the empty database name came back empty rather than as the
    // default book_db.
    EXPECT_EQ(db_settings, saved) << "the empty database name is a value, not the default";
}

TEST_F(Settings, LongSettingValuesAreCutTo259Characters)
{
    // At 300 characters the value is longer than the limit, so the load must keep exactly the
    // first 259.
    const QString server = QString(300, u's');
    ASSERT_TRUE(profile::write_string(settings_file_path(), "ado", "server", server));
    load_db_settings();
    EXPECT_EQ(db_settings.server, server.left(259));
}

TEST_F(Settings, PasswordFileRoundTripsScrambled)
{
    // An earlier file readable by others is replaced by a private one.
    QFile earlier(password_file_path());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    // A world-readable earlier file; after each save below, its mode must be 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(password_file_path()).constData(), 0644), 0);

    // The cases are empty, short, non-ASCII with connection-string separators, and 300 characters,
    // longer than the 259 kept for ini values.
    const QString passwords[] = {"", "sa", "秘密;pa'ss\"word=", QString(300, u'p')};
    for (const QString& password : passwords) {
        db_settings.password = password;
        ASSERT_EQ(save_db_settings(), 1);
        const QByteArray file = read_bytes(password_file_path());
        if (!password.isEmpty()) {
            EXPECT_FALSE(file.contains(password.toUtf8())) << "plain UTF-8";
            // The raw UTF-16 bytes are searched as well, so neither common encoding of the
            // password appears in the file.
            EXPECT_FALSE(file.contains(QByteArray(reinterpret_cast<const char*>(password.utf16()),
                                                  password.size() * 2)))
                << "plain UTF-16";
        }
        EXPECT_EQ(file_mode(password_file_path()), 0600);
        // Setting a stale value before loading makes a load that leaves the password untouched
        // fail the check.
        db_settings.password = "stale";
        ASSERT_EQ(load_db_settings(), 1);
        EXPECT_EQ(db_settings.password, password);
    }
    // The same password never gives the same file.
    EXPECT_NE(scramble_password("sa"), scramble_password("sa"));
}

// The password file is replaced when its password changes, or when it is not a private valid
// one; a start with the same password leaves it alone.
TEST_F(Settings, APasswordFileIsWrittenOnlyWhenWhatItHoldsChanges)
{
    // The inode tells a file replaced by a new one apart from one left in place; a failed stat
    // returns 0.
    const auto inode = [] {
        struct stat st {};
        ::stat(QFile::encodeName(password_file_path()).constData(), &st);
        return st.st_ino;
    };
    db_settings.password = "sa";
    ASSERT_EQ(save_db_settings(), 1);
    const auto first = inode();
    const QByteArray content = read_bytes(password_file_path());
    // Saving the same password again keeps both the inode and the bytes.
    ASSERT_EQ(save_db_settings(), 1);
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(read_bytes(password_file_path()), content);

    // Group-readable mode alone makes the next save replace the file, even with the same password.
    ASSERT_EQ(::chmod(QFile::encodeName(password_file_path()).constData(), 0640), 0);
    ASSERT_EQ(save_db_settings(), 1);
    EXPECT_NE(inode(), first);
    EXPECT_EQ(file_mode(password_file_path()), 0600);

    const auto private_one = inode();
    db_settings.password = "other";
    ASSERT_EQ(save_db_settings(), 1);
    EXPECT_NE(inode(), private_one);
    ASSERT_EQ(load_db_settings(), 1);
    EXPECT_EQ(db_settings.password, "other");
}

TEST_F(Settings, BadPasswordFilesGiveAnEmptyPassword)
{
    // Missing, damaged and truncated files all read as no password.
    db_settings.password = "x";
    // With no password file, the load still succeeds and gives an empty password.
    ASSERT_EQ(load_db_settings(), 1);
    EXPECT_EQ(db_settings.password, "");

    QByteArray good = scramble_password("secret");
    QByteArray flipped = good;
    // Flipping the lowest bit of the middle byte damages otherwise valid scrambled content.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
    // Plain text, one flipped bit and a cut to 10 bytes each load with result 1 and an empty
    // password.
    for (const QByteArray& content : {QByteArray("secret"), flipped, good.left(10)}) {
        QFile f(password_file_path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        db_settings.password = "x";
        EXPECT_EQ(load_db_settings(), 1);
        EXPECT_EQ(db_settings.password, "");
    }
}

TEST_F(Settings, UnreadableOrUnwritablePasswordFileIsReported)
{
    // A directory in the file's place can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("pwor.dll"));
    // A path that exists but cannot be read as a file makes the load return 0, unlike a missing
    // file.
    EXPECT_EQ(load_db_settings(), 0);
    EXPECT_EQ(db_settings.password, "");

    db_settings.user_name = "sa";
    // The save reports 0, but the ini keys are still written, as the next check shows.
    EXPECT_EQ(save_db_settings(), 0);
    EXPECT_EQ(profile::get_string(settings_file_path(), "ado", "user_name"), "sa")
        << "the ini keys are written all the same";
}

TEST_F(Settings, ScreenKeysKeepTheirValues)
{
    save_auto_ruku(1);
    save_jiesuanri(25);
    EXPECT_EQ(load_auto_ruku(), 1);
    EXPECT_EQ(load_jiesuanri(), 25);
    save_auto_ruku(0);
    // The stored 0 wins over the default argument 7.
    EXPECT_EQ(load_auto_ruku(7), 0);
    EXPECT_EQ(profile::get_string(settings_file_path(), "tongji", "jiesuanri"), "25");
}

TEST_F(Settings, ConnectingToAFileDatabaseSelectsTheFileDialect)
{
    make_database("book.db");
    db_settings.provider = "SQLite";
    db_settings.server = "book.db"; // relative: found in the program's directory
    db_settings.data_base_name = "";
    ASSERT_EQ(connect_database(), 1);
    EXPECT_TRUE(db_connection->is_open());
    // A SQLite connection switches data_doc to dialect 0.
    EXPECT_EQ(data_doc->sql_server_dialect, 0);
}

TEST_F(Settings, AFailedConnectionLeavesTheDialect)
{
    db_settings.provider = "SQLite";
    db_settings.server = "missing.db";
    db_settings.data_base_name = "";
    // A missing file fails rather than being created, and the dialect stays at 1 from init.
    EXPECT_EQ(connect_database(), 0);
    EXPECT_FALSE(db_connection->is_open());
    EXPECT_EQ(data_doc->sql_server_dialect, 1);
    EXPECT_FALSE(QFile::exists(dir.file("missing.db"))) << "no database is created";

    db_settings.provider = "NoSuchProvider";
    EXPECT_EQ(connect_database(), 0);
    EXPECT_EQ(data_doc->sql_server_dialect, 1);
}

TEST_F(Settings, StartUpCancelledShowsTheMessageAndWritesNoFile)
{
    std::vector<ui::message> shown;
    ui::set_message_sink([&](const ui::message& m) {
        shown.push_back(m);
        return ui::answer_ok;
    });
    int asked = 0;
    // The first call supplies settings that fail again; the second returns false, which cancels
    // the start.
    const auto ask = [&] {
        ++asked;
        if (asked == 1) { // the user enters settings that fail again
            db_settings.provider = "SQLite";
            db_settings.server = "missing.db";
            db_settings.data_base_name = "";
            db_settings.password = "pw";
            return true;
        }
        return false;
    };

    // The defaults fail, then the entered settings fail, then the user cancels: two asks and one
    // message.
    EXPECT_FALSE(start_data_layer(ask));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString("无法连接据库!\r\n\r\n现在软件将关闭,请联系管理员。"));
    EXPECT_EQ(shown[0].caption, QString("启动失败"));
    EXPECT_EQ(shown[0].icon, ui::icon_exclamation);
    EXPECT_EQ(shown[0].buttons, ui::buttons_ok);
    EXPECT_EQ(shown[0].owner, nullptr);
    // No settings worked, so neither file is written.
    EXPECT_FALSE(QFile::exists(settings_file_path()));
    EXPECT_FALSE(QFile::exists(password_file_path()));
}

// A book without the tables the upgrade adds columns to: its first step fails, so the users
// never get their ids; the start ends naming that step and why (not the ids it left missing),
// and the book stays as it was.
TEST_F(Settings, StartUpEndsWithTheWordsOfTheUpgradeStepThatStoppedIt)
{
    // The book has only user_info, so the upgrade's first step finds no shipin_info table.
    const QString declared = QStringLiteral("CREATE TABLE user_info (name TEXT PRIMARY KEY, mima TEXT, leibie TEXT)");
    ado::sqlite::create_database(dir.file("book.db"), declared + QStringLiteral(";"));
    std::vector<ui::message> shown;
    ui::set_message_sink([&](const ui::message& m) {
        shown.push_back(m);
        return ui::answer_ok;
    });
    db_settings.provider = "SQLite";
    db_settings.server = "book.db";
    db_settings.data_base_name = "";

    // The settings already reach the file, so ask is not needed and returns false if it is called.
    EXPECT_FALSE(start_data_layer([] { return false; }));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().caption, QStringLiteral("启动失败"));
    EXPECT_EQ(shown.back().text, QStringLiteral("无法使用这个数据库!\r\n\r\n数据库升级没有完成:物资基本信息没能加上保质天数这一项。"
                                                "原因:no such table: shipin_info\r\n\r\n现在软件将关闭,请联系管理员。"))
        << shown.back().text.toStdString();
    ado::connection book;
    book.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.file("book.db"));
    // user_info still has its declared SQL, so the failed upgrade left the book unchanged.
    EXPECT_EQ(book.execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='user_info'")).collect(u"sql").text_payload(),
              declared);
}

TEST_F(Settings, StartUpSavesTheSettingsThatWorked)
{
    make_database("book.db");
    std::vector<ui::message> shown;
    ui::set_message_sink([&](const ui::message& m) {
        shown.push_back(m);
        return ui::answer_ok;
    });
    int asked = 0;
    const auto ask = [&] {
        // Each call supplies working file settings, so start_data_layer asks once and connects on
        // the second try.
        ++asked; // the defaults name an SQL Server that is not there
        db_settings.provider = "SQLite";
        db_settings.server = "book.db";
        db_settings.data_base_name = "";
        db_settings.password = "pw";
        return true;
    };

    EXPECT_TRUE(start_data_layer(ask));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(data_doc->sql_server_dialect, 0);
    EXPECT_EQ(profile::get_string(settings_file_path(), "ado", "server"), "book.db");
    EXPECT_EQ(profile::get_string(settings_file_path(), "ado", "data_base_name", "<missing>"), "");

    // Reloading from fresh defaults shows that the saved settings, including the password from its
    // own file, are read back.
    db_settings = jgdb_settings();
    load_db_settings();
    EXPECT_EQ(db_settings.provider, "SQLite");
    EXPECT_EQ(db_settings.password, "pw");
}

} // namespace
