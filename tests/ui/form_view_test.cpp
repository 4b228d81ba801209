/*
 * Tests how list screens are laid out: the functions that size the scrolled area, choose scroll
 * bars and place the list, and form_view, which builds a template's controls into a scrolling
 * form. The layout treats the view as at least 1024 by 480 pixels, raised further by controls that
 * reach beyond that. The list fills the room below its filter row, 5 pixels short of the right
 * edge (10 when the view scrolls vertically) and 10 short of the bottom. The form_view tests check
 * the base units chosen for the screen or enclosing window, that resizing keeps what the program
 * set, and that focus changes scroll only when needed.
 */
#include "platform/ui/form_view.h"
#include "platform/ui/list_view_layout.h"
#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/screen_area.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(ListViewLayout, ScreenBehavesAsAtLeast1024By480)
{
    // In the narrow case 800 < 1024, so the extent width becomes 1024 and the list is 1024 - 5 -
    // 10 = 1009 wide. The height 600 is above 480, so the height extent stays 0, meaning no
    // vertical scrolling, and the list is 600 - 10 - 60 = 530 high.
    const QPoint list_at(10, 60);
    const struct {
        QSize client;
        QSize extent;
        QRect list;
        const char* why;
    } cases[] = {
        {{800, 600}, {1024, 0}, QRect(10, 60, 1024 - 5 - 10, 600 - 10 - 60),
         "narrow: scrolls horizontally over 1024, list 5 short of it"},
        {{1280, 400}, {0, 480}, QRect(10, 60, 1280 - 10 - 10, 480 - 10 - 60),
         "low: scrolls vertically over 480, list 10 inside the right edge"},
        {{1280, 720}, {0, 0}, QRect(10, 60, 1280 - 5 - 10, 720 - 10 - 60), "large: no scrolling"},
        {{600, 300}, {1024, 480}, QRect(10, 60, 1024 - 10 - 10, 480 - 10 - 60), "both"},
    };
    for (const auto& c : cases) {
        const ui::list_view_layout l = ui::compute_list_view_layout(c.client, list_at);
        EXPECT_EQ(l.scroll_extent, c.extent) << c.why;
        EXPECT_EQ(l.list, c.list) << c.why;
    }
}

TEST(ListViewLayout, ScrollBarsFollowFromTheViewsSizeAndMayCallForEachOther)
{
    // The width 14 is the vertical bar's, taken off the client's width when that bar shows; the
    // height 16 is the horizontal bar's, taken off its height.
    const QSize bars(14, 16);
    const struct {
        QSize full;
        bool horizontal;
        bool vertical;
        QSize client;
        const char* why;
    } cases[] = {
        {{1280, 720}, false, false, {1280, 720}, "large enough"},
        {{800, 600}, true, false, {800, 584}, "narrow"},
        {{1280, 400}, false, true, {1266, 400}, "low"},
        {{1020, 490}, true, true, {1006, 474}, "the horizontal bar makes it too low"},
        {{1030, 470}, true, true, {1016, 454}, "the vertical bar makes it too narrow"},
        {{1030, 490}, false, false, {1030, 490}, "neither"},
    };
    // One bar can call for the other. A width of 1020 needs the horizontal bar, which leaves 490 -
    // 16 = 474, under 480, so the vertical bar follows and the width drops to 1006.
    for (const auto& c : cases) {
        const ui::list_view_client l = ui::list_view_client_area(c.full, bars);
        EXPECT_EQ(l.horizontal_bar, c.horizontal) << c.why;
        EXPECT_EQ(l.vertical_bar, c.vertical) << c.why;
        EXPECT_EQ(l.size, c.client) << c.why;
    }
}

TEST(ListViewLayout, ControlsReachingFurtherRaiseTheFloor)
{
    // least is how far the controls reach, and it replaces 1024 or 480 only where it is larger. So
    // 1100 across gives an extent of 1100, while 600 by 200 still leaves 1024 by 480.
    const QPoint list_at(10, 60);
    const QSize bars(14, 16);
    const struct {
        QSize client;
        QSize least;
        QSize extent;
        bool horizontal;
        bool vertical;
        const char* why;
    } cases[] = {
        {{1000, 700}, {1100, 300}, {1100, 0}, true, false, "wider than 1024: scrolls over the controls"},
        {{1200, 700}, {1100, 300}, {0, 0}, false, false, "wide enough for the controls"},
        {{1200, 500}, {900, 560}, {0, 560}, false, true, "taller than 480"},
        {{800, 400}, {600, 200}, {1024, 480}, true, true, "never below 1024 x 480"},
    };
    for (const auto& c : cases) {
        const ui::list_view_layout l = ui::compute_list_view_layout(c.client, list_at, c.least);
        EXPECT_EQ(l.scroll_extent, c.extent) << c.why;
        const ui::list_view_client a = ui::list_view_client_area(c.client, bars, c.least);
        EXPECT_EQ(a.horizontal_bar, c.horizontal) << c.why;
        EXPECT_EQ(a.vertical_bar, c.vertical) << c.why;
    }
}

// A filter edit and a button sit along the top, with the list below them starting at 30 units
// down.
ui::dialog_template list_screen_template()
{
    ui::dialog_template t;
    t.controls = {
        {1000, ui::control_kind::edit, {}, 46, 4, 70, 12},
        {1005, ui::control_kind::push_button, QStringLiteral("查询"), 130, 4, 40, 14},
        {1003, ui::control_kind::list_control, {}, 7, 30, 300, 100},
    };
    return t;
}

TEST(FormView, ListFillsTheAreaBelowTheFilterRow)
{
    ui::form_view view(list_screen_template());
    auto* list = view.control<ui::CQzvListCtrl>(1003);
    ASSERT_NE(list, nullptr);
    view.set_layout_list(list);
    view.resize(1300, 700);
    view.show();
    view.initial_update();
    const QPoint top_left = list->pos();
    const QSize client = view.viewport()->size();
    EXPECT_EQ(view.form()->size(), client);
    // A QRect built from two points includes both of them, so the bottom-right point is one less
    // than the 5-pixel and 10-pixel margins from the client's edges.
    EXPECT_EQ(list->geometry(), QRect(top_left, QPoint(client.width() - 5 - 1, client.height() - 10 - 1)));

    view.resize(800, 600);
    QCoreApplication::processEvents();
    const QSize narrow = view.viewport()->size();
    // At 800 wide the form is held at 1024 and scrolls horizontally, while its height still
    // follows the viewport, so no vertical bar shows.
    EXPECT_EQ(view.form()->width(), 1024);
    EXPECT_EQ(view.form()->height(), narrow.height());
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    EXPECT_EQ(list->geometry().right() + 1, 1024 - 5);
    EXPECT_EQ(list->geometry().bottom() + 1, narrow.height() - 10);
    // The resize keeps the list's top-left corner where it was.
    EXPECT_EQ(list->pos(), top_left);
}

TEST(FormView, ScrollsOverControlsBeyond1024Pixels)
{
    // A filter row in a large font reaching past 1024 pixels, as the movement screens' do.
    ui::dialog_template t = list_screen_template();
    t.font_points = 14;
    t.controls.push_back({1008, ui::control_kind::combo_box, {}, 400, 4, 46, 30});
    // A separator reaching further still only decorates.
    t.controls.push_back({-1, ui::control_kind::etched_line, {}, 0, 25, 900, 1});
    ui::form_view view(t);
    auto* list = view.control<ui::CQzvListCtrl>(1003);
    auto* far = view.control<QWidget>(1008);
    ASSERT_NE(far, nullptr);
    // At 14 points the combo box at 400 units ends past 1024 pixels, so the form must widen beyond
    // that floor.
    ASSERT_GT(far->geometry().right(), 1024);
    view.set_layout_list(list);
    view.resize(1000, 700);
    view.show();
    view.initial_update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_GT(view.form()->width(), far->geometry().right());
    // The form ends within 50 pixels of the combo box's right edge, not out at the wider etched
    // line.
    EXPECT_LT(view.form()->width(), far->geometry().right() + 50);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect seen(view.form()->mapFrom(view.viewport(), QPoint(0, 0)), view.viewport()->size());
    EXPECT_TRUE(seen.contains(far->geometry())) << "the rightmost control can be scrolled to";
    // The list still ends 5 pixels short of the widened form's right edge.
    EXPECT_EQ(list->geometry().right() + 1, view.form()->width() - 5);
}

TEST(FormView, IsLaidOutForTheScreenItOpensOnDownToAReadableSize)
{
    // Controls reaching 446 units across in the face the templates' 14 points are drawn in.
    ui::dialog_template t = list_screen_template();
    t.font_face = QStringLiteral("Microsoft Sans Serif");
    t.font_points = 14;
    t.controls.push_back({1008, ui::control_kind::combo_box, {}, 400, 4, 46, 30});
    const struct {
        QSize screen;
        int units_x; // 14 points: 10, 13: 9, 8: 6
        const char* why;
    } cases[] = {
        {{1280, 800}, 10, "room enough: the template's own size"},
        {{1024, 768}, 9, "the largest size whose controls stay inside"},
        {{640, 480}, 6, "never below 11 pixels, the view scrolls instead"},
    };
    for (const auto& c : cases) {
        // scoped_screen_area gives the view a screen of this size while it is built. The controls
        // reach 446 units: at an x base unit of 10 that is 1115 pixels, too wide for 1024, so 9 is
        // chosen, giving about 1004. At 640 even 6 gives 669 pixels, yet 6 is where it stops,
        // keeping the font readable, and the view scrolls instead.
        const ui::scoped_screen_area area(QRect(QPoint(), c.screen));
        const ui::form_view view(t);
        EXPECT_EQ(view.base_units().x, c.units_x) << c.why;
        EXPECT_GE(QFontInfo(view.form()->font()).pixelSize(), 11) << c.why;
    }
}

// A view in a window follows the window's size: made smaller, it is laid out as a view opened
// in that window, with what the program set in its controls kept; made larger again, as it
// opened.
TEST(FormView, FollowsTheSizeOfTheWindowItIsIn)
{
    ui::dialog_template t = list_screen_template();
    t.font_face = QStringLiteral("Microsoft Sans Serif");
    t.font_points = 14;
    t.controls.push_back({1008, ui::control_kind::check_box, QStringLiteral("启用"), 400, 4, 46, 12});
    // A large screen leaves the window, not the screen, as the limit on the layout.
    const ui::scoped_screen_area area(QRect(0, 0, 1920, 1080));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    window.resize(1280, 800);
    window.show();
    // Each control's id, geometry and font pixel size is written out as text, so two layouts can
    // be compared as one string.
    const auto placed = [](const ui::form_view& v) {
        QStringList out;
        for (const int id : {1000, 1005, 1008}) {
            const QWidget* w = v.control<QWidget>(id);
            out << QStringLiteral("%1 %2,%3 %4x%5 %6px")
                       .arg(id)
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(QFontInfo(w->font()).pixelSize());
        }
        return out.join(u'\n').toStdString();
    };
    auto* view = new ui::form_view(t, &window);
    layout->addWidget(view);
    QCoreApplication::processEvents();
    const std::string opened = placed(*view);
    ASSERT_EQ(view->base_units().x, 10);
    // Text, a check mark and a hidden button are state the program set, which relayout must keep.
    view->control<QLineEdit>(1000)->setText(QStringLiteral("留着"));
    view->control<QCheckBox>(1008)->setChecked(true);
    view->control<QWidget>(1005)->hide();

    window.resize(1024, 768);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->base_units().x, 9);
    // A fresh view built in the resized window is the reference for how the resized view must now
    // be laid out.
    const ui::form_view fresh(t, &window);
    EXPECT_EQ(placed(*view), placed(fresh));
    EXPECT_EQ(view->control<QLineEdit>(1000)->text(), QStringLiteral("留着"));
    EXPECT_TRUE(view->control<QCheckBox>(1008)->isChecked());
    EXPECT_FALSE(view->control<QWidget>(1005)->isVisibleTo(view->form()));

    window.resize(1280, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->base_units().x, 10);
    // Growing the window back restores the opening base units and exactly the opening layout.
    EXPECT_EQ(placed(*view), opened);
}

TEST(FormView, MovingTheFocusScrollsOnlyToShowAControlThatIsCutOff)
{
    ui::dialog_template t = list_screen_template();
    t.controls.push_back({1001, ui::control_kind::edit, {}, 0, 4, 10, 12});
    t.controls.push_back({1002, ui::control_kind::edit, {}, 0, 4, 10, 12});
    ui::form_view view(t);
    auto* first = view.control<QLineEdit>(1000);
    auto* near_edge = view.control<QLineEdit>(1001);
    auto* beyond = view.control<QLineEdit>(1002);
    ASSERT_TRUE(first && near_edge && beyond);
    // Only the three edits take the focus by Tab.
    for (QWidget* w : view.form()->findChildren<QWidget*>()) {
        if (w != first && w != near_edge && w != beyond)
            w->setFocusPolicy(Qt::NoFocus);
    }
    view.resize(1100, 600);
    // near_edge ends at 1090, inside the 1100-pixel view; beyond starts at 1400, out of sight
    // until the form scrolls.
    near_edge->setGeometry(1100 - 40, 10, 30, 20);
    beyond->setGeometry(1400, 10, 60, 20);
    view.show();
    view.initial_update();
    // The window must be active for the simulated Tab keys to move the focus.
    QApplication::setActiveWindow(&view);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), near_edge);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0) << "shown whole: the form stays";
    QTest::keyClick(near_edge, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), beyond);
    const QRect seen(view.form()->mapFrom(view.viewport(), QPoint(0, 0)), view.viewport()->size());
    EXPECT_TRUE(seen.contains(beyond->geometry())) << "cut off: scrolled into view";
}

} // namespace
