/*
 * A paint device whose engine records lines, rectangles and text items instead of rasterizing
 * them. Tests paint on it through a QPainter and then read the engine's public vectors. The device
 * owns the engine and reports a fixed pixel size at 96 dpi. Pixmaps and polygons are accepted and
 * dropped.
 */
#pragma once

#include <QFont>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

// A paint device that records what a page drawing asks for, in device coordinates.
struct recorded_text {
    QString text;
    QFont font;
    QPointF position;
};

class recording_engine : public QPaintEngine {
public:
    recording_engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Painting always starts, and nothing is cleared here, so a second painter on the same device
    // appends to what the first one recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override;
    void drawLines(const QLine* lines, int count) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawRects(const QRect* rects, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<QLine> lines;
    std::vector<int> line_widths;
    std::vector<QRectF> fills;
    std::vector<recorded_text> texts;

private:
    QTransform m_transform;
    int m_pen_width = 0;
};

class recording_device : public QPaintDevice {
public:
    recording_device(int width = 2000, int height = 3000) : m_width(width), m_height(height) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    recording_engine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    // It is mutable because paintEngine() is const yet hands out this engine to draw through.
    mutable recording_engine m_engine;
    int m_width;
    int m_height;
};
