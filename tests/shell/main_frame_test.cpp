/*
 * Drives the main window through its command ids, application menu and ribbon, and checks several
 * things: which MDI child frames open and with what titles, when a frame is reused, restored or
 * rebuilt, how the permission word prunes the ribbon, and how the look and window geometry are
 * stored in the profile and fitted to a smaller screen. It also checks that every ribbon command
 * stays reachable at 1024 x 768. Each test gets a fresh temporary home. A second frame made in the
 * same test reads the profile the first one wrote, but nothing carries over to another test. Tests
 * that open real screens first connect the globals to a program directory and give the current
 * user every bit of the permission word.
 */
#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "shell/about_dlg.h"
#include "shell/interface_font.h"
#include "shell/main_frame.h"
#include "shell/module_table.h"
#include "shell/placeholder_view.h"
#include "shell/workspace_area.h"

#include "platform/ui/ribbon_bar.h"
#include "platform/ui/screen_area.h"
#include "platform/fonts/face_map.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class MainFrame : public ::testing::Test {
protected:
    // The word defaults to all bits set. The frame is shown at 1024 x 700, so isVisible and
    // isVisibleTo checks have a shown window to refer to.
    std::unique_ptr<CMainFrame> make_frame(quint32 word = 0xFFFFFFFFu)
    {
        // The document of the globals once a test has connected them, else one of its own.
        auto frame = std::make_unique<CMainFrame>(look_profile(profile()), word,
                                                  data_doc ? *data_doc : spare_doc);
        frame->resize(1024, 700);
        frame->show();
        return frame;
    }
    // Returns the same path on every call within a test, so a frame made later reads what an
    // earlier frame of that test stored.
    QString profile() const { return home.file(QStringLiteral("profile.ini")); }

    // Creation order, not activation order: bringing an old frame to the front does not move it in
    // this list.
    static QStringList titles(const CMainFrame& f)
    {
        QStringList out;
        for (const QMdiSubWindow* w : f.workspace()->subWindowList(QMdiArea::CreationOrder))
            out << w->windowTitle();
        return out;
    }
    // Returns an empty string when no child is active, so a failed comparison prints a value
    // instead of dereferencing null.
    static QString active_title(const CMainFrame& f)
    {
        const QMdiSubWindow* w = f.workspace()->activeSubWindow();
        return w ? w->windowTitle() : QString();
    }

    temp_dir home;
    // The frames are locals of the test body and are destroyed before the fixture's members, so
    // this document outlives every frame that refers to it.
    ClarquentDoc spare_doc;
};

TEST_F(MainFrame, EveryModuleCommandOpensItsTitledFrame)
{
    // Command id -> the child frame's title; a title differs in places from the ribbon text.
    const struct {
        int id;
        const char* title;
    } cases[] = {
        {32789, "物质类别"},       {32775, "物资基本信息"},   {32790, "计量单位"},
        {32793, "项目信息"},       {32877, "出库项目信息"},   {32878, "供货商基本信息"},
        {32881, "规格信息管理"},   {32777, "物资采购管理"},   {32779, "物资库存管理"},
        {32781, "物资出库管理"},   {32783, "每日台账统计"},   {32867, "采购台账"},
        {32875, "入库台账"},       {32876, "出库台账"},       {32852, "统计总账明细"},
        {32851, "统计总账"},       {32784, "统计明细账"},     {32824, "物资明细账"},
        {32865, "库存明细单"},     {32879, "按月统计明细账"}, {32880, "物资月消耗表"},
        {32788, "统计采购单"},     {32858, "入库三联单"},     {32860, "采购三联单"},
        {32857, "出库三联单"},     {32866, "物资盘点"},       {32796, "操作记录"},
        {32853, "月入库单"},       {32854, "月出库单"},
    };
    // The screens that exist read the database when they open.
    const program_dir dir;
    connect_globals(dir);
    current_user.quanxian = 0xFFFFFFFFu;
    auto frame = make_frame();
    QStringList expected;
    for (const auto& c : cases) {
        frame->on_command(c.id);
        EXPECT_EQ(active_title(*frame), QString::fromUtf8(c.title)) << c.id;
        // Every module opens maximised in the workspace.
        EXPECT_TRUE(frame->workspace()->activeSubWindow()->isMaximized()) << c.id;
        expected << QString::fromUtf8(c.title);
    }
    // The cases hold distinct titles, so matching them in creation order also shows that no id
    // opened a second frame for an open module.
    EXPECT_EQ(titles(*frame), expected);
    // One table entry per case: a module added to the table without a case here fails this count.
    EXPECT_EQ(module_table().size(), std::size(cases));
    // A module without a screen yet opens a placeholder; one with a screen opens that screen.
    for (QMdiSubWindow* w : frame->workspace()->subWindowList()) {
        // Looks the frame's module up by title; if two entries shared a title, the last one would
        // win.
        const module_entry* m = nullptr;
        for (const module_entry& e : module_table())
            if (e.title == w->windowTitle())
                m = &e;
        ASSERT_NE(m, nullptr);
        // A placeholder exactly when the entry has no view factory.
        EXPECT_EQ(qobject_cast<placeholder_view*>(w->widget()) != nullptr, !m->make_view)
            << w->windowTitle().toStdString();
    }
}

TEST_F(MainFrame, TheApplicationMenuOpensTheMonthlyFormsForThoseWithTheFormsRights)
{
    const program_dir dir;
    connect_globals(dir);
    current_user.quanxian = 0xFFFFFFFFu;
    auto frame = make_frame();
    QStringList captions;
    for (QAction* a : frame->ribbon()->application_menu()->actions())
        captions << a->text();
    // The order matters: the first two actions are triggered by index below.
    ASSERT_EQ(captions, (QStringList{QStringLiteral("月入库单"), QStringLiteral("月出库单"),
                                     QStringLiteral("退出(&X)")}));
    frame->ribbon()->application_menu()->actions()[0]->trigger();
    EXPECT_EQ(active_title(*frame), QStringLiteral("月入库单"));
    frame->ribbon()->application_menu()->actions()[1]->trigger();
    EXPECT_EQ(active_title(*frame), QStringLiteral("月出库单"));

    // A storekeeper has neither entry.
    auto storekeeper = make_frame(0x2 | 0x4 | 0x8 | 0x10);
    ASSERT_EQ(storekeeper->ribbon()->application_menu()->actions().size(), 1);
}

TEST_F(MainFrame, ModuleOpenedTwiceHasOneFrameBroughtToTheFront)
{
    auto frame = make_frame();
    frame->on_command(32779);
    QMdiSubWindow* stock_in = frame->workspace()->activeSubWindow();
    frame->on_command(32789);
    EXPECT_EQ(active_title(*frame), QStringLiteral("物质类别"));

    frame->on_command(32779);
    // The second command for the same module returns the very frame opened first, with no new
    // child.
    EXPECT_EQ(frame->workspace()->activeSubWindow(), stock_in);
    EXPECT_EQ(titles(*frame), (QStringList{QStringLiteral("物资库存管理"), QStringLiteral("物质类别")}));
}

TEST_F(MainFrame, TheTwoIdsOfOneModuleShareItsFrame)
{
    auto frame = make_frame();
    // Each pair is two command ids of one module: the frame opened by title through the first id
    // must be the one the second id activates, so three pairs leave three frames.
    for (const auto& [first, second] : {std::pair{32784, 32785}, {32875, 32855}, {32876, 32856}}) {
        QMdiSubWindow* a = frame->open_module(find_module(first)->title, nullptr);
        frame->on_command(second);
        EXPECT_EQ(frame->workspace()->activeSubWindow(), a) << second;
    }
    EXPECT_EQ(frame->workspace()->subWindowList().size(), 3);
}

TEST_F(MainFrame, MinimisedFrameIsRestored)
{
    auto frame = make_frame();
    frame->on_command(32777);
    QMdiSubWindow* purchases = frame->workspace()->activeSubWindow();
    frame->on_command(32781);
    frame->workspace()->setActiveSubWindow(purchases);
    // Minimised while active, so the later command has to restore the frame, not merely activate
    // it.
    purchases->showMinimized();
    ASSERT_TRUE(purchases->isMinimized());

    frame->on_command(32777);
    EXPECT_FALSE(purchases->isMinimized());
    EXPECT_EQ(frame->workspace()->activeSubWindow(), purchases);
    EXPECT_EQ(frame->workspace()->subWindowList().size(), 2);
}

TEST_F(MainFrame, ClosedModuleOpensAfreshWithANewView)
{
    auto frame = make_frame();
    QMdiSubWindow* first = frame->open_module(QStringLiteral("物资库存管理"), nullptr);
    QPointer<QWidget> first_view = first->widget();
    EXPECT_NE(qobject_cast<placeholder_view*>(first_view), nullptr);
    first->close();
    // close only schedules deletion; flushing the deferred deletes destroys the view, so the
    // QPointer is null and the reopened module cannot be reusing it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first_view.isNull());

    frame->on_command(32779);
    // Reopening after the close makes one new child, not a second alongside a stale one.
    ASSERT_EQ(frame->workspace()->subWindowList().size(), 1);
    EXPECT_NE(frame->workspace()->activeSubWindow()->widget(), nullptr);
}

TEST_F(MainFrame, RibbonIsPrunedByThePermissionWord)
{
    const struct {
        quint32 word;
        QStringList tabs;
    } cases[] = {
        {0xFFFFFFFFu, {"基本信息", "出入库", "统计打印", "用户管理", "其它", "系统"}},
        {0, {"基本信息", "用户管理", "系统"}},
        {0x1000 | 0x10, {"基本信息", "出入库", "统计打印", "用户管理", "系统"}},
    };
    for (const auto& c : cases) {
        auto frame = make_frame(c.word);
        QStringList tabs;
        for (int i = 0; i < frame->ribbon()->tab_bar()->count(); ++i)
            tabs << frame->ribbon()->tab_bar()->tabText(i);
        EXPECT_EQ(tabs, c.tabs) << c.word;
    }
}

TEST_F(MainFrame, LookIsStoredAndComesBackAtTheNextStart)
{
    {
        auto frame = make_frame();
        EXPECT_EQ(frame->app_look(), 219); // Windows 7 by default
        EXPECT_EQ(frame->ribbon()->checked_command(), 219);
        frame->on_command(210);
        EXPECT_EQ(frame->ribbon()->checked_command(), 210);
        // The palette under 210 is kept to show that switching to 219 really changes it.
        const QColor vs2008 = QApplication::palette().color(QPalette::Window);
        frame->on_command(219);
        EXPECT_NE(QApplication::palette().color(QPalette::Window), vs2008);
        // Switching back last, so the value stored on destruction is 210, not 219.
        frame->on_command(210);
    }
    // The look is read back straight from the ini file under the ApplicationLook key, independent
    // of the frame.
    EXPECT_EQ(QSettings(profile(), QSettings::IniFormat).value(QStringLiteral("ApplicationLook")).toInt(), 210);
    {
        auto frame = make_frame();
        EXPECT_EQ(frame->app_look(), 210);
        EXPECT_EQ(frame->ribbon()->checked_command(), 210);
    }
    // A stored look without a menu item of its own starts in it, with no item marked.
    QSettings(profile(), QSettings::IniFormat).setValue(QStringLiteral("ApplicationLook"), 212);
    auto frame = make_frame();
    EXPECT_EQ(frame->app_look(), 212);
    EXPECT_EQ(frame->ribbon()->checked_command(), 0);
}

// A window size saved on a larger screen comes back inside the available area of the smaller
// one, frame and all, so the report screens' buttons stay in reach.
TEST_F(MainFrame, AWindowSavedOnALargerScreenOpensInsideTheScreen)
{
    {
        // The available screen area is replaced only for this scope. Closing the frame stores its
        // 1280 x 800 geometry in the profile that the next frame reads.
        const ui::scoped_screen_area large(QRect(0, 0, 1280, 800));
        auto frame = make_frame();
        frame->setGeometry(0, 0, 1280, 800);
        frame->close();
    }
    const QRect small(0, 0, 1024, 768);
    const ui::scoped_screen_area area(small);
    CMainFrame frame(look_profile(profile()), 0xFFFFFFFFu, spare_doc);
    // show_at_start applies the stored geometry. Unlike show, it has to clamp the stored 1280 x
    // 800 to the 1024 x 768 area, window frame included.
    frame.show_at_start();
    EXPECT_TRUE(small.contains(frame.frameGeometry()))
        << frame.frameGeometry().x() << "," << frame.frameGeometry().y() << " "
        << frame.frameGeometry().width() << "x" << frame.frameGeometry().height();
    // Clamped, not shrunk to a minimum: the width stays within a few pixels of the 1024 available.
    EXPECT_GE(frame.width(), 1000) << "as large as the screen allows";
}

// The first start (nothing saved) and a window closed maximised on a larger screen, then
// un-maximised on the smaller one: the frame is inside the available area as well.
TEST_F(MainFrame, AFirstWindowAndARestoredNormalSizeFitTheScreenWithTheirFrame)
{
    const QRect small(0, 0, 1024, 768);
    // Yields the geometry followed by " inside" or " outside", so a failed expectation also prints
    // where the frame landed.
    const auto inside = [&](const QWidget& w) {
        const QRect f = w.frameGeometry();
        return QStringLiteral("%1,%2 %3x%4 %5")
            .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
            .arg(small.contains(f) ? "inside" : "outside");
    };
    {
        const ui::scoped_screen_area area(small);
        CMainFrame frame(look_profile(profile()), 0xFFFFFFFFu, spare_doc);
        // Nothing has been stored yet at this point, so this is the first-start size.
        frame.show_at_start();
        EXPECT_TRUE(inside(frame).endsWith(QStringLiteral(" inside"))) << inside(frame).toStdString();
        EXPECT_GE(frame.width(), 1000) << "as large as the screen allows";
    }
    {
        const ui::scoped_screen_area large(QRect(0, 0, 1280, 800));
        auto frame = make_frame();
        frame->setGeometry(0, 0, 1280, 800);
        // Closed while maximised: the next start comes up maximised, and the normal size it
        // restores to is the stored 1280 x 800, which has to be fitted.
        frame->showMaximized();
        frame->close();
    }
    const ui::scoped_screen_area area(small);
    CMainFrame frame(look_profile(profile()), 0xFFFFFFFFu, spare_doc);
    frame.show_at_start();
    EXPECT_TRUE(frame.isMaximized());
    frame.showNormal();
    EXPECT_TRUE(inside(frame).endsWith(QStringLiteral(" inside"))) << inside(frame).toStdString();
    EXPECT_GE(frame.width(), 1000);
}

TEST_F(MainFrame, ExitClosesTheFrameAndAboutRunsTheAboutBox)
{
    auto frame = make_frame();
    scripted_dialogs dialogs;
    // The scripted handler answers the about box, so the modal call returns instead of waiting;
    // seen records each dialog run by its class name.
    dialogs.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("关于 Dorvane食堂物资出入库管理系统"));
        return click(d, 1);
    });
    frame->on_command(57664);
    EXPECT_EQ(dialogs.seen, QStringList{QStringLiteral("CAboutDlg")});

    // The spy is attached before the trigger so the single closed emission is counted.
    QSignalSpy closed(frame.get(), &CMainFrame::closed);
    ASSERT_FALSE(frame->ribbon()->application_menu()->actions().empty());
    EXPECT_EQ(frame->ribbon()->application_menu()->actions().back()->text(), QStringLiteral("退出(&X)"));
    frame->ribbon()->application_menu()->actions().back()->trigger();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrame, RibbonAndMenusUseTheInterfaceFont)
{
    QFont title;
    title.setPixelSize(12);
    const QFont font = interface_font(title);
    // For example, a 12-pixel title gives 19.2, which is kept as 19, not rounded to 20.
    EXPECT_EQ(font.pixelSize(), 19); // 1.6 times, truncated
    EXPECT_EQ(font.family(), fonts::installed_face_for(QStringLiteral("宋体")));

    auto frame = make_frame();
    frame->on_look(210); // a new style keeps the font
    EXPECT_EQ(frame->ribbon()->font().family(), font.family());
    EXPECT_EQ(frame->ribbon()->tab_bar()->font().family(), font.family());
    EXPECT_EQ(frame->ribbon()->application_menu()->font().family(), font.family());
    // The look menu is found by its object name; the frame sets its font after on_look has changed
    // the style.
    const auto* look_menu = frame->ribbon()->findChild<QToolButton*>(QStringLiteral("ribbon_menu"));
    ASSERT_NE(look_menu, nullptr);
    EXPECT_EQ(look_menu->menu()->font().family(), font.family());
}

// The commands a visible element of the page offers inside the window: its own, or those of
// its menu (and submenus) when it is a menu button or a collapsed panel.
void collect_menu_commands(const QMenu& menu, std::set<int>& out)
{
    for (const QAction* action : menu.actions()) {
        if (action->menu())
            collect_menu_commands(*action->menu(), out);
        else if (action->data().toInt() != 0)
            out.insert(action->data().toInt());
    }
}

// Only buttons visible in the frame and lying wholly inside its rectangle count. A menu button
// contributes its menu's commands; any other button contributes the id in its object name after
// the 15-character ribbon_command_ prefix, so ribbon_command_32789 gives 32789.
std::set<int> reachable_commands(const CMainFrame& frame, const QWidget& page)
{
    std::set<int> out;
    for (const QToolButton* button : page.findChildren<QToolButton*>()) {
        if (!button->isVisibleTo(&frame))
            continue;
        // The button's top-left corner is mapped into frame coordinates, so a button cut by the
        // window's right edge is not reachable.
        const QRect on_frame(button->mapTo(&frame, QPoint(0, 0)), button->size());
        if (!frame.rect().contains(on_frame))
            continue;
        if (button->menu())
            collect_menu_commands(*button->menu(), out);
        else if (button->objectName().startsWith(QStringLiteral("ribbon_command_")))
            out.insert(button->objectName().mid(15).toInt());
    }
    return out;
}

TEST_F(MainFrame, EveryPanelOfEveryPageIsReachableAt1024By768)
{
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800)}) {
        auto frame = make_frame();
        frame->resize(size);
        QCoreApplication::sendPostedEvents();
        // The window must be able to shrink to 1024 pixels at all, or the first size would not be
        // the one tested.
        EXPECT_LE(frame->minimumSizeHint().width(), 1024);
        const ui::ribbon_definition& model = frame->ribbon()->definition();
        QTabBar* tabs = frame->ribbon()->tab_bar();
        for (int c = 0; c < tabs->count(); ++c) {
            // The tabs stay in place: every one is shown in full, whichever page is open.
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(c))) << c;
            // Each page is opened in turn, and pending events are flushed so its panels are laid
            // out, and collapsed where needed, before the commands are collected.
            tabs->setCurrentIndex(c);
            QCoreApplication::sendPostedEvents();
            const std::set<int> reachable = reachable_commands(*frame, *frame->ribbon()->category_page(c));
            for (const ui::ribbon_panel& panel : model.categories[size_t(c)].panels) {
                for (const ui::ribbon_element& element : panel.elements) {
                    // An element with items is checked through each item, as a menu offers them; a
                    // plain element is checked as itself.
                    for (const ui::ribbon_element& item :
                         element.items.empty() ? std::vector<ui::ribbon_element>{element} : element.items)
                        EXPECT_TRUE(reachable.count(item.command_id))
                            << size.width() << " " << tabs->tabText(c).toStdString() << " "
                            << item.caption.toStdString();
                }
            }
        }
    }
}

TEST_F(MainFrame, APageThatFitsKeepsAllItsButtons)
{
    auto frame = make_frame();
    frame->resize(1280, 800);
    QCoreApplication::sendPostedEvents();
    // The first page fits: no panel is collapsed, every button shows.
    const QWidget* page = frame->ribbon()->category_page(0);
    // A collapsed panel exists as a child named collapsed_panel even on a page that fits, but it
    // must not be shown.
    for (const QWidget* collapsed : page->findChildren<QWidget*>(QStringLiteral("collapsed_panel")))
        EXPECT_FALSE(collapsed->isVisibleTo(frame.get()));
    EXPECT_TRUE(frame->ribbon()->button_for(32789)->isVisibleTo(frame.get()));
}

} // namespace
