/*
 * Renders the main window, the start-up dialogs, a message box and two ribbon menus under a
 * Chinese interface scope, and writes each as a PNG for a person to inspect. Each test first
 * builds its environment (temporary home, program directory, connected globals) and then shows
 * widgets and grabs them through save. save flushes posted events before grabbing. For dialogs, a
 * scripted step is queued before each modal call; the runner hands the next dialog to that step,
 * which grabs it and closes it, one step per dialog in order.
 */
#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "shell/about_dlg.h"
#include "shell/chinese_interface.h"
#include "shell/first_admin_dlg.h"
#include "shell/main_frame.h"
#include "shell/message_box_sink.h"
#include "shell/workspace_area.h"
#include "shell/sql_text_dlg.h"
#include "shell/user_denglu_dlg.h"

#include "platform/ui/ribbon_bar.h"
#include "support/chinese_interface_scope.h"
#include "support/shot_file.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Pictures for a person to look at: build/screenshots/*.png.
QString screenshot_path(const char* name)
{
    const QString dir = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots");
    // mkpath also succeeds when the directory already exists, so every save in a run can call it.
    QDir().mkpath(dir);
    // For example, "question_box" becomes <binary dir>/screenshots/question_box.png.
    return dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png");
}

void save(QWidget& w, const char* name)
{
    // Pending layout requests first, as the event loop would run them before painting.
    QCoreApplication::sendPostedEvents();
    // grab paints the widget into an offscreen pixmap, so the picture does not depend on what
    // covers the window on screen.
    const QPixmap shot = w.grab();
    // These are EXPECTs, not ASSERTs, so one failed picture still lets the later shots run; the
    // name is streamed out to identify the file that failed.
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(save_shot(shot, screenshot_path(name))) << name;
}

TEST(Screenshots, MainWindowWithTheFullAndAPrunedRibbon)
{
    // The scope lives for the whole test, so every widget built below it is created under it.
    const chinese_interface_scope chinese;
    temp_dir home;
    ClarquentDoc doc;
    {
        // This frame gets a word with every bit set, in contrast to the four-bit word given to the
        // second frame; its profile lives in the temporary home.
        CMainFrame frame(look_profile(home.file(QStringLiteral("profile.ini"))), 0xFFFFFFFFu, doc);
        frame.resize(1280, 800);
        frame.show();
        save(frame, "main_full_ribbon");
        // The tab index and command ids are used as they stand; the second shot is taken on the
        // same frame after them.
        frame.ribbon()->tab_bar()->setCurrentIndex(2);
        frame.on_command(32779);
        frame.on_command(32781);
        save(frame, "main_full_ribbon_modules");
    }
    {
        // A storekeeper: materials, purchases, stock-in and stock-out only.
        CMainFrame frame(look_profile(home.file(QStringLiteral("profile.ini"))), 0x2 | 0x4 | 0x8 | 0x10,
                         doc);
        // Each frame sits in its own block, so the first is destroyed before the second is built
        // on the same profile path and document.
        frame.resize(1280, 800);
        frame.show();
        save(frame, "main_pruned_ribbon");
    }
}

TEST(Screenshots, StartUpDialogs)
{
    const chinese_interface_scope chinese;
    program_dir dir;
    connect_globals(dir);
    // This must exist before any do_modal call, since its runner is what answers the dialogs
    // below.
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
    // The about dialog is closed with button 1 instead of the default.
    shoot("dialog_about", 1);
    CAboutDlg().do_modal();
    // Fails if any queued step was never consumed by a dialog.
    EXPECT_TRUE(dialogs.finished());
}

TEST(Screenshots, StatisticsPageMaterialListQuestionAndApplicationMenu)
{
    const chinese_interface_scope chinese;
    const program_dir dir;
    // Seeds six material rows so that the list shot taken after the query has content.
    dir.execute(QStringLiteral(
        "INSERT INTO shipin_info (name, danwei, guige, type, qiye_name, cunfangdi, baozhi_days, ghs_id,"
        " gonghuoshang, ghs_lianxi, ghs_zhizhao, ghs_xukezheng, ghs_other_zheng) VALUES"
        " ('东北大米', '袋', '25kg/袋', '粮油', '五常市金禾米业有限公司', '一号库房A架', 365, 1,"
        "  '城南粮油批发部', '0451-5566 7788', '营业执照 230184000123', 'SC10123018400321', '质检报告 2024-118'),"
        " ('金龙鱼大豆油', '桶', '5L/桶', '粮油', '益海嘉里(哈尔滨)粮油食品工业有限公司', '一号库房B架', 540, 1,"
        "  '城南粮油批发部', '0451-5566 7788', '营业执照 230184000123', 'SC10223010200158', ''),"
        " ('鸡蛋', '斤', '散装', '禽蛋', '青山养殖合作社', '冷藏库', 30, 2,"
        "  '青山养殖合作社', '138 0451 2233', '营业执照 230103600456', '动物防疫条件合格证', '检疫证明'),"
        " ('五花肉', '公斤', '冷鲜', '肉类', '双汇集团', '冷冻库一号柜', 7, 3,"
        "  '民生肉联厂', '0451-8899 1020', '营业执照 230102000789', 'SC10423010200777', '肉品品质检验合格证'),"
        " ('西红柿', '公斤', '散装', '蔬菜', '本地菜农', '蔬菜间', 5, 4,"
        "  '红旗蔬菜店', '0451-8123 4567', '营业执照 230104600111', '', ''),"
        " ('食盐', '袋', '400g/袋', '调料', '中盐黑龙江盐业有限公司', '调料架', 1095, 1,"
        "  '城南粮油批发部', '0451-5566 7788', '营业执照 230184000123', '食盐定点批发许可证', '')"));
    connect_globals(dir);
    // The signed-in user gets the same all-bits word as the frame.
    current_user.quanxian = 0xFFFFFFFFu;
    temp_dir home;
    CMainFrame frame(look_profile(home.file(QStringLiteral("profile.ini"))), 0xFFFFFFFFu, *data_doc);
    frame.resize(1024, 768);
    frame.show();
    frame.ribbon()->tab_bar()->setCurrentIndex(2);
    save(frame, "main_1024_statistics");

    frame.resize(1280, 800);
    frame.ribbon()->tab_bar()->setCurrentIndex(0);
    // The module must become the active subwindow; the lookups below depend on it, hence the
    // ASSERTs.
    frame.on_command(32775);
    QMdiSubWindow* module = frame.workspace()->activeSubWindow();
    ASSERT_NE(module, nullptr);
    // The query button is found by its object name "1005".
    auto* query = module->widget()->findChild<QPushButton*>(QStringLiteral("1005"));
    ASSERT_NE(query, nullptr);
    query->click();
    save(frame, "material_list");

    // The box is parented to the frame and hidden right after its shot, so it does not cover the
    // menu shots.
    const auto question = make_message_box({QStringLiteral("将会永久删除当前选中的记录,确定要删除吗?"),
                                            QStringLiteral("警告"), ui::icon_exclamation,
                                            ui::buttons_yes_no, &frame});
    question->show();
    save(*question, "question_box");
    question->hide();

    QMenu* menu = frame.ribbon()->application_menu();
    // The menu pops up 20 pixels below the application button's origin, mapped to screen
    // coordinates.
    menu->popup(frame.ribbon()->application_button()->mapToGlobal(QPoint(0, 20)));
    save(*menu, "application_menu");
    menu->hide();
    auto* looks = frame.ribbon()->findChild<QToolButton*>(QStringLiteral("ribbon_menu"));
    ASSERT_NE(looks, nullptr);
    looks->menu()->popup(QPoint(100, 100));
    save(*looks->menu(), "look_menu");
    looks->menu()->hide();
}

} // namespace
