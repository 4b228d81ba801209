/*
 * Checks how the program handles its arguments before any window: answer_command_line returns text
 * and an exit status for --version, --help and mistakes, and nothing for an empty line or Qt's own
 * options, which go on to start the window. The built program is also run without a display, so
 * the same answers must reach the terminal. The manual page is compared with the settings keys
 * that settings_file.cpp reads and with the exit statuses the command line gives.
 */
#include "resources/strings/app_strings.h"
#include "shell/command_line.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(CommandLine, HelpAndVersionAreAnsweredMistakesGetTheUsageAndEverythingElseStartsTheWindow)
{
    struct named_case {
        // args holds the program name first, as the real argument list would.
        QStringList args;
        // answered is whether any answer is expected; exit_code and starts_with are checked only
        // when one is.
        bool answered;
        int exit_code;
        QString starts_with;
    };
    // Shared by both spellings that carry --verison: the error line, a blank line, then the start
    // of the usage.
    const QString mistyped = QStringLiteral("storeroom: unknown option: --verison\n\nUsage: storeroom");
    const named_case cases[] = {
        {{QStringLiteral("storeroom"), QStringLiteral("--version")}, true, 0, QStringLiteral("storeroom 1.1.0\n")},
        {{QStringLiteral("storeroom"), QStringLiteral("--help")}, true, 0, QStringLiteral("Usage: storeroom")},
        {{QStringLiteral("storeroom"), QStringLiteral("-h")}, true, 0, QStringLiteral("Usage: storeroom")},
        {{QStringLiteral("storeroom")}, false, 0, {}},
        // Qt's own options go on to Qt, with one dash or two.
        {{QStringLiteral("storeroom"), QStringLiteral("-platform"), QStringLiteral("offscreen")}, false, 0, {}},
        {{QStringLiteral("storeroom"), QStringLiteral("--platform"), QStringLiteral("offscreen")}, false, 0, {}},
        {{QStringLiteral("storeroom"), QStringLiteral("--style=fusion"), QStringLiteral("--reverse")}, false, 0, {}},
        {{QStringLiteral("storeroom"), QStringLiteral("--platform")}, true, 2,
         QStringLiteral("storeroom: --platform needs a value\n\nUsage: storeroom")},
        {{QStringLiteral("storeroom"), QStringLiteral("---platform"), QStringLiteral("offscreen")}, true, 2,
         QStringLiteral("storeroom: unknown option: ---platform\n\nUsage: storeroom")},
        // A mistyped option, or ours with others, is the usage and status 2, never a window.
        {{QStringLiteral("storeroom"), QStringLiteral("--verison")}, true, 2, mistyped},
        {{QStringLiteral("storeroom"), QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--verison")},
         true, 2, mistyped},
        {{QStringLiteral("storeroom"), QStringLiteral("--version"), QStringLiteral("x")}, true, 2,
         QStringLiteral("storeroom: --version takes no arguments\n\nUsage: storeroom")},
        {{QStringLiteral("storeroom"), QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--help")},
         true, 2, QStringLiteral("storeroom: --help takes no arguments\n\nUsage: storeroom")},
        // Neither ours nor Qt's: a single dash, a book named on the line, a value Qt's option lacks.
        {{QStringLiteral("storeroom"), QStringLiteral("-v")}, true, 2,
         QStringLiteral("storeroom: unknown option: -v\n\nUsage: storeroom")},
        {{QStringLiteral("storeroom"), QStringLiteral("-verison")}, true, 2,
         QStringLiteral("storeroom: unknown option: -verison\n\nUsage: storeroom")},
        {{QStringLiteral("storeroom"), QStringLiteral("foo.sqlite")}, true, 2,
         QStringLiteral("storeroom: unexpected argument: foo.sqlite\n\nUsage: storeroom")},
        {{QStringLiteral("storeroom"), QStringLiteral("-platform")}, true, 2,
         QStringLiteral("storeroom: -platform needs a value\n\nUsage: storeroom")},
        // Qt's options with their values, in either form.
        {{QStringLiteral("storeroom"), QStringLiteral("-style=fusion"), QStringLiteral("-reverse"),
          QStringLiteral("-qwindowtitle"), QStringLiteral("foo.sqlite")},
         false, 0, {}},
    };
    for (const named_case& c : cases) {
        const auto answer = answer_command_line(c.args);
        // ASSERT stops at the first case whose presence is wrong, so an unexpected empty answer is
        // never dereferenced; the joined arguments name the failing case.
        ASSERT_EQ(answer.has_value(), c.answered) << c.args.join(u' ').toStdString();
        if (answer) {
            EXPECT_TRUE(answer->text.startsWith(c.starts_with)) << answer->text.toStdString();
            EXPECT_EQ(answer->exit_code, c.exit_code);
        }
    }
}

TEST(CommandLine, TheVersionIsTheOneTheWindowTitleShows)
{
    // Ties the window title to the version the command line reports: the title must end in 'v'
    // followed by program_version().
    EXPECT_TRUE(res::main_window_title().endsWith(u'v' + program_version()));
}

// The built program answers on the terminal without a display to start a window on.
TEST(CommandLine, TheProgramAnswersWithoutADisplay)
{
    // A fresh environment holds only PATH and LANG, so no display variable reaches the child and a
    // window could not start.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char* option : {"--version", "--help", "--verison", "-v", "-verison", "foo.sqlite"}) {
        // An option counts as mistyped unless it starts with two dashes, and --verison is the one
        // two-dash mistake here: -v, -verison and foo.sqlite fail the dash test, while --version
        // and --help pass it.
        const bool mistyped = option[0] != '-' || option[1] != '-' ||
                              option == std::string_view("--verison");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(STOREROOM_PROGRAM), {QString::fromLatin1(option)});
        // Waits up to 30 seconds, so a program that hangs fails here instead of blocking the run.
        ASSERT_TRUE(program.waitForFinished(30000)) << option;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << option;
        const QByteArray out = program.readAllStandardOutput();
        const QByteArray err = program.readAllStandardError();
        EXPECT_EQ(program.exitCode(), mistyped ? 2 : 0) << option << err.toStdString();
        // Mistakes must print the usage on standard error; answers must print something on
        // standard output.
        EXPECT_EQ(mistyped ? err.contains("Usage: storeroom") : !out.isEmpty(), true) << option;
    }
}

// The manual page tells what the program reads and how it ends, as the program does it.
TEST(ManualPage, NamesTheServerBookEverySettingReadAndEachExitStatus)
{
    QFile page(QStringLiteral(STOREROOM_SOURCE_DIR "/packaging/doc/storeroom.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // Splitting on troff's .SH at a line start leaves each section beginning with its title and a
    // newline, which section matches; an absent title yields an empty string, so every later
    // contains check on it fails.
    const QStringList sections = text.split(QStringLiteral("\n.SH "));
    const auto section = [&](const QString& title) {
        for (const QString& s : sections)
            if (s.startsWith(title + u'\n'))
                return s;
        return QString();
    };
    const QString book = section(QStringLiteral("THE BOOK"));
    for (const char* said : {"provider=PostgreSQL", "provider=SQLite", "data_base_name", "user_name",
                             "storeroom\\-createdb \\-\\-postgresql", "pwor.dll"})
        EXPECT_TRUE(book.contains(QLatin1String(said))) << said;
    const QString files = section(QStringLiteral("FILES"));
    for (const char* key : {"[ado]", "provider", "server", "data_base_name", "user_name", "[caigou]",
                            "auto_ruku", "[tongji]", "jiesuanri", "org_name", "pwor.dll", "book_db.sqlite",
                            "old_user.xml", "ApplicationLook", "MainFrame/geometry"})
        EXPECT_TRUE(files.contains(QLatin1String(key))) << key;
    // Every key the settings file is read by, as the code names it.
    QFile code(QStringLiteral(STOREROOM_SOURCE_DIR "/data/settings/settings_file.cpp"));
    ASSERT_TRUE(code.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(code.readAll());
    static const QRegularExpression read_key(QString::fromLatin1(
        R"re(\{u"(\w+)", &jgdb_settings::|get_(?:string|int)\([^;]*?QStringLiteral\("(\w+)"\))re"));
    QStringList keys;
    for (auto m = read_key.globalMatch(source); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        // Only one group captures in each match, so the key is whichever one is not empty.
        keys << (found.captured(1).isEmpty() ? found.captured(2) : found.captured(1));
    }
    // Fixes the keys found at seven, so adding or dropping a read in settings_file.cpp changes
    // this count and must be matched here and on the page.
    EXPECT_EQ(keys.size(), 7) << keys.join(u' ').toStdString();
    for (const QString& key : keys)
        EXPECT_TRUE(files.contains(QStringLiteral(".B ") + key) || files.contains(QStringLiteral(".BR ") + key))
            << key.toStdString();
    const QString status = section(QStringLiteral("EXIT STATUS"));
    ASSERT_FALSE(status.isEmpty());
    // The statuses the command line gives are among those the page lists.
    const int refused = answer_command_line({QStringLiteral("storeroom"), QStringLiteral("-v")})->exit_code;
    const int answered = answer_command_line({QStringLiteral("storeroom"), QStringLiteral("--help")})->exit_code;
    for (int code : {answered, 1, refused})
        EXPECT_TRUE(status.contains(QStringLiteral(".B %1\n").arg(code))) << code;
}

} // namespace
