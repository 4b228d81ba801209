/*
 * Draws the current page of a page source on the scroll canvas, scaled by the zoom. fit_canvas
 * sizes the canvas to the zoomed page, and painting is limited to where the exposed area meets the
 * sheet.
 */
#include "reports/engine/views/qzv_page_preview.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

qzv_page_preview::qzv_page_preview(int initial_page, QWidget* parent)
    : QzvScrollWnd(parent), m_current(initial_page)
{
}

bool qzv_page_preview::set_zoom(double zoom)
{
    // The negated test also refuses NaN, which compares false.
    if (!(zoom > 0.0))
        return false;
    m_zoom = std::clamp(zoom, 0.1, 10.0);
    return true;
}

void qzv_page_preview::fit_canvas()
{
    if (!m_source)
        return;
    const QSizeF px = m_source->page_size_px();
    set_scroll_sizes(int(px.width() * m_zoom), int(px.height() * m_zoom));
}

void qzv_page_preview::repaint_page() { viewport()->update(); }

void qzv_page_preview::on_draw(QPainter& painter, const QRect& exposed)
{
    if (!m_source)
        return;
    const QSizeF px = m_source->page_size_px();
    const int w = int(px.width() * m_zoom);
    const int h = int(px.height() * m_zoom);
    const QRect sheet(0, 0, w, h);
    if (!sheet.intersects(exposed))
        return;
    painter.save();
    // The clip keeps the source's drawing on the sheet; restore removes it before the outline is
    // drawn.
    painter.setClipRect(sheet & exposed, Qt::IntersectClip);
    painter.fillRect(sheet, Qt::white);
    m_source->draw_page(m_current, painter, m_zoom);
    painter.restore();
    QPen dash(Qt::black, 1, Qt::DashLine);
    painter.setPen(dash);
    painter.setBrush(Qt::NoBrush);
    // The outline runs through pixels 1 and w - 2 (h - 2): one pixel inside the sheet.
    painter.drawRect(QRect(1, 1, w - 3, h - 3));
}
