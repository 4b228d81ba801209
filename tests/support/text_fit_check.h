#pragma once

// Draws a page of a report and tells which texts do not fit the cells they are drawn in: every
// text is measured in the font it was drawn with, on the device it was drawn on, against the
// room its cell leaves it (the union of the clip rectangles its cell's slices draw it under).
// Header-only: the report test programs include it, the others need not link the engine.

#include "reports/engine/page_source.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextItem>

#include <cmath>
#include <string>

namespace text_fit {

struct drawn_text {
    QString text;
    QFont font;
    QPointF at;
    QRectF room;
};

class engine : public QPaintEngine {
public:
    engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QTransform t = painter()->deviceTransform();
        const QRectF clip = painter()->hasClipping()
                                ? t.mapRect(painter()->clipBoundingRect())
                                : QRectF(-1e9, -1e9, 2e9, 2e9);
        const QPointF at = t.map(p);
        // A text drawn again at its place (within a pixel) under another clip counts once,
        // its clips together making its room.
        for (drawn_text& seen : texts) {
            if (seen.text == item.text() && seen.font == item.font()
                && std::abs(seen.at.x() - at.x()) <= 1.5 && std::abs(seen.at.y() - at.y()) <= 1.5) {
                seen.room |= clip;
                return;
            }
        }
        texts.push_back({item.text(), item.font(), at, clip});
    }

    std::vector<drawn_text> texts;

};

class device : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    engine& recorded() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 20000;
        case PdmHeight: return 20000;
        case PdmWidthMM: return 20000 * 254 / 960;
        case PdmHeightMM: return 20000 * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    mutable engine m_engine;
};

// The texts of page n drawn at `scale` that reach past their cell, one a line with where they
// reach and where their cell is; empty when everything fits. Half a pixel is left for rounding.
inline std::string cut_texts(const page_source& source, int n, double scale)
{
    device d;
    {
        QPainter p(&d);
        source.draw_page(n, p, scale);
    }
    QStringList cut;
    for (const drawn_text& t : d.recorded().texts) {
        const double width = QFontMetricsF(t.font, &d).horizontalAdvance(t.text);
        if (t.at.x() < t.room.left() - 1.5 || t.at.x() + width > t.room.right() + 2.5)
            cut << QStringLiteral("%1 (from %2 to %3 in %4..%5)")
                       .arg(t.text)
                       .arg(t.at.x())
                       .arg(t.at.x() + width)
                       .arg(t.room.left())
                       .arg(t.room.right() + 1);
    }
    return cut.join(u'\n').toStdString();
}

} // namespace text_fit
