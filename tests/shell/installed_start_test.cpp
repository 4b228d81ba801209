/*
 * Checks where the program looks for its files and what its first start does with a user's data
 * folder, using a fake installed prefix and home under temporary folders. choose_program_places
 * decides the folders, and lay_out_first_start makes the settings and book in a data folder.
 * ClarquentApp::init_instance then signs in, or refuses with exactly one message and no dialog.
 * Dialog answers are queued on scripted_dialogs, and messages land in recording_sink. The
 * root-only tests run checks in another account through as_other_user, whose int result is
 * compared with 0 or an expected exit code. The tests also run the storeroom-createdb command,
 * which makes a shared folder for a group.
 */
#include "shell_fixture.h"

#include "data/hanzi_table.h"
#include "data/settings/app_globals.h"
#include "resources/strings/app_strings.h"
#include "shell/clarquent_app.h"
#include "shell/file_book_check.h"
#include "shell/first_start.h"
#include "shell/program_places.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/profile/profile_file.h"

#include "folder_access.h"
#include "ui/recording_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

namespace {

// Returns the permission bits of path, including the setuid, setgid and sticky bits (07777 keeps
// all of them, so a shared folder reads back as 02770). Returns -1 when stat fails, so a missing
// file never equals an expected mode.
int file_mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Each case compares all four fields of the result, so a case that only cares about one field
// still pins the other three. An empty expected schema means the start is expected to lay nothing
// out.
TEST(ProgramPlaces, TheVariableTheInstalledPrefixOrTheProgramFileDecide)
{
    struct named_case {
        const char* why;
        QString variable;
        QString program_file_dir;
        bool installed;
        program_places expected;
    };
    const QString data_home = QStringLiteral("/home/u/.local/share");
    const QString share = QStringLiteral("/usr/share/storeroom");
    const named_case cases[] = {
        {"a build tree keeps its files beside the program file", {}, QStringLiteral("/src/build"), false,
         {QStringLiteral("/src/build"), QStringLiteral("/src/build/HanziKu.dat"), {},
          QStringLiteral("/src/build")}},
        {"scripts/run names run/; nothing is laid out for it", QStringLiteral("/src/run/"),
         QStringLiteral("/src/build"), false,
         {QStringLiteral("/src/run"), QStringLiteral("/src/run/HanziKu.dat"), {}, QStringLiteral("/src/run")}},
        {"installed: the user's data folder, made from the installed schema", {}, QStringLiteral("/usr/bin"),
         true,
         {QStringLiteral("/home/u/.local/share/storeroom"), share + QStringLiteral("/HanziKu.dat"),
          share + QStringLiteral("/schema/sqlite.sql"), QStringLiteral("/home/u/.local/share/storeroom")}},
        {"installed with the variable: a shared book is used as found, the hanzi table is installed, "
         "the account's own files stay in its data folder",
         QStringLiteral("/srv/book"), QStringLiteral("/usr/bin"), true,
         {QStringLiteral("/srv/book"), share + QStringLiteral("/HanziKu.dat"), {},
          QStringLiteral("/home/u/.local/share/storeroom")}},
        {"an unpacked package under another root is installed there", {},
         QStringLiteral("/tmp/root/usr/bin/"), true,
         {QStringLiteral("/home/u/.local/share/storeroom"),
          QStringLiteral("/tmp/root/usr/share/storeroom/HanziKu.dat"),
          QStringLiteral("/tmp/root/usr/share/storeroom/schema/sqlite.sql"),
          QStringLiteral("/home/u/.local/share/storeroom")}},
    };
    // The why text follows every failed field, so a failure report names the case as well as the
    // field.
    for (const named_case& c : cases) {
        const program_places got = choose_program_places(c.variable, c.program_file_dir, c.installed, data_home);
        EXPECT_EQ(got.app_dir, c.expected.app_dir) << c.why;
        EXPECT_EQ(got.hanzi_table_path, c.expected.hanzi_table_path) << c.why;
        EXPECT_EQ(got.first_start_schema, c.expected.first_start_schema) << c.why;
        EXPECT_EQ(got.user_files_dir, c.expected.user_files_dir) << c.why;
    }
    // installed_data_dir takes the bin folder's parent and adds share/storeroom: "/opt/x/bin"
    // gives "/opt/x/share/storeroom". The installed cases above rely on the same rule,
    // "/tmp/root/usr/bin/" giving "/tmp/root/usr/share/storeroom" despite the trailing slash.
    EXPECT_EQ(installed_data_dir(QStringLiteral("/opt/x/bin")), QStringLiteral("/opt/x/share/storeroom"));
}

TEST(DesktopEntry, NamesTheProgramByTheTitleItShowsAndStartsTheInstalledProgram)
{
    // Reads the desktop entry from the source tree, not from an install, so the file that gets
    // packaged is the one that is checked.
    QFile entry(QStringLiteral(STOREROOM_SOURCE_DIR "/packaging/storeroom.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QStringList lines;
    // Splitting on '\n' alone keeps any '\r' or trailing space on a line, and each contains()
    // below needs an exact line, so such a line would fail the test.
    for (const QByteArray& line : entry.readAll().split('\n'))
        lines << QString::fromUtf8(line);
    // The Name line must match res::app_title() exactly, so a change to the title string needs the
    // desktop entry changed with it.
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=") + res::app_title()));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=storeroom")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=storeroom")));
    // The window's class is the application's name (main.cpp), which ties it to the entry.
    EXPECT_TRUE(lines.contains(QStringLiteral("StartupWMClass=") + res::app_title()));
    EXPECT_TRUE(QFile::exists(QStringLiteral(STOREROOM_SOURCE_DIR "/packaging/icons/storeroom.svg")));
}

// A package's files as `cmake --install` lays them out under a prefix, and a user's home.
class InstalledStart : public ::testing::Test {
protected:
    // Runs before each test and gives it a fresh install: bin, the schema folder, and copies of
    // the built hanzi table and the source schema. The copies are fresh each time because a test
    // may delete the schema.
    void SetUp() override
    {
        // current_user and hanzi_table are program-wide state that an earlier start in the same
        // process may have filled. Clearing them means a later hanzi_table check shows what this
        // test's start read.
        current_user = {};
        hanzi_table.clear();
        ASSERT_TRUE(QDir().mkpath(prefix.file(QStringLiteral("bin"))));
        ASSERT_TRUE(QDir().mkpath(share() + QStringLiteral("/schema")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(STOREROOM_BINARY_DIR "/resources/HanziKu.dat"),
                                share() + QStringLiteral("/HanziKu.dat")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"),
                                share() + QStringLiteral("/schema/sqlite.sql")));
    }

    QString share() const { return prefix.file(QStringLiteral("share/storeroom")); }
    QString data_folder() const { return home.file(QStringLiteral(".local/share/storeroom")); }

    // Builds the start environment for an installed program in the fake prefix. With no variable
    // the book and settings go to the home's .local/share/storeroom, and with a variable app_dir
    // is that folder while the account's own files stay in the data folder. The fields are app
    // dir, hanzi table, first-start schema, home, profile file and user files dir.
    app_environment environment(const QString& app_dir_variable = {}) const
    {
        const program_places places = choose_program_places(
            app_dir_variable, prefix.file(QStringLiteral("bin")), true, home.file(QStringLiteral(".local/share")));
        return {places.app_dir, places.hanzi_table_path, places.first_start_schema, home.path(),
                home.file(QStringLiteral("profile.ini")), places.user_files_dir};
    }

    // Starts the program on a book file it cannot open: the start is refused, no dialog is
    // offered, and the one message names the file and why. Call under ASSERT_NO_FATAL_FAILURE.
    void start_refused_naming(const QString& book, const QString& reason, const char* why)
    {
        // The recordings are cleared first, so a case in a loop is not failed by messages or
        // dialogs from the case before it.
        sink.messages.clear();
        dialogs.seen.clear();
        {
            // The app lives in its own scope, so it is destroyed before the counts are taken, and
            // a message sent during its teardown would also count against the one allowed.
            ClarquentApp app(environment());
            EXPECT_FALSE(app.init_instance()) << why;
        }
        EXPECT_TRUE(dialogs.seen.isEmpty()) << why;
        // This is an ASSERT inside a void helper, so on failure only the helper returns. Callers
        // wrap it in ASSERT_NO_FATAL_FAILURE so that the test stops too.
        ASSERT_EQ(sink.messages.size(), 1u) << why;
        // The whole refusal text is compared: heading, the file label with the book path, the
        // reason line, and the closing line, joined by "\r\n" pairs.
        EXPECT_EQ(sink.messages[0].text, QStringLiteral("无法打开数据库!\r\n\r\n文件:") + book +
                                             QStringLiteral("\r\n") + reason +
                                             QStringLiteral("\r\n\r\n现在软件将关闭,请联系管理员。"))
            << why;
    }

    // Root of the fake install. share() and environment() build their paths under it.
    temp_dir prefix;
    // The fake home. The data folder, the profile file and the files of test-written settings all
    // live under it.
    temp_dir home;
    recording_sink sink;
    // Answers dialogs in the order the then() calls queued them, and records each dialog's name in
    // seen.
    scripted_dialogs dialogs;
};

TEST_F(InstalledStart, FirstStartMakesTheBookInTheDataFolderAndAsksForTheAdministrator)
{
    // This answer runs inside the first dialog, so its checks prove that the book, the 0600 file
    // and the settings already exist when the administrator is asked for.
    dialogs.then([&](QDialog& d) {
        // The book is made and connected before the first dialog, the settings beside it.
        EXPECT_TRUE(QFileInfo(data_folder() + QStringLiteral("/book_db.sqlite")).isFile());
        EXPECT_EQ(file_mode(data_folder() + QStringLiteral("/pwor.dll")), 0600);
        // The settings file has the mode every settings write gives it.
        const QString written = home.file(QStringLiteral("written.ini"));
        // Writes a throwaway settings file through profile so that the expected mode comes from
        // the same write path under the current umask, instead of a mode hard-coded here.
        profile::write_string(written, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        EXPECT_EQ(file_mode(data_folder() + QStringLiteral("/mervik.ini")), file_mode(written));
        type_into(d, 1000, QStringLiteral("boss"));
        type_into(d, 1001, QStringLiteral("pw"));
        type_into(d, 1002, QStringLiteral("pw"));
        // Fills the fields with ids 1000 to 1002 with a name and the password twice, then clicks
        // the control with id 1. The sign-in queued next uses the same name and password.
        return click(d, 1);
    });
    dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("boss"), QStringLiteral("pw")); });

    ClarquentApp app(environment());
    ASSERT_TRUE(app.init_instance());
    EXPECT_EQ(dialogs.seen, (QStringList{QStringLiteral("first_admin_dlg"), QStringLiteral("user_denglu_dlg")}));
    EXPECT_TRUE(sink.messages.empty());
    // app_dir is program-wide state set by the start. It must be the user's data folder, not the
    // installed share folder.
    EXPECT_EQ(app_dir, data_folder());
    const QByteArray ini = file_bytes(data_folder() + QStringLiteral("/mervik.ini"));
    EXPECT_TRUE(ini.contains("provider=SQLite")) << ini.constData();
    // The settings name the book by file name only, not by full path.
    EXPECT_TRUE(ini.contains("server=book_db.sqlite")) << ini.constData();
    // The installed hanzi table was read; none was copied to the user.
    EXPECT_FALSE(hanzi_table.empty());
    EXPECT_FALSE(QFile::exists(data_folder() + QStringLiteral("/HanziKu.dat")));
    app.exit_instance();

    // The second start finds the book it made: the sign-in, no administrator asked for.
    dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("boss"), QStringLiteral("pw")); });
    ClarquentApp again(environment());
    ASSERT_TRUE(again.init_instance());
    EXPECT_EQ(dialogs.seen.last(), QStringLiteral("user_denglu_dlg"));
    EXPECT_EQ(dialogs.seen.count(QStringLiteral("first_admin_dlg")), 1);
}

TEST_F(InstalledStart, ABookAlreadyInTheFolderIsKeptAndSettingsAreNeverOverwritten)
{
    ASSERT_TRUE(QDir().mkpath(data_folder()));
    const QString book = data_folder() + QStringLiteral("/book_db.sqlite");
    {
        // Builds a book from the source schema and adds a row, so its bytes differ from anything
        // lay_out_first_start would make. An equal byte compare afterwards therefore shows it was
        // kept, not remade.
        QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
        ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
        ado::sqlite::create_database(book, QString::fromUtf8(ddl.readAll()));
        ado::connection conn;
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + book);
        conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES ('t', 1)"));
    }
    const QByteArray before = file_bytes(book);
    // The folder has a book but no settings. lay_out_first_start must write the settings naming
    // the existing book and leave the book itself alone.
    EXPECT_FALSE(lay_out_first_start(data_folder(), environment().first_start_schema).failed());
    EXPECT_EQ(file_bytes(book), before);
    EXPECT_TRUE(file_bytes(data_folder() + QStringLiteral("/mervik.ini")).contains("server=book_db.sqlite"));

    // A folder with settings (here naming a server) is used as it is: no book is made.
    temp_dir other;
    // Settings that name a server and no file book. The folder must come out with this one file
    // and the same bytes.
    const QByteArray server_ini = "[ado]\nprovider=SQLNCLI11\nserver=db,1433\ndata_base_name=book_db\n";
    QFile ini(other.file(QStringLiteral("mervik.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(server_ini);
    ini.close();
    EXPECT_FALSE(lay_out_first_start(other.path(), environment().first_start_schema).failed());
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("mervik.ini")});
    EXPECT_EQ(file_bytes(other.file(QStringLiteral("mervik.ini"))), server_ini);
}

TEST_F(InstalledStart, AMissingSchemaLeavesNoSettingsBehindIsNamedAndNoServerIsOffered)
{
    const QString schema = share() + QStringLiteral("/schema/sqlite.sql");
    QFile::remove(schema);
    // With the installed schema gone, the failure names the schema's path with fault missing.
    const write_failure failed = lay_out_first_start(data_folder(), environment().first_start_schema);
    EXPECT_EQ(failed.path, schema);
    EXPECT_EQ(failed.fault, write_fault::missing);
    // entryList of a folder that does not exist is also empty, so this holds whether or not the
    // data folder was made, as long as no file was left in it.
    EXPECT_EQ(QDir(data_folder()).entryList(QDir::Files), QStringList());

    // The start hits the same missing schema. It must end with one message and no dialog, in
    // particular none that offers a server.
    ClarquentApp app(environment());
    EXPECT_FALSE(app.init_instance());
    EXPECT_TRUE(dialogs.seen.isEmpty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              QStringLiteral("无法建立数据文件夹!\r\n\r\n文件:") + schema +
                  QStringLiteral("\r\n原因:文件不存在.\r\n\r\n现在软件将关闭,请联系管理员。"));
    // Refusals during the laying out share the startup-failure caption with the refusals of a book
    // that will not open.
    EXPECT_EQ(sink.messages[0].caption, QStringLiteral("启动失败"));
}

// The disk under the user's data folder full, or read-only: the start names the folder or file
// and why, and ends; no connection dialog offers a server.
TEST_F(InstalledStart, AFolderThatCannotBeLaidOutIsNamedWithWhyAndNoServerIsOffered)
{
    // Each case mounts a tmpfs with these options over the home's .local/share, under which the
    // data folder would be made.
    struct named_case {
        const char* why;
        QString options;
        QString reason;
    };
    const named_case cases[] = {
        {"a full disk", QStringLiteral("size=64k"), QStringLiteral("原因:磁盘已满.")},
        {"a read-only disk", QStringLiteral("ro,size=64k"), QStringLiteral("原因:对当前用户是只读的.")},
    };
    for (const named_case& c : cases) {
        const QString share_folder = home.file(QStringLiteral(".local/share"));
        // The mount covers the rest of the loop body. A process without the right to mount skips
        // the whole test, not just the case.
        scoped_tmpfs disk(share_folder, c.options);
        if (!disk.mounted())
            GTEST_SKIP() << "this process may not mount a file system";
        sink.messages.clear();
        ClarquentApp app(environment());
        EXPECT_FALSE(app.init_instance()) << c.why;
        EXPECT_TRUE(dialogs.seen.isEmpty()) << c.why;
        ASSERT_EQ(sink.messages.size(), 1u) << c.why;
        const QString text = sink.messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("无法建立数据文件夹!\r\n\r\n"))) << c.why;
        EXPECT_TRUE(text.contains(c.reason)) << c.why << text.toStdString();
        // The text must hold the mount point's path. A message naming the data folder or a file
        // below it also passes, because those paths begin with the mount point.
        EXPECT_TRUE(text.contains(share_folder)) << c.why << text.toStdString();
        // A failed start must not leave half-written settings behind for the next start to find.
        EXPECT_FALSE(QFile::exists(data_folder() + QStringLiteral("/mervik.ini"))) << c.why;
        EXPECT_EQ(sink.messages[0].caption, QStringLiteral("启动失败")) << c.why;
    }
}

// A book laid out before, on a disk that filled up since or was mounted read-only: named, and
// no connection dialog.
TEST_F(InstalledStart, AnExistingBookThatCannotOpenForItsDiskIsNamed)
{
    struct named_case {
        const char* why;
        bool fill;
        QString reason;
    };
    const named_case cases[] = {
        {"a disk that filled up", true, QStringLiteral("原因:磁盘已满.")},
        {"a disk mounted read-only", false, QStringLiteral("原因:对当前用户是只读的.")},
    };
    for (const named_case& c : cases) {
        // 768k holds a laid-out book and its settings, and is small enough for fill_the_disk to
        // fill quickly.
        scoped_tmpfs disk(data_folder(), QStringLiteral("size=768k"));
        if (!disk.mounted())
            GTEST_SKIP() << "this process may not mount a file system";
        // The book is laid out while the disk is still writable, so the failure comes at the next
        // start, not at the laying out.
        ASSERT_FALSE(lay_out_first_start(data_folder(), environment().first_start_schema).failed()) << c.why;
        if (c.fill)
            fill_the_disk(data_folder() + QStringLiteral("/filler"));
        else
            ASSERT_EQ(::mount(nullptr, QFile::encodeName(data_folder()).constData(), nullptr,
                              MS_REMOUNT | MS_RDONLY, nullptr),
                      0);
        sink.messages.clear();
        ClarquentApp app(environment());
        EXPECT_FALSE(app.init_instance()) << c.why;
        EXPECT_TRUE(dialogs.seen.isEmpty()) << c.why;
        ASSERT_EQ(sink.messages.size(), 1u) << c.why;
        // Here the message names the folder, not the book file, because the disk under the folder
        // is at fault.
        EXPECT_EQ(sink.messages[0].text, QStringLiteral("无法打开数据库!\r\n\r\n文件夹:") + data_folder() +
                                             QStringLiteral("\r\n") + c.reason +
                                             QStringLiteral("\r\n\r\n现在软件将关闭,请联系管理员。"))
            << c.why;
        EXPECT_EQ(sink.messages[0].caption, QStringLiteral("启动失败")) << c.why;
    }
}

// A book file that is no database (another program's file, or one emptied to 0 bytes) is
// named with why, never rewritten, and no connection dialog is offered for it.
TEST_F(InstalledStart, ABookFileThatIsNoDatabaseIsNamedAndLeftAsItIs)
{
    struct named_case {
        const char* why;
        QByteArray bytes;
        QString reason;
    };
    // 5000 bytes from (i*151+7)%251, so each run writes the same bytes: i=0 gives 7, i=1 gives
    // 158. Every value lies between 0 and 250.
    QByteArray noise(5000, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 151 + 7) % 251);
    const named_case cases[] = {
        {"random bytes", noise, QStringLiteral("原因:文件内容不正确.")},
        {"0 bytes", QByteArray(), QStringLiteral("原因:文件是空的(0字节),不是数据库.")},
    };
    for (const named_case& c : cases) {
        // In the second case the folder already holds the first case's book and settings, and the
        // laying out still has to succeed and leave them.
        ASSERT_FALSE(lay_out_first_start(data_folder(), environment().first_start_schema).failed()) << c.why;
        const QString book = data_folder() + QStringLiteral("/book_db.sqlite");
        QFile file(book);
        // Truncate matters: the 0-byte case must leave an empty file, not the laid-out book.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.why;
        file.write(c.bytes);
        file.close();
        ASSERT_NO_FATAL_FAILURE(start_refused_naming(book, c.reason, c.why));
        EXPECT_EQ(file_bytes(book), c.bytes) << c.why;
        // Only book_db.sqlite matches the pattern. A sibling such as a -wal, -shm or journal file
        // would show that the start opened the file as a database and wrote beside it.
        EXPECT_EQ(QDir(data_folder()).entryList({QStringLiteral("book_db.sqlite*")}),
                  QStringList{QStringLiteral("book_db.sqlite")})
            << c.why;
    }
}

// A book cut short (its header still saying SQLite) or a folder where the book should be is
// named as a file that is no database is, and left as it is; no connection dialog is offered.
TEST_F(InstalledStart, ABookCutShortOrAFolderInItsPlaceIsNamedAndLeftAsItIs)
{
    ASSERT_FALSE(lay_out_first_start(data_folder(), environment().first_start_schema).failed());
    const QString book = data_folder() + QStringLiteral("/book_db.sqlite");
    {
        // Pages enough that a cut at 100 KB leaves some out.
        ado::connection conn;
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + book);
        conn.execute(QStringLiteral("CREATE TABLE filler (x BLOB)"));
        conn.execute(QStringLiteral("INSERT INTO filler VALUES (zeroblob(400000))"));
    }
    const QByteArray whole = file_bytes(book);
    ASSERT_GT(whole.size(), 200 * 1024);
    struct named_case {
        const char* why;
        qsizetype kept; // bytes of the book kept; -1: a folder in its place
        QString reason;
    };
    const named_case cases[] = {
        {"its first 4 KB", 4096, QStringLiteral("原因:文件内容不正确.")},
        {"its first 100 KB", 100 * 1024, QStringLiteral("原因:文件内容不正确.")},
        {"a folder", -1, QStringLiteral("原因:不是文件.")},
    };
    for (const named_case& c : cases) {
        // Both the file and a folder of that name are removed, so each case starts clean whatever
        // the case before it left at the path.
        QFile::remove(book);
        QDir(book).removeRecursively();
        if (c.kept < 0) {
            // A folder at the book's path must give the reason for a path that is not a file, not
            // one for bad content.
            ASSERT_TRUE(QDir().mkpath(book));
        } else {
            QFile file(book);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(whole.left(c.kept));
        }
        ASSERT_NO_FATAL_FAILURE(start_refused_naming(book, c.reason, c.why));
        // A cut book must keep exactly its kept bytes, and a folder must still be a folder: the
        // start repairs nothing.
        if (c.kept < 0)
            EXPECT_TRUE(QFileInfo(book).isDir()) << c.why;
        else
            EXPECT_EQ(file_bytes(book), whole.left(c.kept)) << c.why;
    }
}

// A folder the users of the machine share (named by the variable): the names that signed in
// and the password file stay in each account's own data folder, and the shared files are
// not written again.
TEST_F(InstalledStart, ASharedFolderKeepsEachAccountsOwnFilesInItsOwnFolder)
{
    temp_dir shared;
    // The shared folder is laid out in advance, and its settings' inode and bytes are recorded, to
    // show afterwards that the start neither rewrote nor replaced the file.
    ASSERT_FALSE(lay_out_first_start(shared.path(), environment().first_start_schema).failed());
    const QString ini = shared.file(QStringLiteral("mervik.ini"));
    const QByteArray ini_before = file_bytes(ini);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &before), 0);

    dialogs.then([&](QDialog& d) {
        type_into(d, 1000, QStringLiteral("boss"));
        type_into(d, 1001, QStringLiteral("pw"));
        type_into(d, 1002, QStringLiteral("pw"));
        return click(d, 1);
    });
    dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("boss"), QStringLiteral("pw")); });
    // The variable names the shared folder. The first-administrator dialog and the sign-in still
    // run, against the shared book.
    ClarquentApp app(environment(shared.path()));
    ASSERT_TRUE(app.init_instance());
    app.exit_instance();

    EXPECT_TRUE(QFile::exists(data_folder() + QStringLiteral("/old_user.xml")));
    EXPECT_EQ(file_mode(data_folder() + QStringLiteral("/pwor.dll")), 0600);
    // The account's files must be in its own data folder only. An entry list with names but no
    // filter flags matches no name here, so an empty list means none was written in the shared
    // folder.
    EXPECT_EQ(QDir(shared.path()).entryList({QStringLiteral("old_user.xml"), QStringLiteral("pwor.dll")}),
              QStringList());
    // Neither a book nor settings were laid out in the account's own folder.
    EXPECT_FALSE(QFile::exists(data_folder() + QStringLiteral("/mervik.ini")));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &after), 0);
    // An equal inode rules out a write that replaces the file by a new one under the same name,
    // which an equal byte compare alone would miss.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(file_bytes(ini), ini_before);
}

// The folder made as the README made it (the book of an administrator, mode 0755 and 0644),
// and the shared folder storeroom-createdb --shared makes, as seen by another account.
class FolderOfAnotherAccount : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checks run as another account, so every test in this fixture is skipped when not root.
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can look at a folder as another account";
        open_the_way_to(base.path());
    }

    // Asks file_book_problem about a folder whose settings name a SQLite book, book_db.sqlite,
    // with the remaining settings empty.
    static write_failure problem_of(const QString& folder)
    {
        return file_book_problem(folder,
                                 {QStringLiteral("SQLite"), QStringLiteral("book_db.sqlite"), QString(), {}, {}},
                                 true);
    }

    temp_dir base;
};

TEST_F(FolderOfAnotherAccount, AFolderOrBookReadOnlyForThisAccountIsNamed)
{
    const QString folder = base.file(QStringLiteral("book"));
    const QString schema = QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql");
    // Laid out as root, then made readable but not writable for others: 0755 on the folder and
    // 0644 on the book.
    ASSERT_FALSE(lay_out_first_start(folder, schema).failed());
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString book = folder + QStringLiteral("/book_db.sqlite");
    ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0644), 0);

    // Each check is one bit of the child's answer.
    const int failed = as_other_user([&] {
        int bits = 0;
        // The true flag comes with the folder's path, and in the later case false comes with the
        // book's path, so the failure says which of the two is not writable.
        if (!(problem_of(folder) == write_failure{folder, true, write_fault::not_writable, {}}))
            bits |= 1;
        const QString below = folder + QStringLiteral("/below");
        // Laying out a folder below one the account cannot write must name the nearest folder that
        // already exists, not the one it could not make.
        if (!(lay_out_first_start(below, schema) == write_failure{folder, true, write_fault::not_writable, {}}))
            bits |= 2;
        return bits;
    });
    EXPECT_EQ(failed, 0);

    // A folder the account may write, with the book still another's.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_EQ(as_other_user([&] {
                  return problem_of(folder) == write_failure{book, false, write_fault::not_writable, {}} ? 0 : 1;
              }),
              0);
}

TEST_F(FolderOfAnotherAccount, EveryMemberOfTheGroupWritesTheSharedBookAndItsLogFiles)
{
    const QString folder = base.file(QStringLiteral("shared"));
    // The test needs a group named users on the machine, and the command is given the same group.
    const group* users = ::getgrnam("users");
    ASSERT_NE(users, nullptr);
    const gid_t gid = users->gr_gid;
    QProcess make;
    make.start(QStringLiteral(STOREROOM_CREATEDB),
               {QStringLiteral("--shared"), QStringLiteral("users"), folder,
                QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql")});
    ASSERT_TRUE(make.waitForFinished());
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    // A failed stat leaves st zeroed and gives {0, 0}, which never equals an expected pair, so a
    // missing file fails the compare.
    const auto mode_and_group = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return std::pair{int(st.st_mode & 07777), st.st_gid};
    };
    // The setgid bit in 02770 makes files created in the folder take its group. The log-file
    // checks below depend on that.
    EXPECT_EQ(mode_and_group(folder), (std::pair{02770, gid}));
    EXPECT_EQ(mode_and_group(folder + QStringLiteral("/book_db.sqlite")), (std::pair{0660, gid}));
    EXPECT_EQ(mode_and_group(folder + QStringLiteral("/mervik.ini")), (std::pair{0660, gid}));

    // A member, whose umask would keep the group out of what it makes.
    const int member = as_other_user(
        [&] {
            ::umask(022);
            if (problem_of(folder).failed())
                return 1;
            ado::connection conn;
            try {
                conn.open(QStringLiteral("Provider=SQLite;Data Source=") + folder +
                          QStringLiteral("/book_db.sqlite"));
                // The insert forces SQLite to create its -wal and -shm files beside the book, and
                // the loop below checks their mode and group.
                conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES ('t', 1)"));
            } catch (const ado::database_error&) {
                return 2;
            }
            for (const char* log : {"/book_db.sqlite-wal", "/book_db.sqlite-shm"}) {
                if (mode_and_group(folder + QString::fromLatin1(log)) != std::pair{0660, gid})
                    return 3;
            }
            // A setting a member changes keeps the file the group's.
            const QString ini = folder + QStringLiteral("/mervik.ini");
            // The member's settings write must keep the file's 0660 mode and the group's gid.
            if (!profile::write_int(ini, QStringLiteral("tongji"), QStringLiteral("jiesuanri"), 25) ||
                mode_and_group(ini) != std::pair{0660, gid})
                return 4;
            return 0;
        },
        gid);
    EXPECT_EQ(member, 0);
    // Anyone else is told the folder is not for them, before any settings are read from it.
    EXPECT_EQ(as_other_user([&] { return problem_of(folder).fault == write_fault::not_writable ? 0 : 1; }), 0);
    // program_folder_problem fails with not_readable naming the folder for an account outside the
    // group, while for root, on the line after, it finds no problem.
    EXPECT_EQ(as_other_user([&] {
                  return program_folder_problem(folder) == write_failure{folder, true, write_fault::not_readable, {}}
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_FALSE(program_folder_problem(folder).failed());
}

// A program directory this account may not read, its hanzi table inside (a program run from
// its build or a shared folder): the start names the folder, not a hanzi table it cannot see.
TEST_F(FolderOfAnotherAccount, AnUnreadableProgramFolderIsNamedBeforeItsHanziTable)
{
    const QString folder = base.file(QStringLiteral("program"));
    ASSERT_FALSE(lay_out_first_start(folder, QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql")).failed());
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOREROOM_BINARY_DIR "/resources/HanziKu.dat"),
                            folder + QStringLiteral("/HanziKu.dat")));
    // 0700 on a root-owned folder hides the folder and the hanzi table inside it from every other
    // account.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    const QString own = base.file(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(own));
    // A 0777 own folder lets the other account keep its profile and user files somewhere it can
    // write.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
    // No first-start schema, so the start does not try to lay the program folder out.
    const app_environment env{folder, folder + QStringLiteral("/HanziKu.dat"), {}, own,
                              own + QStringLiteral("/profile.ini"), own};
    const QString expected = QStringLiteral("无法打开数据库!\r\n\r\n文件夹:") + folder +
                             QStringLiteral("\r\n原因:当前用户不能读取.\r\n\r\n现在软件将关闭,请联系管理员。");
    EXPECT_EQ(as_other_user([&] {
                  // A sink made inside the child records that child's messages, since the child
                  // runs as another account.
                  recording_sink told;
                  ClarquentApp app(env);
                  // The results 1, 2 and 3 tell apart a start that succeeded, a wrong number of
                  // messages, and a wrong text.
                  if (app.init_instance())
                      return 1;
                  if (told.messages.size() != 1)
                      return 2;
                  return told.messages[0].text == expected ? 0 : 3;
              }),
              0);
}

// An account outside the group cannot give it a folder: the command fails and leaves nothing.
TEST_F(FolderOfAnotherAccount, ASharedFolderForAGroupTheAccountIsNotInIsNotLeftBehind)
{
    // 0777 on base lets the other account create the shared folder there, and 0644 on the schema
    // copy lets it read the schema. So the only obstacle left is the group.
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0777), 0);
    const QString schema = base.file(QStringLiteral("sqlite.sql"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"), schema));
    ASSERT_EQ(::chmod(QFile::encodeName(schema).constData(), 0644), 0);
    const QString folder = base.file(QStringLiteral("shared"));
    // Quotes both paths for the shell and drops the command's stderr. The command is run through
    // std::system from the other account.
    const QByteArray command = QFile::encodeName(QStringLiteral("'" STOREROOM_CREATEDB "' --shared users '%1' '%2' 2>/dev/null")
                                                     .arg(folder, schema));
    EXPECT_EQ(as_other_user([&] {
                  const int status = std::system(command.constData());
                  // 100 stands for a command that did not exit normally, for example one ended by
                  // a signal, so it never equals the expected exit code 1.
                  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
              }),
              1);
    // The folder must not exist at all, not even empty.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(SharedFolderCommand, RefusesAFolderInUseOrAGroupThatIsNotThere)
{
    temp_dir base;
    const QString used = base.file(QStringLiteral("used"));
    // used already holds a book file, so the command must treat it as a folder in use and refuse
    // it.
    QDir().mkpath(used);
    QFile keep(used + QStringLiteral("/book_db.sqlite"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("a book");
    keep.close();
    struct named_case {
        const char* why;
        QStringList args;
    };
    const QString schema = QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql");
    const named_case cases[] = {
        {"a folder that holds files", {QStringLiteral("--shared"), QStringLiteral("users"), used, schema}},
        {"a group that is not there",
         {QStringLiteral("--shared"), QStringLiteral("no-such-group-here"), base.file(QStringLiteral("new")), schema}},
    };
    for (const named_case& c : cases) {
        QProcess make;
        make.start(QStringLiteral(STOREROOM_CREATEDB), c.args);
        ASSERT_TRUE(make.waitForFinished()) << c.why;
        EXPECT_EQ(make.exitCode(), 1) << c.why;
        // Each refusal must exit with 1 and say why on stderr.
        EXPECT_FALSE(make.readAllStandardError().isEmpty()) << c.why;
    }
    EXPECT_EQ(file_bytes(used + QStringLiteral("/book_db.sqlite")), QByteArray("a book"));
    // Hidden files are listed too, so a leftover dot-file made by the refused command would also
    // fail the check.
    EXPECT_EQ(QDir(used).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book_db.sqlite")});
    EXPECT_FALSE(QFile::exists(base.file(QStringLiteral("new"))));
}

// A shared folder whose making fails half-way takes every folder it made away again: the folder
// and the parents that were not there before.
TEST(SharedFolderCommand, AFailureRemovesEveryFolderItMadeParentsIncluded)
{
    temp_dir base;
    // The process's own group, so the group check passes and the failure comes from the schema.
    const group* own = ::getgrgid(::getgid());
    ASSERT_NE(own, nullptr);
    const QString bad_schema = base.file(QStringLiteral("bad.sql"));
    QFile ddl(bad_schema);
    ASSERT_TRUE(ddl.open(QIODevice::WriteOnly));
    // Invalid SQL, so the command fails half-way, while building the book after it has made
    // folders.
    ddl.write("CREATE TABLE (;\n");
    ddl.close();
    QDir().mkpath(base.file(QStringLiteral("there")));
    struct named_case {
        const char* why;
        QString folder;
        QString first_made; // the outermost folder the command makes
    };
    // For a/b/c/shared none of a, b or c exists, so the outermost folder made is a. For
    // there/shared the parent exists, and only shared is made.
    const named_case cases[] = {
        {"three parents made", base.file(QStringLiteral("a/b/c/shared")), base.file(QStringLiteral("a"))},
        {"only the folder made", base.file(QStringLiteral("there/shared")),
         base.file(QStringLiteral("there/shared"))},
    };
    for (const named_case& c : cases) {
        QProcess make;
        make.start(QStringLiteral(STOREROOM_CREATEDB),
                   {QStringLiteral("--shared"), QString::fromLocal8Bit(own->gr_name), c.folder, bad_schema});
        ASSERT_TRUE(make.waitForFinished()) << c.why;
        EXPECT_EQ(make.exitCode(), 1) << c.why;
        // The command must also say on stderr that nothing was changed, besides exiting with 1.
        EXPECT_TRUE(make.readAllStandardError().contains("nothing was changed")) << c.why;
        EXPECT_FALSE(QFileInfo::exists(c.first_made)) << c.why;
    }
    // there was made before the runs, so removing everything the command made must not reach it.
    EXPECT_TRUE(QFileInfo(base.file(QStringLiteral("there"))).isDir()) << "a folder that was there stays";
}

} // namespace
