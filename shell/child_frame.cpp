#include "shell/child_frame.h"

#include <QAction>
#include <QApplication>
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
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { note_focus(now); });
}

void CChildFrame::note_focus(QWidget* now)
{
    // Qt moves the focus on inside a frame as it hides it (one Tab stop), and into a frame
    // before it is in front: neither is the user's field.
    if (m_in_front && now && now != this && now->isVisible() && isAncestorOf(now))
        m_field = now;
}

void CChildFrame::came_forward()
{
    m_in_front = true;
    if (m_field && m_field->isVisible() && m_field->isEnabled()
        && m_field->focusPolicy() != Qt::NoFocus) {
        m_field->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The first time in front: where the screen starts.
    note_focus(QApplication::focusWidget());
}

void CChildFrame::went_back()
{
    m_in_front = false;
}
