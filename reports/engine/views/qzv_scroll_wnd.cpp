/*
 * Provides a scroll area whose canvas size alone sets its steps and bar ranges. set_scroll_sizes
 * derives the page and line steps and refreshes the bars, and a resize refreshes them again. Paint
 * events are shifted into canvas coordinates before on_draw. Wheel input gathers in m_wheel_rest
 * and becomes scroll_by calls on the vertical bar, or on the horizontal one when only that can
 * move.
 */
#include "reports/engine/views/qzv_scroll_wnd.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

QzvScrollWnd::QzvScrollWnd(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent fills the exposed part white itself, so the viewport need not be cleared first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void QzvScrollWnd::set_scroll_sizes(int cx, int cy)
{
    m_total = QSize(std::abs(cx), std::abs(cy));
    // Integer division: a 1000 x 500 canvas gives page steps of 100 x 50 and line steps of 10 x 5;
    // under 100 pixels the line step is 0, which update_bars raises to 1.
    m_page = QSize(m_total.width() / 10, m_total.height() / 10);
    m_line = QSize(m_page.width() / 10, m_page.height() / 10);
    update_bars();
    viewport()->update();
}

QPoint QzvScrollWnd::scroll_position() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void QzvScrollWnd::update_bars()
{
    // Stops a nested call, as from resizeEvent when a bar appearing resizes the viewport, while a
    // round is in progress.
    if (m_in_update)
        return;
    m_in_update = true;
    // Showing one bar narrows the room for the other: settle in two rounds.
    for (int round = 0; round < 2; ++round) {
        const QSize client = viewport()->size();
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
        h->setRange(0, std::max(0, m_total.width() - client.width()));
        h->setPageStep(std::max(1, client.width()));
        h->setSingleStep(std::max(1, m_line.width()));
        v->setRange(0, std::max(0, m_total.height() - client.height()));
        v->setPageStep(std::max(1, client.height()));
        v->setSingleStep(std::max(1, m_line.height()));
    }
    m_in_update = false;
}

bool QzvScrollWnd::scroll_by(int dx, int dy)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // A bar with maximum 0 cannot move, so its direction is dropped.
    if (h->maximum() <= 0)
        dx = 0;
    if (v->maximum() <= 0)
        dy = 0;
    const QPoint before = scroll_position();
    h->setValue(std::clamp(before.x() + dx, 0, h->maximum()));
    v->setValue(std::clamp(before.y() + dy, 0, v->maximum()));
    // Compared after clamping, so a scroll already at its end reports false.
    return scroll_position() != before;
}

void QzvScrollWnd::on_draw(QPainter&, const QRect&) {}

void QzvScrollWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, Qt::white);
    const QPoint at = scroll_position();
    painter.translate(-at.x(), -at.y());
    // The exposed rect is in viewport coordinates; shifting it by the scroll position gives the
    // canvas part to paint.
    const QRect canvas_part = exposed.translated(at);
    painter.setClipRect(canvas_part);
    on_draw(painter, canvas_part);
}

void QzvScrollWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    update_bars();
}

void QzvScrollWnd::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const QPoint angle = event->angleDelta();
    const bool vertical = verticalScrollBar()->maximum() > 0;
    const bool horizontal = horizontalScrollBar()->maximum() > 0;
    if (!vertical && !horizontal) {
        event->ignore();
        return;
    }
    // The vertical delta is used when present, the horizontal one otherwise.
    m_wheel_rest += angle.y() != 0 ? angle.y() : angle.x();
    // Keeps whole notches of 120: touchpad deltas of 50, 50, 50 give nothing, nothing, then 120
    // with 30 left over.
    const int delta = m_wheel_rest / 120 * 120;
    m_wheel_rest -= delta;
    event->accept();
    if (delta == 0)
        return;
    // Ten per notch, negative for a positive delta: 120 gives -10, and -240 gives 20.
    const int n = int(std::lround(-delta * 10.0 / 120.0));
    const int page = vertical ? m_page.height() : m_page.width();
    const int line = vertical ? m_line.height() : m_line.width();
    int shift = n == -1 ? (delta > 0 ? -page : page) : std::min(n * line, page);
    if (vertical)
        scroll_by(0, shift);
    else
        scroll_by(shift, 0);
}

void QzvScrollWnd::scrollContentsBy(int, int)
{
    // Any scroll repaints the whole viewport, which paintEvent redraws from the new position.
    viewport()->update();
}
