/*
 * Records the text a page draws without drawing anything. A painter on text_device sends each
 * paint call to text_engine, which passes only text items to a drawn_glyphs collector and drops
 * everything else. text_device reports the metrics of another device, so a page lays out its text
 * as it would there. text_recorder keeps the collector, device and painter together in parts and
 * begins the painter once, at construction. It brackets each recorded page with start_page and a
 * save/restore of the painter state, and ends the painter when take() hands out the glyphs.
 */
#include "platform/print/text_recorder.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace print {
namespace {

// Keeps the texts drawn, in the order drawn, and draws nothing. Like a PDF writer, it skips
// text drawn without a pen.
class text_engine : public QPaintEngine {
public:
    text_engine(drawn_glyphs& out, const QPaintDevice* device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_out(out), m_device(device)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only a pen change updates the flag, so text stays skipped through other state changes
        // until a pen with a style is set again.
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen().style() != Qt::NoPen;
    }
    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        // m_device is the text_device, whose metrics are those of the device it imitates.
        if (m_pen)
            m_out.add(item.text(), item.font(), m_device);
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    drawn_glyphs& m_out;
    const QPaintDevice* m_device;
    // True at the start, since a painter's default pen is a solid line: text drawn before any pen
    // change is kept.
    bool m_pen = true;
};

// A device with the metrics of another.
class text_device : public QPaintDevice {
public:
    text_device(const QPaintDevice& like, drawn_glyphs& out) : m_like(like), m_engine(out, this) {}
    ~text_device() override = default;
    // The engine is mutable because Qt asks for it through a const device.
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // Each metric is read from the imitated device, so fonts scale and texts measure the same; a
    // metric not listed gives 0.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_like.width();
        case PdmHeight: return m_like.height();
        case PdmWidthMM: return m_like.widthMM();
        case PdmHeightMM: return m_like.heightMM();
        case PdmNumColors: return m_like.colorCount();
        case PdmDepth: return m_like.depth();
        case PdmDpiX: return m_like.logicalDpiX();
        case PdmDpiY: return m_like.logicalDpiY();
        case PdmPhysicalDpiX: return m_like.physicalDpiX();
        case PdmPhysicalDpiY: return m_like.physicalDpiY();
        case PdmDevicePixelRatio: return int(m_like.devicePixelRatio());
        case PdmDevicePixelRatioScaled: return int(m_like.devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QPaintDevice& m_like;
    mutable text_engine m_engine;
};

} // namespace

struct text_recorder::parts {
    // out is declared before device, so it already exists when the device's engine takes a
    // reference to it, and it is destroyed after the device.
    explicit parts(const QPaintDevice& like) : device(like, out) {}
    drawn_glyphs out;
    text_device device;
    QPainter painter;
    bool began = false;
};

text_recorder::text_recorder(const QPaintDevice& like) : m(std::make_unique<parts>(like))
{
    // A painter that fails to begin leaves began false, and every later record_page then does
    // nothing.
    m->began = m->painter.begin(&m->device);
}

text_recorder::~text_recorder()
{
    if (m && m->painter.isActive())
        m->painter.end();
}

void text_recorder::record_page(int page, double dpi,
                                const std::function<void(int, QPainter&, double)>& draw)
{
    if (!m->began)
        return;
    m->out.start_page(page);
    // save/restore keeps what one page's draw changes in the painter (pen, transform, font) from
    // reaching the next page.
    m->painter.save();
    draw(page, m->painter, dpi);
    m->painter.restore();
}

drawn_glyphs text_recorder::take()
{
    if (m->painter.isActive())
        m->painter.end();
    // Later record_page calls record nothing, and out has been moved from.
    m->began = false;
    return std::move(m->out);
}

} // namespace print
