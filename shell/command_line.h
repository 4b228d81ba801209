#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's version, as the build names it (the project's version).
QString program_version();

// What the program answers on the terminal, without starting its window, to its arguments
// (the program's name first): --help and --version are answered with exit code 0; any other
// option written with two dashes (a mistyped --verison), or these with other arguments, with
// the usage and exit code 2, which goes to standard error. nullopt for anything else, which
// goes to Qt and the window as before.
struct command_line_answer {
    QString text;
    int exit_code = 0;
};
std::optional<command_line_answer> answer_command_line(const QStringList& args);
