#include "resources/strings/app_strings.h"
#include "shell/command_line.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(CommandLine, HelpAndVersionAreAnsweredMistakesGetTheUsageAndEverythingElseStartsTheWindow)
{
    struct named_case {
        QStringList args;
        bool answered;
        int exit_code;
        QString starts_with;
    };
    const QString mistyped = QStringLiteral("storeroom: unknown option: --verison\n\nUsage: storeroom");
    const named_case cases[] = {
        {{QStringLiteral("storeroom"), QStringLiteral("--version")}, true, 0, QStringLiteral("storeroom 1.1.0\n")},
        {{QStringLiteral("storeroom"), QStringLiteral("--help")}, true, 0, QStringLiteral("Usage: storeroom")},
        {{QStringLiteral("storeroom"), QStringLiteral("-h")}, true, 0, QStringLiteral("Usage: storeroom")},
        {{QStringLiteral("storeroom")}, false, 0, {}},
        // Qt's own options go on to Qt.
        {{QStringLiteral("storeroom"), QStringLiteral("-platform"), QStringLiteral("offscreen")}, false, 0, {}},
        // A mistyped option, or ours with others, is the usage and status 2, never a window.
        {{QStringLiteral("storeroom"), QStringLiteral("--verison")}, true, 2, mistyped},
        {{QStringLiteral("storeroom"), QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--verison")},
         true, 2, mistyped},
        {{QStringLiteral("storeroom"), QStringLiteral("--version"), QStringLiteral("x")}, true, 2,
         QStringLiteral("storeroom: --version is given alone\n\nUsage: storeroom")},
    };
    for (const named_case& c : cases) {
        const auto answer = answer_command_line(c.args);
        ASSERT_EQ(answer.has_value(), c.answered) << c.args.join(u' ').toStdString();
        if (answer) {
            EXPECT_TRUE(answer->text.startsWith(c.starts_with)) << answer->text.toStdString();
            EXPECT_EQ(answer->exit_code, c.exit_code);
        }
    }
}

TEST(CommandLine, TheVersionIsTheOneTheWindowTitleShows)
{
    EXPECT_TRUE(res::main_window_title().endsWith(u'v' + program_version()));
}

// The built program answers on the terminal without a display to start a window on.
TEST(CommandLine, TheProgramAnswersWithoutADisplay)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char* option : {"--version", "--help", "--verison"}) {
        const bool mistyped = option == std::string_view("--verison");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(STOREROOM_PROGRAM), {QString::fromLatin1(option)});
        ASSERT_TRUE(program.waitForFinished(30000)) << option;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << option;
        const QByteArray out = program.readAllStandardOutput();
        const QByteArray err = program.readAllStandardError();
        EXPECT_EQ(program.exitCode(), mistyped ? 2 : 0) << option << err.toStdString();
        EXPECT_EQ(mistyped ? err.contains("Usage: storeroom") : !out.isEmpty(), true) << option;
    }
}

} // namespace
