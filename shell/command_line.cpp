#include "shell/command_line.h"

QString program_version()
{
    return QStringLiteral(STOREROOM_VERSION);
}

namespace {

const QString help_text = QStringLiteral(
    "Usage: storeroom [--help | --version]\n"
    "\n"
    "The storeroom system of a canteen. Without options it opens its window.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the program's version and exit\n"
    "\n"
    "The program directory is the user's data folder (~/.local/share/storeroom),\n"
    "laid out on the first start, or the folder named by STOREROOM_APP_DIR,\n"
    "used as it is found (a book shared by the users of the machine).\n"
    "See storeroom(1) and storeroom-createdb(1).\n");

} // namespace

std::optional<command_line_answer> answer_command_line(const QStringList& args)
{
    if (args.size() == 2) {
        const QString& option = args.at(1);
        if (option == u"--version")
            return command_line_answer{QStringLiteral("storeroom ") + program_version() + u'\n', 0};
        if (option == u"--help" || option == u"-h")
            return command_line_answer{help_text, 0};
    }
    // An option of ours mistyped, or given with others, is told before any window or display
    // is asked for; Qt's own single-dash options (-platform, -style) still go to Qt.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!arg.startsWith(u"--") && arg != u"-h")
            continue;
        const bool ours = arg == u"--help" || arg == u"--version" || arg == u"-h";
        return command_line_answer{QStringLiteral("storeroom: ") +
                                       (ours ? arg + QStringLiteral(" is given alone")
                                             : QStringLiteral("unknown option: ") + arg) +
                                       QStringLiteral("\n\n") + help_text,
                                   2};
    }
    return std::nullopt;
}
