/*
 * Computes the list screens' layout in pixels. list_view_floor raises the 1024 x 480 floor to
 * `least`. list_view_client_area decides from that floor which scroll bars show and what client
 * area they leave. compute_list_view_layout takes that client size and returns the scrolled
 * content's extent and the list's rectangle.
 */
#include "platform/ui/list_view_layout.h"

#include <algorithm>

namespace ui {

QSize list_view_floor(QSize least)
{
    return QSize(std::max(min_list_view_width, least.width()),
                 std::max(min_list_view_height, least.height()));
}

list_view_layout compute_list_view_layout(QSize client, QPoint list_top_left, QSize least)
{
    const QSize floor = list_view_floor(least);
    list_view_layout out;
    int right = client.width();
    int bottom = client.height();
    // For example, a client of 800 x 600 with an empty `least`: the width scrolls to 1024 and the
    // height does not, so the list ends at x = 1024 - 5 - 1 = 1018 and y = 589.
    if (client.width() < floor.width()) {
        out.scroll_extent.setWidth(floor.width());
        right = floor.width();
    }
    if (client.height() < floor.height()) {
        out.scroll_extent.setHeight(floor.height());
        bottom = floor.height();
    }
    // A nonzero scroll height means a vertical scroll bar, so the list keeps 10 pixels clear of
    // the right edge instead of 5.
    const int right_margin = out.scroll_extent.height() != 0 ? 10 : 5;
    out.list = QRect(QPoint(list_top_left.x(), list_top_left.y()),
                     QPoint(right - right_margin - 1, bottom - 10 - 1));
    return out;
}

list_view_client list_view_client_area(QSize full, QSize bars, QSize least)
{
    const QSize floor = list_view_floor(least);
    list_view_client out;
    const auto settle = [&] {
        out.vertical_bar =
            full.height() - (out.horizontal_bar ? bars.height() : 0) < floor.height();
        out.horizontal_bar =
            full.width() - (out.vertical_bar ? bars.width() : 0) < floor.width();
    };
    out.horizontal_bar = full.width() < floor.width();
    // The second pass settles any bar the first one added. For example, with full 1030 x 470, bars
    // 17 x 17 and a 1024 x 480 floor, both bars show and the client is 1013 x 453.
    settle();
    settle();
    out.size = QSize(full.width() - (out.vertical_bar ? bars.width() : 0),
                     full.height() - (out.horizontal_bar ? bars.height() : 0));
    return out;
}

} // namespace ui
