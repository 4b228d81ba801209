#include "shell/app_icon.h"
#include "shell/chinese_interface.h"
#include "shell/clarquent_app.h"
#include "shell/command_line.h"
#include "shell/main_frame.h"
#include "shell/message_box_sink.h"
#include "shell/process_start.h"

#include "platform/heap_policy.h"
#include "resources/strings/app_strings.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Answered on the terminal before anything else, so no display is needed.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const auto answer = answer_command_line(args)) {
        std::fputs(answer->text.toLocal8Bit().constData(), answer->exit_code == 0 ? stdout : stderr);
        return answer->exit_code;
    }
    start_again_with_huge_pages();
    start_process();
    QApplication app(argc, argv);
    if (!install_chinese_interface(app))
        qWarning("Qt's Chinese translations (qt6-translations-l10n) are missing: standard buttons stay in English.");
    QApplication::setApplicationName(res::app_title());
    // The window belongs to the menu's entry (storeroom.desktop, whose StartupWMClass is the
    // class the application name gives the window).
    QGuiApplication::setDesktopFileName(QStringLiteral("storeroom"));
    QApplication::setWindowIcon(app_icon());
    // The program ends when the main frame closes, not when the last start-up dialog does.
    QApplication::setQuitOnLastWindowClosed(false);
    install_message_box_sink();

    ClarquentApp the_app(default_environment());
    if (!the_app.init_instance()) {
        the_app.exit_instance();
        return 1;
    }
    QObject::connect(the_app.main_frame(), &CMainFrame::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    const int result = app.exec();
    the_app.exit_instance();
    return result;
}
