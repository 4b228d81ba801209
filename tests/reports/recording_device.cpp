/*
 * Implements the recording engine and its device. updateState keeps the latest transform and pen
 * width, and each draw call stores its shapes mapped through that transform, so tests read device
 * coordinates. The device answers size queries at a fixed 96 dpi.
 */
#include "recording_device.h"

#include <QTextItem>

void recording_engine::updateState(const QPaintEngineState& state)
{
    if (state.state() & QPaintEngine::DirtyTransform)
        m_transform = state.transform();
    if (state.state() & QPaintEngine::DirtyPen)
        m_pen_width = state.pen().width();
}

void recording_engine::drawLines(const QLine* l, int count)
{
    for (int i = 0; i < count; ++i) {
        lines.push_back(m_transform.map(l[i]));
        // line_widths grows along with lines, so index i in both vectors belongs to the same line.
        line_widths.push_back(m_pen_width);
    }
}

void recording_engine::drawLines(const QLineF* l, int count)
{
    for (int i = 0; i < count; ++i) {
        // toLine() rounds each end to whole pixels, so a coordinate of 10.6 is stored as 11.
        lines.push_back(m_transform.map(l[i]).toLine());
        line_widths.push_back(m_pen_width);
    }
}

void recording_engine::drawRects(const QRect* r, int count)
{
    // Every rectangle drawn is stored, whatever its brush or pen.
    for (int i = 0; i < count; ++i)
        fills.push_back(m_transform.mapRect(QRectF(r[i])));
}

void recording_engine::drawRects(const QRectF* r, int count)
{
    for (int i = 0; i < count; ++i)
        fills.push_back(m_transform.mapRect(r[i]));
}

void recording_engine::drawTextItem(const QPointF& p, const QTextItem& item)
{
    texts.push_back({item.text(), item.font(), m_transform.map(p)});
}

int recording_device::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth: return m_width;
    case PdmHeight: return m_height;
    // Millimetres follow from 96 dpi: the default width of 2000 pixels gives int(529.17) = 529.
    case PdmWidthMM: return int(m_width * 25.4 / 96);
    case PdmHeightMM: return int(m_height * 25.4 / 96);
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
    case PdmDepth: return 32;
    case PdmNumColors: return INT_MAX;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}
