#include "shell/command_line.h"

QString program_version()
{
    return QStringLiteral(STOREROOM_VERSION);
}

std::optional<command_line_answer> answer_command_line(const QStringList& args)
{
    if (args.size() != 2)
        return std::nullopt;
    const QString& option = args.at(1);
    if (option == u"--version")
        return command_line_answer{QStringLiteral("storeroom ") + program_version() + u'\n', 0};
    if (option == u"--help" || option == u"-h")
        return command_line_answer{
            QStringLiteral("Usage: storeroom [--help | --version]\n"
                           "\n"
                           "The storeroom system of a canteen. Without options it opens its window.\n"
                           "\n"
                           "  --help     show this help and exit\n"
                           "  --version  show the program's version and exit\n"
                           "\n"
                           "The program directory is the user's data folder (~/.local/share/storeroom),\n"
                           "laid out on the first start, or the folder named by STOREROOM_APP_DIR,\n"
                           "used as it is found (a book shared by the users of the machine).\n"
                           "See storeroom(1) and storeroom-createdb(1).\n"),
            0};
    return std::nullopt;
}
