#include "shell/ribbon_scroller.h"

#include "platform/ui/ribbon_bar.h"

#include <QEvent>
#include <QScrollBar>

ribbon_scroller::ribbon_scroller(ui::ribbon_bar* ribbon, QWidget* parent)
    : QScrollArea(parent), m_ribbon(ribbon)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(ribbon);
    ribbon->installEventFilter(this);
}

bool ribbon_scroller::needs_scroll_bar() const
{
    return m_ribbon->minimumSizeHint().width() > width();
}

QSize ribbon_scroller::sizeHint() const
{
    // The bar as last decided for the current width, not for a width the layout may be about to
    // change.
    const int bar = m_had_bar ? horizontalScrollBar()->sizeHint().height() : 0;
    return {m_ribbon->sizeHint().width(), m_ribbon->sizeHint().height() + bar};
}

QSize ribbon_scroller::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool ribbon_scroller::eventFilter(QObject* watched, QEvent* event)
{
    // Minimising or restoring the ribbon changes its height: follow it.
    if (watched == m_ribbon && event->type() == QEvent::LayoutRequest) {
        update_scroll_bar();
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

void ribbon_scroller::update_scroll_bar()
{
    // Decided here rather than by the scroll area, which also counts the height.
    const bool need = needs_scroll_bar();
    setHorizontalScrollBarPolicy(need ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (need != m_had_bar) {
        m_had_bar = need;
        updateGeometry();
    }
}

void ribbon_scroller::resizeEvent(QResizeEvent* event)
{
    update_scroll_bar();
    QScrollArea::resizeEvent(event);
}
