#include "shell_fixture.h"

#include "data/hanzi_table.h"
#include "data/settings/app_globals.h"
#include "resources/strings/app_strings.h"
#include "shell/clarquent_app.h"
#include "shell/first_start.h"
#include "shell/program_places.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/profile/profile_file.h"

#include "ui/recording_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

int file_mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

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
         {QStringLiteral("/src/build"), QStringLiteral("/src/build/HanziKu.dat"), {}}},
        {"scripts/run names run/; nothing is laid out for it", QStringLiteral("/src/run/"),
         QStringLiteral("/src/build"), false,
         {QStringLiteral("/src/run"), QStringLiteral("/src/run/HanziKu.dat"), {}}},
        {"installed: the user's data folder, made from the installed schema", {}, QStringLiteral("/usr/bin"),
         true,
         {QStringLiteral("/home/u/.local/share/storeroom"), share + QStringLiteral("/HanziKu.dat"),
          share + QStringLiteral("/schema/sqlite.sql")}},
        {"installed with the variable: a shared book is used as found, the hanzi table is installed",
         QStringLiteral("/srv/book"), QStringLiteral("/usr/bin"), true,
         {QStringLiteral("/srv/book"), share + QStringLiteral("/HanziKu.dat"), {}}},
        {"an unpacked package under another root is installed there", {},
         QStringLiteral("/tmp/root/usr/bin/"), true,
         {QStringLiteral("/home/u/.local/share/storeroom"),
          QStringLiteral("/tmp/root/usr/share/storeroom/HanziKu.dat"),
          QStringLiteral("/tmp/root/usr/share/storeroom/schema/sqlite.sql")}},
    };
    for (const named_case& c : cases) {
        const program_places got = choose_program_places(c.variable, c.program_file_dir, c.installed, data_home);
        EXPECT_EQ(got.app_dir, c.expected.app_dir) << c.why;
        EXPECT_EQ(got.hanzi_table_path, c.expected.hanzi_table_path) << c.why;
        EXPECT_EQ(got.first_start_schema, c.expected.first_start_schema) << c.why;
    }
    EXPECT_EQ(installed_data_dir(QStringLiteral("/opt/x/bin")), QStringLiteral("/opt/x/share/storeroom"));
}

TEST(DesktopEntry, NamesTheProgramByTheTitleItShowsAndStartsTheInstalledProgram)
{
    QFile entry(QStringLiteral(STOREROOM_SOURCE_DIR "/packaging/storeroom.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QByteArray& line : entry.readAll().split('\n'))
        lines << QString::fromUtf8(line);
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=") + res::app_title()));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=storeroom")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=storeroom")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(STOREROOM_SOURCE_DIR "/packaging/icons/storeroom.svg")));
}

// A package's files as `cmake --install` lays them out under a prefix, and a user's home.
class InstalledStart : public ::testing::Test {
protected:
    void SetUp() override
    {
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

    app_environment environment() const
    {
        const program_places places = choose_program_places(
            {}, prefix.file(QStringLiteral("bin")), true, home.file(QStringLiteral(".local/share")));
        return {places.app_dir, places.hanzi_table_path, places.first_start_schema, home.path(),
                home.file(QStringLiteral("profile.ini"))};
    }

    temp_dir prefix;
    temp_dir home;
    recording_sink sink;
    scripted_dialogs dialogs;
};

TEST_F(InstalledStart, FirstStartMakesTheBookInTheDataFolderAndAsksForTheAdministrator)
{
    dialogs.then([&](QDialog& d) {
        // The book is made and connected before the first dialog, the settings beside it.
        EXPECT_TRUE(QFileInfo(data_folder() + QStringLiteral("/book_db.sqlite")).isFile());
        EXPECT_EQ(file_mode(data_folder() + QStringLiteral("/pwor.dll")), 0600);
        // The settings file has the mode every settings write gives it.
        const QString written = home.file(QStringLiteral("written.ini"));
        profile::write_string(written, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        EXPECT_EQ(file_mode(data_folder() + QStringLiteral("/mervik.ini")), file_mode(written));
        type_into(d, 1000, QStringLiteral("boss"));
        type_into(d, 1001, QStringLiteral("pw"));
        type_into(d, 1002, QStringLiteral("pw"));
        return click(d, 1);
    });
    dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("boss"), QStringLiteral("pw")); });

    ClarquentApp app(environment());
    ASSERT_TRUE(app.init_instance());
    EXPECT_EQ(dialogs.seen, (QStringList{QStringLiteral("first_admin_dlg"), QStringLiteral("user_denglu_dlg")}));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(app_dir, data_folder());
    const QByteArray ini = file_bytes(data_folder() + QStringLiteral("/mervik.ini"));
    EXPECT_TRUE(ini.contains("provider=SQLite")) << ini.constData();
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
        QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
        ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
        ado::sqlite::create_database(book, QString::fromUtf8(ddl.readAll()));
        ado::connection conn;
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + book);
        conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES ('t', 1)"));
    }
    const QByteArray before = file_bytes(book);
    EXPECT_EQ(lay_out_first_start(data_folder(), environment().first_start_schema), QString());
    EXPECT_EQ(file_bytes(book), before);
    EXPECT_TRUE(file_bytes(data_folder() + QStringLiteral("/mervik.ini")).contains("server=book_db.sqlite"));

    // A folder with settings (here naming a server) is used as it is: no book is made.
    temp_dir other;
    const QByteArray server_ini = "[ado]\nprovider=SQLNCLI11\nserver=db,1433\ndata_base_name=book_db\n";
    QFile ini(other.file(QStringLiteral("mervik.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(server_ini);
    ini.close();
    EXPECT_EQ(lay_out_first_start(other.path(), environment().first_start_schema), QString());
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("mervik.ini")});
    EXPECT_EQ(file_bytes(other.file(QStringLiteral("mervik.ini"))), server_ini);
}

TEST_F(InstalledStart, AMissingSchemaLeavesNoSettingsBehindAndTheConnectionDialogFollows)
{
    QFile::remove(share() + QStringLiteral("/schema/sqlite.sql"));
    EXPECT_NE(lay_out_first_start(data_folder(), environment().first_start_schema), QString());
    EXPECT_EQ(QDir(data_folder()).entryList(QDir::Files), QStringList());

    dialogs.then([](QDialog& d) { return click(d, 2); });
    ClarquentApp app(environment());
    EXPECT_FALSE(app.init_instance());
    EXPECT_EQ(dialogs.seen, QStringList{QStringLiteral("sql_text_dlg")});
}

} // namespace
