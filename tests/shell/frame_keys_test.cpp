#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "shell/main_frame.h"
#include "shell/workspace_area.h"

#include "platform/ado/ole_date.h"
#include "platform/ui/form_view.h"
#include "platform/ui/progress_dialog.h"
#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_definition.h"
#include "platform/ui/ribbon_keys.h"

#include "support/date_keys.h"
#include "ui/recording_sink.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What 每日台账 asks before typed entries no 统计 stored are given up.
const QString daily_ledger_question =
    QStringLiteral("该日的餐人数、补助、食谱或备注已修改但尚未统计保存,是否放弃修改?");

using level = ui::ribbon_keys::level;

// The real main frame on a real database, active, worked by keys alone.
class FrameKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        connect_globals(dir);
        current_user.quanxian = 0xFFFFFFFFu;
        frame = std::make_unique<CMainFrame>(look_profile(home.file(QStringLiteral("profile.ini"))),
                                             0xFFFFFFFFu, *data_doc);
        frame->resize(1280, 800);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    ui::ribbon_bar& ribbon() const { return *frame->ribbon(); }
    level keys_level() const { return ribbon().keys()->current_level(); }
    QString active_title() const
    {
        const QMdiSubWindow* w = frame->workspace()->activeSubWindow();
        return w ? w->windowTitle() : QString();
    }
    // The control of the screen in front with that id.
    template <typename T>
    T* control(int id) const
    {
        auto* view = qobject_cast<ui::form_view*>(frame->workspace()->activeSubWindow()->widget());
        return view ? view->control<T>(id) : nullptr;
    }
    // The key tips shown, each with the rectangle it covers in the ribbon.
    std::map<QString, QRect> tips() const
    {
        std::map<QString, QRect> out;
        for (const QLabel* tip : ribbon().findChildren<QLabel*>(QStringLiteral("ribbon_key_tip")))
            if (tip->isVisible())
                out[tip->text()] = tip->geometry();
        return out;
    }
    QRect in_ribbon(const QWidget* w) const { return QRect(w->mapTo(&ribbon(), QPoint()), w->size()); }

    static void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Text for the keys that type it (Qt's table of keys has no Alt).
        const bool typing = (k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z);
        QTest::sendKeyEvent(QTest::Click, focus, static_cast<Qt::Key>(k),
                            typing ? QString(QChar(k)).toLower() : QString(), mods);
    }
    bool focus_in_front_screen() const
    {
        const QMdiSubWindow* front = frame->workspace()->activeSubWindow();
        return front && front->isAncestorOf(QApplication::focusWidget());
    }

    const program_dir dir;
    temp_dir home;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(FrameKeys, F10PutsTheFocusOnTheTabsAndTheArrowsOpenAModuleWithAScreenOpen)
{
    frame->on_command(32777);
    auto* name = control<QLineEdit>(1000);
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTabBar* tabs = ribbon().tab_bar();
    ASSERT_EQ(tabs->currentIndex(), 0);

    key(Qt::Key_F10);
    ASSERT_EQ(keys_level(), level::tabs);
    EXPECT_EQ(QApplication::focusWidget(), tabs);
    // F on the application button, a digit on each tab, each on the lower edge of its item.
    std::map<QString, QRect> shown = tips();
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_TRUE(in_ribbon(ribbon().application_button()).contains(shown[QStringLiteral("F")].center()));
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab(tabs->mapTo(&ribbon(), tabs->tabRect(i).topLeft()), tabs->tabRect(i).size());
        const QRect tip = shown[QString::number(i + 1)];
        EXPECT_TRUE(tab.contains(QPoint(tip.center().x(), tab.bottom()))) << i;
        EXPECT_TRUE(tip.contains(QPoint(tip.center().x(), tab.bottom()))) << i;
    }

    // 出入库, into its page, the second button: 物资入库.
    key(Qt::Key_Right);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("出入库"));
    key(Qt::Key_Down);
    ASSERT_EQ(keys_level(), level::page);
    EXPECT_EQ(QApplication::focusWidget(), ribbon().button_for(32777));
    shown = tips();
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_TRUE(in_ribbon(ribbon().button_for(32779)).contains(shown[QStringLiteral("B")].center()));
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), ribbon().button_for(32779));
    key(Qt::Key_Return);
    EXPECT_EQ(keys_level(), level::off);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(active_title(), QStringLiteral("物资库存管理"));
    EXPECT_TRUE(focus_in_front_screen());

    // Back to the first screen: it is brought to the front with the focus inside.
    key(Qt::Key_F10);
    key(Qt::Key_Down);
    key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), ribbon().button_for(32781)) << "Left wraps round";
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    key(Qt::Key_Space);
    EXPECT_EQ(active_title(), QStringLiteral("物资采购管理"));
    EXPECT_TRUE(focus_in_front_screen());
    EXPECT_EQ(frame->workspace()->subWindowList().size(), 2);
}

TEST_F(FrameKeys, AltShowsTheKeyTipsWhoseKeysOpenAModuleAndEscapeGoesBack)
{
    frame->on_command(32777);
    auto* name = control<QLineEdit>(1000);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("mi"));

    // Alt alone, then Escape: the field has the focus again and nothing was typed.
    key(Qt::Key_Alt);
    ASSERT_EQ(keys_level(), level::tabs);
    EXPECT_FALSE(tips().empty());
    key(Qt::Key_Escape);
    EXPECT_EQ(keys_level(), level::off);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->text(), QStringLiteral("mi"));

    // Alt held with another key is that key's, not the ribbon's.
    QTest::keyClick(name, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(keys_level(), level::off);

    // Alt, 3 (统计打印), Escape back to the tabs, Alt again ends it; Alt, 3, A: 每日台账.
    key(Qt::Key_Alt);
    key(Qt::Key_3);
    ASSERT_EQ(keys_level(), level::page);
    EXPECT_EQ(ribbon().tab_bar()->tabText(ribbon().tab_bar()->currentIndex()), QStringLiteral("统计打印"));
    key(Qt::Key_Escape);
    EXPECT_EQ(keys_level(), level::tabs);
    key(Qt::Key_Alt);
    EXPECT_EQ(keys_level(), level::off);
    EXPECT_EQ(QApplication::focusWidget(), name);
    key(Qt::Key_Alt);
    key(Qt::Key_3);
    key(Qt::Key_A);
    EXPECT_EQ(keys_level(), level::off);
    EXPECT_EQ(active_title(), QStringLiteral("每日台账统计"));
    EXPECT_TRUE(focus_in_front_screen());

    // A click ends the keys' work.
    key(Qt::Key_F10);
    ASSERT_EQ(keys_level(), level::tabs);
    QTest::mouseClick(control<QWidget>(1009), Qt::LeftButton);
    EXPECT_EQ(keys_level(), level::off);
    EXPECT_TRUE(tips().empty());
}

TEST_F(FrameKeys, AMinimisedRibbonShowsItsPageWhileTheKeysWorkInIt)
{
    ribbon().set_minimized(true);
    frame->on_command(32777);
    control<QLineEdit>(1000)->setFocus();
    key(Qt::Key_F10);
    key(Qt::Key_2);
    ASSERT_EQ(keys_level(), level::page);
    QToolButton* stock_out = ribbon().button_for(32781);
    EXPECT_TRUE(stock_out->isVisible());
    EXPECT_TRUE(in_ribbon(stock_out).contains(tips()[QStringLiteral("C")].center()));
    key(Qt::Key_Escape);
    EXPECT_FALSE(stock_out->isVisible());
    key(Qt::Key_Escape);
    EXPECT_TRUE(ribbon().minimized());
    EXPECT_EQ(keys_level(), level::off);
}

TEST_F(FrameKeys, CtrlF4ClosesTheScreenInFront)
{
    frame->on_command(32777);
    frame->on_command(32783);
    control<QWidget>(1009)->setFocus();
    ASSERT_EQ(active_title(), QStringLiteral("每日台账统计"));

    key(Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame->workspace()->subWindowList().size(), 1);
    EXPECT_EQ(active_title(), QStringLiteral("物资采购管理"));
    EXPECT_TRUE(focus_in_front_screen()) << "the next screen takes the keys";

    // Also from the ribbon's keys.
    key(Qt::Key_F10);
    key(Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->workspace()->subWindowList().isEmpty());
    EXPECT_TRUE(frame->isVisible());
}

// A date the field refused keeps the focus, so it keeps the keys too: Alt or F10 show no key
// tips whose keys would type into the date.
TEST_F(FrameKeys, ARefusedDateKeepsTheKeysAndNoTipsShow)
{
    frame->on_command(32876); // 出库台账
    auto* from = control<QDateTimeEdit>(1012);
    ASSERT_NE(from, nullptr);
    click_date_part(from, 0);
    press_keys(u"20250231");
    const QString red = shown_text(from);
    ASSERT_EQ(red, QStringLiteral("2025-02-31"));
    for (const int start : {int(Qt::Key_Alt), int(Qt::Key_F10)}) {
        SCOPED_TRACE(start == Qt::Key_Alt ? "Alt" : "F10");
        key(start);
        EXPECT_EQ(keys_level(), level::off);
        EXPECT_TRUE(tips().empty());
        EXPECT_TRUE(from->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == from);
        EXPECT_EQ(shown_text(from), red);
    }
    // Mended, the date lets the focus go and the tips act.
    click_date_part(from, 2);
    press_keys(u"28");
    key(Qt::Key_Alt);
    EXPECT_EQ(keys_level(), level::tabs);
    EXPECT_FALSE(tips().empty());
    key(Qt::Key_3);
    EXPECT_EQ(keys_level(), level::page);
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_EQ(shown_text(from), QStringLiteral("2025-02-28"));
}

// A screen brought to the front again gets back the field it had, whatever brings it there:
// a ribbon command (by keys too), Ctrl+Tab, or the close of the screen in front of it.
TEST_F(FrameKeys, AScreenBroughtForwardGetsBackTheFieldItHad)
{
    frame->on_command(32777);
    QWidget* purchase_field = control<QLineEdit>(1000);
    ASSERT_NE(purchase_field, nullptr);
    purchase_field->setFocus();
    frame->on_command(32783);
    QWidget* menu = control<QPlainTextEdit>(1009);
    ASSERT_NE(menu, nullptr);
    menu->setFocus();

    const struct {
        const char* why;
        std::function<void()> go;
        const char* front;
    } roads[] = {
        {"the ribbon command", [&] { frame->on_command(32777); }, "物资采购管理"},
        {"Ctrl+Tab", [] { key(Qt::Key_Tab, Qt::ControlModifier); }, "每日台账统计"},
        {"Ctrl+Tab again", [] { key(Qt::Key_Tab, Qt::ControlModifier); }, "物资采购管理"},
        {"the ribbon's keys: Alt, 3, A",
         [] {
             key(Qt::Key_Alt);
             key(Qt::Key_3);
             key(Qt::Key_A);
         },
         "每日台账统计"},
        {"the ribbon's keys: Alt, 2, A",
         [] {
             key(Qt::Key_Alt);
             key(Qt::Key_2);
             key(Qt::Key_A);
         },
         "物资采购管理"},
        {"a click on the tab", [&] {
             auto* tabs = frame->workspace()->findChild<QTabBar*>();
             const int i = frame->workspace()->subWindowList().indexOf(frame->workspace()->activeSubWindow()) == 0 ? 1 : 0;
             QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
         },
         "每日台账统计"},
        {"the screen in front closed by Ctrl+F4",
         [] {
             key(Qt::Key_F4, Qt::ControlModifier);
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         "物资采购管理"},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.why);
        r.go();
        ASSERT_EQ(active_title(), QString::fromUtf8(r.front));
        EXPECT_EQ(QApplication::focusWidget(), active_title() == QStringLiteral("物资采购管理") ? purchase_field : menu)
            << QApplication::focusWidget()->objectName().toStdString();
    }
    // Tab goes on from the field given back.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("1001"));
}

// 每日台账 closed over entries no 统计 stored asks as a load over them does: kept, the screen
// stays with them; given up, it closes. So for its tab's close button, Ctrl+F4 and Ctrl+W.
TEST_F(FrameKeys, TheDailyLedgerAsksBeforeItClosesOverTypedEntries)
{
    dir.execute(QStringLiteral("INSERT INTO xiangmu_info (name, xuesheng_num, price) VALUES ('一食堂', 100, 6)"));
    const QString& question = daily_ledger_question;
    const struct {
        const char* why;
        std::function<void()> close;
    } roads[] = {
        {"the tab's close button",
         [&] {
             auto* tabs = frame->workspace()->findChild<QTabBar*>();
             auto* button = tabs ? qobject_cast<QAbstractButton*>(tabs->tabButton(tabs->currentIndex(), QTabBar::RightSide))
                                 : nullptr;
             ASSERT_NE(button, nullptr);
             button->click();
         }},
        {"Ctrl+F4", [] { key(Qt::Key_F4, Qt::ControlModifier); }},
        {"Ctrl+W", [] { key(Qt::Key_W, Qt::ControlModifier); }},
    };
    recording_sink sink;
    for (const auto& r : roads)
        for (const bool give_up : {false, true}) {
            SCOPED_TRACE(std::string(r.why) + (give_up ? ", given up" : ", kept"));
            frame->on_command(32783);
            auto* menu = control<QPlainTextEdit>(1009);
            ASSERT_NE(menu, nullptr);
            menu->setFocus();
            QTest::keyClicks(menu, QStringLiteral("rice"));
            sink.answers = {give_up ? ui::answer_yes : ui::answer_no};
            r.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(sink.messages.size(), 1u);
            EXPECT_EQ(sink.messages.front().text, question);
            sink.messages.clear();
            if (give_up) {
                EXPECT_TRUE(frame->workspace()->subWindowList().isEmpty());
                continue;
            }
            ASSERT_EQ(active_title(), QStringLiteral("每日台账统计"));
            EXPECT_EQ(control<QPlainTextEdit>(1009)->toPlainText(), QStringLiteral("rice"));
            // Nothing typed since the last question: closed without one.
            control<QPlainTextEdit>(1009)->clear();
            r.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(sink.messages.empty());
            EXPECT_TRUE(frame->workspace()->subWindowList().isEmpty());
        }
}

// The program's quit (退出, or the main window closed) asks the daily ledger's question over
// typed entries, through the screen's own close check; kept, nothing closes and the program
// goes on.
TEST_F(FrameKeys, QuittingAsksAboutTheDailyLedgersTypedEntries)
{
    dir.execute(QStringLiteral("INSERT INTO xiangmu_info (name, xuesheng_num, price) VALUES ('一食堂', 100, 6)"));
    const QString& question = daily_ledger_question;
    const struct {
        const char* why;
        std::function<void()> quit;
    } roads[] = {
        {"退出", [&] { frame->on_command(ui::ID_APP_EXIT); }},
        {"the main window closed", [&] { frame->close(); }},
    };
    recording_sink sink;
    for (const auto& r : roads)
        for (const bool give_up : {false, true}) {
            SCOPED_TRACE(std::string(r.why) + (give_up ? ", given up" : ", kept"));
            if (!frame->isVisible()) {
                frame->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
            }
            int closed = 0;
            const QMetaObject::Connection counted =
                QObject::connect(frame.get(), &CMainFrame::closed, [&] { ++closed; });
            frame->on_command(32783);
            auto* menu = control<QPlainTextEdit>(1009);
            ASSERT_NE(menu, nullptr);
            menu->setFocus();
            QTest::keyClicks(menu, QStringLiteral("rice"));
            sink.answers = {give_up ? ui::answer_yes : ui::answer_no};
            r.quit();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QObject::disconnect(counted);
            ASSERT_EQ(sink.messages.size(), 1u);
            EXPECT_EQ(sink.messages.front().text, question);
            sink.messages.clear();
            EXPECT_EQ(closed, give_up ? 1 : 0);
            EXPECT_EQ(frame->isVisible(), !give_up);
            if (give_up) {
                // The program would end here; the next road starts with no screen open.
                for (QMdiSubWindow* w : frame->workspace()->subWindowList())
                    if (auto* view = qobject_cast<ui::form_view*>(w->widget()))
                        view->control<QPlainTextEdit>(1009)->clear();
                frame->workspace()->closeAllSubWindows();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_TRUE(frame->workspace()->subWindowList().isEmpty());
                continue;
            }
            ASSERT_EQ(active_title(), QStringLiteral("每日台账统计"));
            EXPECT_EQ(control<QPlainTextEdit>(1009)->toPlainText(), QStringLiteral("rice"));
            // Closed by its own keys, it asks again: the quit kept nothing answered.
            sink.answers = {ui::answer_yes};
            key(Qt::Key_F4, Qt::ControlModifier);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(sink.messages.size(), 1u);
            sink.messages.clear();
            EXPECT_TRUE(frame->workspace()->subWindowList().isEmpty());
        }
}

// The widget that holds the focus, as the user sees it: a control of the form (a combo box's or
// a picker's own edit counts as the control) and its size on the screen.
QString describe_focus(const ui::form_view& view)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("nothing");
    QWidget* control = focus;
    while (control && control->parentWidget() != view.form())
        control = control->parentWidget();
    const QString name = control ? control->objectName() : QStringLiteral("outside the form");
    const bool seen = focus->isVisible() && !focus->visibleRegion().isEmpty()
                      && focus->width() > 1 && focus->height() > 1;
    return QStringLiteral("%1 %2 (%3)")
        .arg(name, seen ? QStringLiteral("seen") : QStringLiteral("unseen"),
             QString::fromLatin1(focus->metaObject()->className()));
}

TEST_F(FrameKeys, EveryTabStopOfTheMovementScreensIsAControlInSight)
{
    for (const int command : {32777, 32779, 32781}) {
        frame->on_command(command);
        auto* view = qobject_cast<ui::form_view*>(frame->workspace()->activeSubWindow()->widget());
        ASSERT_NE(view, nullptr);
        control<QLineEdit>(1000)->setFocus();
        QStringList stops;
        for (int i = 0; i < 60; ++i) {
            key(Qt::Key_Tab);
            stops << describe_focus(*view);
            if (QApplication::focusWidget() == control<QLineEdit>(1000))
                break;
        }
        ASSERT_EQ(QApplication::focusWidget(), control<QLineEdit>(1000)) << stops.join(u", ").toStdString();
        const QString list_then_name = QStringLiteral("1003 seen (ui::CQzvListCtrl), 1000 seen (QLineEdit)");
        EXPECT_TRUE(stops.join(u", ").endsWith(list_then_name)) << stops.join(u", ").toStdString();
        static const QRegularExpression control_in_sight(QStringLiteral("^\\d+ seen "));
        for (const QString& stop : stops)
            EXPECT_TRUE(control_in_sight.match(stop).hasMatch()) << command << ": " << stop.toStdString();
    }
}

TEST_F(FrameKeys, TabLeavesTheMultiLineBoxesAndTypesNoTab)
{
    frame->on_command(32783);
    auto* menu = control<QPlainTextEdit>(1009);
    auto* remarks = control<QPlainTextEdit>(1010);
    ASSERT_TRUE(menu && remarks);
    menu->setFocus();
    QTest::keyClicks(menu, QStringLiteral("rice"));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), remarks);
    QTest::keyClicks(remarks, QStringLiteral("none"));
    key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), remarks);
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), remarks);
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), menu);
    EXPECT_EQ(menu->toPlainText(), QStringLiteral("rice"));
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("none"));
    // Enter still breaks a line of the menu.
    key(Qt::Key_Return);
    EXPECT_EQ(menu->toPlainText(), QStringLiteral("rice\n"));
}

} // namespace

// While a list's 查询 runs, only the list takes input: F10 and Alt wake no key tips (which would
// take the focus, so every later key went nowhere until the load ended), and the screen's
// sub-window of the workspace stays open whatever asks for its close: its close keys, its tab's
// close button, the workspace's own close. The load's progress, shown at once here, leaves the
// keys with the list, during the load and after it.
TEST_F(FrameKeys, DuringAListsLoadTheKeyTipsStayAsleepAndTheScreenStaysOpen)
{
    ado::connection& conn = *data_doc->connection();
    constexpr int entries = 3000;
    conn.begin_trans();
    for (int i = 0; i < entries; ++i)
        conn.execute(QStringLiteral("INSERT INTO caozuo_jilu(neirong,fangshi,caozuo_user,riqi,beizhu) "
                                    "VALUES(?,?,?,?,?)"),
                     {QStringLiteral("增加物资:%1").arg(i), QStringLiteral("增加"), QStringLiteral("张三"),
                      ado::ole_date::now(), QString()});
    conn.commit_trans();
    frame->on_command(32796); // 操作记录
    ASSERT_EQ(active_title(), QStringLiteral("操作记录"));
    QMdiSubWindow* screen = frame->workspace()->activeSubWindow();
    auto* list = control<ui::CQzvListCtrl>(1003);
    ASSERT_NE(list, nullptr);

    bool ran = false;
    int first_rows = 0;
    QMetaObject::Connection once;
    once = QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&] {
        QObject::disconnect(once);
        first_rows = list->item_count();
        QTimer::singleShot(0, [&] {
            ran = true;
            list->setFocus();
            list->set_item_state(0, ui::lvis_selected | ui::lvis_focused,
                                 ui::lvis_selected | ui::lvis_focused);
            for (const int wake : {int(Qt::Key_F10), int(Qt::Key_Alt)}) {
                SCOPED_TRACE(wake == Qt::Key_F10 ? "F10" : "Alt");
                key(wake);
                EXPECT_EQ(keys_level(), level::off);
                EXPECT_TRUE(tips().empty());
                EXPECT_EQ(QApplication::focusWidget(), list);
            }
            // The list still takes its keys.
            key(Qt::Key_Down);
            EXPECT_EQ(list->selected_items(), std::vector<int>{1});
            key(Qt::Key_F4, Qt::ControlModifier);
            key(Qt::Key_W, Qt::ControlModifier);
            if (auto* tabs = frame->workspace()->findChild<QTabBar*>())
                if (QWidget* close = tabs->tabButton(tabs->currentIndex(), QTabBar::RightSide))
                    QTest::mouseClick(close, Qt::LeftButton);
            EXPECT_FALSE(screen->close());
            frame->workspace()->closeActiveSubWindow();
            frame->workspace()->closeAllSubWindows();
            EXPECT_FALSE(frame->close());
        });
    });
    progress_dialog::set_shown_after(0);
    control<QPushButton>(1005)->click();
    progress_dialog::set_shown_after(500);
    QObject::disconnect(once);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ran);
    EXPECT_GT(first_rows, 0);
    EXPECT_LT(first_rows, entries) << "the first rows came before the load ended";
    ASSERT_EQ(frame->workspace()->subWindowList().size(), 1);
    EXPECT_EQ(frame->workspace()->activeSubWindow(), screen);
    EXPECT_EQ(list->item_count(), entries);
    EXPECT_EQ(list->selected_items(), std::vector<int>{1}) << "the row picked by keys stays";
    EXPECT_TRUE(frame->isVisible());
    // After the load the keys and the close work again.
    key(Qt::Key_F10);
    EXPECT_EQ(keys_level(), level::tabs);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), list);
    key(Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->workspace()->subWindowList().isEmpty());
}
