#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's version, as the build names it (the project's version).
QString program_version();

// What the program answers on the terminal, without starting its window, to its arguments
// (the program's name first): --help and --version are answered with exit code 0; every
// argument that is neither ours nor one of Qt's own options (-platform offscreen, -style ..., with one dash or two),
// and ours with other arguments, with the reason, the usage and exit code 2, which go to
// standard error. nullopt when all are Qt's (or there are none): the window starts.
struct command_line_answer {
    QString text;
    int exit_code = 0;
};
std::optional<command_line_answer> answer_command_line(const QStringList& args);
