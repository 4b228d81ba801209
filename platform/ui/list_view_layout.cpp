#include "platform/ui/list_view_layout.h"

namespace ui {

list_view_layout compute_list_view_layout(QSize client, QPoint list_top_left)
{
    list_view_layout out;
    int right = client.width();
    int bottom = client.height();
    if (client.width() < min_list_view_width) {
        out.scroll_extent.setWidth(min_list_view_width);
        right = min_list_view_width;
    }
    if (client.height() < min_list_view_height) {
        out.scroll_extent.setHeight(min_list_view_height);
        bottom = min_list_view_height;
    }
    const int right_margin = out.scroll_extent.height() == min_list_view_height ? 10 : 5;
    out.list = QRect(QPoint(list_top_left.x(), list_top_left.y()),
                     QPoint(right - right_margin - 1, bottom - 10 - 1));
    return out;
}

list_view_client list_view_client_area(QSize full, QSize bars)
{
    list_view_client out;
    const auto settle = [&] {
        out.vertical_bar =
            full.height() - (out.horizontal_bar ? bars.height() : 0) < min_list_view_height;
        out.horizontal_bar =
            full.width() - (out.vertical_bar ? bars.width() : 0) < min_list_view_width;
    };
    out.horizontal_bar = full.width() < min_list_view_width;
    settle();
    settle();
    out.size = QSize(full.width() - (out.vertical_bar ? bars.width() : 0),
                     full.height() - (out.horizontal_bar ? bars.height() : 0));
    return out;
}

} // namespace ui
