/*
 * Checks QzvScrollWnd's step sizes, scroll bar ranges and wheel handling. Each check runs on a
 * shown window sized so that its viewport has an exact client size.
 */
#include "reports/engine/views/qzv_scroll_wnd.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The window sized so that its viewport is exactly the given client size.
void show_with_client(QzvScrollWnd& w, QSize client)
{
    w.resize(client);
    w.show();
    QApplication::processEvents();
    // The frame and scroll bars shrink the viewport, so the outer size is corrected by the
    // measured difference. Three rounds let bars that appear or disappear settle.
    for (int i = 0; i < 3; ++i) {
        const QSize extra = w.size() - w.viewport()->size();
        w.resize(client + extra);
        QApplication::processEvents();
    }
}

void wheel(QzvScrollWnd& w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent e(QPointF(10, 10), w.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.viewport(), &e);
}

TEST(ScrollWnd, StepsAndBars)
{
    QzvScrollWnd w;
    w.set_scroll_sizes(793, 559);
    show_with_client(w, QSize(600, 400));
    // The page step is a tenth of the scroll size (793 / 10 = 79 and 559 / 10 = 55), and the line
    // step is a tenth of the page step.
    EXPECT_EQ(w.page_step(), QSize(79, 55));
    EXPECT_EQ(w.line_step(), QSize(7, 5));
    EXPECT_GT(w.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(w.verticalScrollBar()->maximum(), 0);

    QzvScrollWnd small;
    small.set_scroll_sizes(200, 100);
    show_with_client(small, QSize(600, 400));
    EXPECT_EQ(small.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(small.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(small.scroll_by(10, 10)) << "no bar, no move";
}

TEST(ScrollWnd, WheelNotchesAndClamping)
{
    QzvScrollWnd w;
    w.set_scroll_sizes(793, 1122);
    show_with_client(w, QSize(600, 400));
    ASSERT_EQ(w.page_step().height(), 112);
    ASSERT_EQ(w.line_step().height(), 11);

    wheel(w, -120);
    EXPECT_EQ(w.scroll_position().y(), 110) << "ten line steps, within one page step";
    wheel(w, 120);
    EXPECT_EQ(w.scroll_position().y(), 0);
    wheel(w, -120, Qt::ControlModifier);
    wheel(w, -120, Qt::ShiftModifier);
    EXPECT_EQ(w.scroll_position().y(), 0) << "Ctrl or Shift: no scrolling";

    // Touchpad deltas add up to a whole notch before anything moves.
    wheel(w, -40);
    wheel(w, -40);
    EXPECT_EQ(w.scroll_position().y(), 0);
    wheel(w, -40);
    // The third delta of 40 completes 120, one notch, which moves 110.
    EXPECT_EQ(w.scroll_position().y(), 110);

    wheel(w, 120 * 5);
    EXPECT_EQ(w.scroll_position().y(), 0) << "clamped at the top";
    for (int i = 0; i < 20; ++i)
        wheel(w, -120);
    EXPECT_EQ(w.scroll_position().y(), w.verticalScrollBar()->maximum()) << "clamped at the end";
    // The range ends at the content height less the viewport height: 1122 - 400 = 722.
    EXPECT_EQ(w.verticalScrollBar()->maximum(), 1122 - 400);
}

} // namespace
