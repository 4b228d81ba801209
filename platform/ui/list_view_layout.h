#pragma once

#include <QRect>
#include <QSize>

namespace ui {

// The layout of the list screens: the screen behaves as at least 1024 x 480 pixels; the list
// keeps its top-left corner and reaches 5 pixels short of the right edge (10 when the screen
// scrolls vertically, leaving room for the scroll bar) and 10 pixels short of the bottom.
struct list_view_layout {
    QSize scroll_extent{0, 0}; // 0 in a direction that does not scroll
    QRect list;          // in the coordinates of the scrolled content
};

constexpr int min_list_view_width = 1024;
constexpr int min_list_view_height = 480;

// `least` raises the 1024 x 480 floor, for a screen whose controls reach further (never lowers
// it).
list_view_layout compute_list_view_layout(QSize client, QPoint list_top_left, QSize least = {});

// The client area of a view whose area without scroll bars is `full`, once the scroll bars
// that the 1024 x 480 rule calls for take their room (bars: the vertical bar's width and the
// horizontal bar's height): a horizontal bar can make the view too low, and a vertical one too
// narrow, so each may call for the other.
struct list_view_client {
    QSize size;
    bool horizontal_bar = false;
    bool vertical_bar = false;
};
list_view_client list_view_client_area(QSize full, QSize bars, QSize least = {});

// The size a screen behaves as at least: 1024 x 480, raised to hold `least`.
QSize list_view_floor(QSize least);

} // namespace ui
