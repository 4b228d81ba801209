/*
 * Checks how list screens lay out and that every maintenance module's factory builds a working
 * screen. The first test shrinks a units screen below a 1024 by 480 form in one direction and then
 * the other. It checks which scroll bar shows and where the list's edges fall. The second test
 * builds each module into a parent frame and checks that its list is empty, with columns, the
 * expected extended style and a first column 120 wide.
 */
#include "screen_fixture.h"

#include "maintenance/maintenance_factories.h"
#include "maintenance/name_list_view.h"

#include <QCoreApplication>
#include <QScrollBar>

#include <set>

namespace {

class ListScreens : public screen_fixture {};

TEST_F(ListScreens, ListFillsTheScreenThatBehavesAsAtLeast1024By480)
{
    jiliang_danwei_view view(doc);
    view.resize(800, 600);
    view.show();
    view.initial_update();
    // Lets the pending show and resize events run before any geometry is read.
    QCoreApplication::processEvents();
    const QPoint top_left = view.list()->pos();
    EXPECT_GT(top_left.y(), 0) << "the list stays where the template puts it";

    // At 800 by 600 the width is below 1024, so the form stays 1024 wide and a horizontal bar
    // appears. The height fits, so the list ends 5 short of the form's right and 10 above the
    // viewport's bottom.
    const QSize narrow = view.viewport()->size();
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    EXPECT_EQ(view.form()->width(), 1024);
    EXPECT_EQ(view.list()->geometry().right() + 1, 1024 - 5);
    EXPECT_EQ(view.list()->geometry().bottom() + 1, narrow.height() - 10);

    // At 1280 by 400 the roles swap. The form keeps a height of 480 and only the vertical bar
    // shows. The list stretches to 10 short of the viewport's width and 10 above the form's
    // bottom.
    view.resize(1280, 400);
    QCoreApplication::processEvents();
    const QSize low = view.viewport()->size();
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_EQ(view.form()->height(), 480);
    EXPECT_EQ(view.list()->geometry().right() + 1, low.width() - 10);
    EXPECT_EQ(view.list()->geometry().bottom() + 1, 480 - 10);
    EXPECT_EQ(view.list()->pos(), top_left);
}

TEST_F(ListScreens, EveryModuleOpensOnItsOwnWithAnEmptyList)
{
    const struct {
        const char* name;
        QWidget* (*make)(ClarquentDoc&, QWidget*);
    } modules[] = {
        {"categories", make_wuzhi_leibie_view},    {"materials", make_shipin_info_view},
        {"units", make_jiliang_danwei_view},       {"projects", make_xiangmu_info_view},
        {"stock-out projects", make_chuku_xiangmu_view},
        {"suppliers", make_gonghuoshang_info_view}, {"guige", make_guige_info_view},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.name);
        QWidget frame;
        // The factory returns a plain QWidget, so the cast must yield a form view. The unique_ptr
        // is declared after frame and is destroyed first, so the child is deleted before its
        // parent.
        std::unique_ptr<ui::form_view> view(qobject_cast<ui::form_view*>(m.make(doc, &frame)));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->parentWidget(), &frame);
        view->initial_update();
        auto* list = view->control<ui::CQzvListCtrl>(1003);
        ASSERT_NE(list, nullptr);
        EXPECT_GT(list->column_count(), 0);
        EXPECT_EQ(list->item_count(), 0);
        EXPECT_EQ(list->extended_style(), unsigned(ui::lvs_ex_gridlines | ui::lvs_ex_headerdragdrop |
                                                   ui::lvs_ex_fullrowselect | ui::lvs_ex_flatsb));
        EXPECT_EQ(list->column_width(0), 120);
    }
    // No module may raise a message while it is built and its list first filled.
    EXPECT_TRUE(take_messages().isEmpty());
}

} // namespace
