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

} // namespace ui
