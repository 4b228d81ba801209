#include "resources/strings/app_strings.h"
#include "shell/command_line.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, HelpAndVersionAreAnsweredAndEverythingElseStartsTheWindow)
{
    struct named_case {
        QStringList args;
        bool answered;
        QString starts_with;
    };
    const named_case cases[] = {
        {{QStringLiteral("storeroom"), QStringLiteral("--version")}, true, QStringLiteral("storeroom 1.1.0\n")},
        {{QStringLiteral("storeroom"), QStringLiteral("--help")}, true, QStringLiteral("Usage: storeroom")},
        {{QStringLiteral("storeroom"), QStringLiteral("-h")}, true, QStringLiteral("Usage: storeroom")},
        {{QStringLiteral("storeroom")}, false, {}},
        // Qt's own options go on to Qt.
        {{QStringLiteral("storeroom"), QStringLiteral("-platform"), QStringLiteral("offscreen")}, false, {}},
        {{QStringLiteral("storeroom"), QStringLiteral("--version"), QStringLiteral("x")}, false, {}},
    };
    for (const named_case& c : cases) {
        const auto answer = answer_command_line(c.args);
        ASSERT_EQ(answer.has_value(), c.answered) << c.args.join(u' ').toStdString();
        if (answer) {
            EXPECT_TRUE(answer->text.startsWith(c.starts_with)) << answer->text.toStdString();
            EXPECT_EQ(answer->exit_code, 0);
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
    for (const char* option : {"--version", "--help"}) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(STOREROOM_PROGRAM), {QString::fromLatin1(option)});
        ASSERT_TRUE(program.waitForFinished(30000)) << option;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << option;
        EXPECT_EQ(program.exitCode(), 0) << option << program.readAllStandardError().toStdString();
        EXPECT_FALSE(program.readAllStandardOutput().isEmpty()) << option;
    }
}

} // namespace
