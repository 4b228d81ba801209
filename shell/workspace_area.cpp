#include "shell/workspace_area.h"

#include "data/settings/app_globals.h"
#include "shell/child_frame.h"
#include "shell/workspace_background.h"

#include <QPainter>
#include <QTabBar>

workspace_area::workspace_area(QWidget* parent) : QMdiArea(parent)
{
    setViewMode(QMdiArea::TabbedView);
    setDocumentMode(true);
    setTabsClosable(true);
    setTabsMovable(true);
    setTabShape(QTabWidget::Rounded);
    // Tabs as wide as their titles, as the module tabs of a document workspace are.
    if (auto* tabs = findChild<QTabBar*>())
        tabs->setExpanding(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt's own return of the focus to a frame brought forward lands one Tab stop after the
    // field it had: each frame keeps its field and takes it back once in front.
    connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* front) {
        for (QMdiSubWindow* w : subWindowList())
            if (auto* frame = qobject_cast<CChildFrame*>(w); frame && frame != front)
                frame->went_back();
        if (auto* frame = qobject_cast<CChildFrame*>(front))
            frame->came_forward();
    });
}

void workspace_area::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    draw_workspace_background(painter, viewport()->rect(), background_image);
}

void workspace_area::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    // The picture is stretched: every pixel changes with the size.
    viewport()->update();
}
