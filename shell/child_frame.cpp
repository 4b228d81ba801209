#include "shell/child_frame.h"

#include <QAction>
#include <QMenu>

CChildFrame::CChildFrame(const QString& title, QWidget* view, QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    setWindowTitle(title);
    // Every frame's own close item would claim the close keys, and a key claimed twice does
    // nothing: the main frame's close keys close the frame in front.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions())
            action->setShortcuts({});
    }
}
