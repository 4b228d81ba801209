#include "platform/ui/input_fence.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QWidget>

namespace ui {
namespace {

// F10 and Alt alone wake the window's menus or the ribbon's key tips, which take the focus
// from the list: wherever they are pressed, they are dropped.
bool wakes_menus(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease &&
        event.type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_F10 || key == Qt::Key_Alt;
}

} // namespace

input_fence::input_fence(QWidget* open) : m_open(open)
{
    qApp->installEventFilter(this);
}

input_fence::~input_fence()
{
    qApp->removeEventFilter(this);
}

bool input_fence::lets_through(QObject* receiver) const
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget)
        return false;
    if (qobject_cast<const QProgressDialog*>(widget->window()))
        return true;
    return m_open && (widget == m_open || m_open->isAncestorOf(widget));
}

bool input_fence::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::Close: {
        // A progress dialog's own close is its 取消; any other window stays open, and so does
        // every screen of a workspace (its sub-window), whatever asks for its close.
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (!widget || qobject_cast<const QProgressDialog*>(widget) ||
            (!widget->isWindow() && !qobject_cast<const QMdiSubWindow*>(widget)))
            return false;
        event->ignore();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::Drop:
        if (!watched->isWidgetType())
            return event->type() == QEvent::Shortcut; // an action's shortcut
        return wakes_menus(*event) || !lets_through(watched);
    default:
        return false;
    }
}

} // namespace ui
