/*
 * Decides from the argument list alone whether the program answers on the terminal instead of
 * opening its window. When the list is exactly one option after the program's name, --version,
 * --help and -h are answered with code 0. Otherwise every argument must be one of Qt's own
 * options, followed by its value when the option takes one; anything else gives a usage error with
 * code 2. Qt's options are found by list, with a leading double dash first reduced to one.
 */
#include "shell/command_line.h"

QString program_version()
{
    // STOREROOM_VERSION is a macro defined outside the sources, by the build.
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

// Qt's own options, which QApplication takes from the command line: those followed by a value,
// and those standing alone.
bool qt_option_with_value(const QString& arg)
{
    // Each of these consumes the next argument as its value.
    static const QStringList options = {
        QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"),
        QStringLiteral("-platformtheme"),   QStringLiteral("-plugin"),
        QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
        QStringLiteral("-qwindowtitle"),    QStringLiteral("-session"),
        QStringLiteral("-display"),         QStringLiteral("-geometry"),
        QStringLiteral("-style"),           QStringLiteral("-stylesheet"),
        QStringLiteral("-name"),            QStringLiteral("-title")};
    return options.contains(arg);
}

bool qt_option_alone(const QString& arg)
{
    static const QStringList options = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
                                        QStringLiteral("-nograb"),  QStringLiteral("-dograb"),
                                        QStringLiteral("-sync"),    QStringLiteral("-testability")};
    // The "=" forms carry their value in the same argument, as in -style=fusion.
    return options.contains(arg) || arg.startsWith(u"-style=") || arg.startsWith(u"-stylesheet=") ||
           arg.startsWith(u"-qmljsdebugger=");
}

command_line_answer usage_error(const QString& why)
{
    // The reason, a blank line, then the whole help, for example "storeroom: unknown option:
    // --foo" followed by the usage.
    return {QStringLiteral("storeroom: ") + why + QStringLiteral("\n\n") + help_text, 2};
}

} // namespace

std::optional<command_line_answer> answer_command_line(const QStringList& args)
{
    // Only when the program's name is followed by exactly one argument: "--help --help" has three
    // entries and reaches the loop, which answers "--help takes no arguments".
    if (args.size() == 2) {
        const QString& option = args.at(1);
        if (option == u"--version")
            return command_line_answer{QStringLiteral("storeroom ") + program_version() + u'\n', 0};
        if (option == u"--help" || option == u"-h")
            return command_line_answer{help_text, 0};
    }
    // Anything else than Qt's own options is told before any window or display is asked for:
    // Qt would stop without a display, and ignore it with one.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == u"--help" || arg == u"--version" || arg == u"-h")
            return usage_error(arg + QStringLiteral(" takes no arguments"));
        // Qt takes each of its options with two dashes as well (--platform offscreen).
        const QString qt_form = arg.startsWith(u"--") ? arg.mid(1) : arg;
        if (qt_option_alone(qt_form))
            continue;
        if (qt_option_with_value(qt_form)) {
            // An option that takes a value but is the last argument has nothing to take.
            if (i + 1 == args.size())
                return usage_error(arg + QStringLiteral(" needs a value"));
            // The value is skipped whatever it is, even when it begins with a dash.
            ++i;
            continue;
        }
        // A word with no leading dash is reported as an argument, and one with a dash as an
        // option.
        return usage_error(arg.startsWith(u'-') ? QStringLiteral("unknown option: ") + arg
                                                : QStringLiteral("unexpected argument: ") + arg);
    }
    // Also reached when the program's name is the only entry.
    return std::nullopt;
}
