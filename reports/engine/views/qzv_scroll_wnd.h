#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSize>

class QPainter;

// The scrolling canvas every report preview is drawn on: a canvas of a given size in pixels
// with scroll bars, the mouse wheel and a white background. Subclasses draw in on_draw with
// the painter already moved to the scroll position and clipped to the exposed part.
//
// Steps: a page step is a tenth of the canvas, a line step a tenth of the page step. One wheel
// notch scrolls ten line steps (at most a page step downwards); touchpad deltas add up to whole
// notches first. Shift or Ctrl with the wheel scrolls nothing (the event goes to the parent).
class QzvScrollWnd : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit QzvScrollWnd(QWidget* parent = nullptr);

    // The canvas becomes cx x cy pixels (negative sizes count as positive).
    void set_scroll_sizes(int cx, int cy);
    void reset_scroll_sizes() { set_scroll_sizes(0, 0); }

    QSize total_size() const { return m_total; }
    QSize page_step() const { return m_page; }
    QSize line_step() const { return m_line; }
    QPoint scroll_position() const;

    // Scrolls by (dx, dy) within the bars' limits; a direction without a bar does not move.
    // Returns whether anything moved.
    bool scroll_by(int dx, int dy);

protected:
    // Draws the canvas; `exposed` is the part to paint, in canvas coordinates.
    virtual void on_draw(QPainter& painter, const QRect& exposed);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void update_bars();

    QSize m_total{0, 0};
    QSize m_page{0, 0};
    QSize m_line{0, 0};
    int m_wheel_rest = 0;
    bool m_in_update = false;
};
