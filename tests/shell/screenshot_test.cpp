#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "shell/about_dlg.h"
#include "shell/first_admin_dlg.h"
#include "shell/main_frame.h"
#include "shell/sql_text_dlg.h"
#include "shell/user_denglu_dlg.h"

#include "platform/ui/ribbon_bar.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Pictures for a person to look at: build/screenshots/*.png.
QString screenshot_path(const char* name)
{
    const QString dir = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png");
}

void save(QWidget& w, const char* name)
{
    // Pending layout requests first, as the event loop would run them before painting.
    QCoreApplication::sendPostedEvents();
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(screenshot_path(name))) << name;
}

TEST(Screenshots, MainWindowWithTheFullAndAPrunedRibbon)
{
    temp_dir home;
    ClarquentDoc doc;
    {
        CMainFrame frame(look_profile(home.file(QStringLiteral("profile.ini"))), 0xFFFFFFFFu, doc);
        frame.resize(1280, 800);
        frame.show();
        save(frame, "main_full_ribbon");
        frame.ribbon()->tab_bar()->setCurrentIndex(2);
        frame.on_command(32779);
        frame.on_command(32781);
        save(frame, "main_full_ribbon_modules");
    }
    {
        // A storekeeper: materials, purchases, stock-in and stock-out only.
        CMainFrame frame(look_profile(home.file(QStringLiteral("profile.ini"))), 0x2 | 0x4 | 0x8 | 0x10,
                         doc);
        frame.resize(1280, 800);
        frame.show();
        save(frame, "main_pruned_ribbon");
    }
}

TEST(Screenshots, StartUpDialogs)
{
    program_dir dir;
    connect_globals(dir);
    scripted_dialogs dialogs;
    // Taken while the dialog runs, so it shows what it was opened with; then closed by `button`.
    auto shoot = [&](const char* name, int button = 2) {
        dialogs.then([name, button](QDialog& d) {
            d.show();
            save(d, name);
            return click(d, button);
        });
    };
    shoot("dialog_connection");
    sql_text_dlg().do_modal();
    shoot("dialog_sign_in");
    user_denglu_dlg().do_modal();
    shoot("dialog_first_admin");
    first_admin_dlg(*data_doc).do_modal();
    shoot("dialog_about", 1);
    CAboutDlg().do_modal();
    EXPECT_TRUE(dialogs.finished());
}

} // namespace
