/*
 * Paints one cell of the list at a time. It fills the cell with the row's stripe or with the
 * active highlight, then draws the text clipped to the cell. The focus frame is split across
 * cells: each cell draws the top and bottom edges of its share, and only the cells in the first
 * and last on-screen column draw the sides.
 */
#include "platform/ui/qzv_row_delegate.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace ui {

void qzv_row_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QTableView*>(option.widget);
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // Active colours whatever the focus: the selection stays visible after the focus leaves.
    const QPalette& palette = option.palette;

    // save and restore keep the pen, clip and font of this cell from leaking into the next cell
    // painted.
    painter->save();
    painter->fillRect(cell, selected ? palette.color(QPalette::Active, QPalette::Highlight)
                                     : stripe_colour(index.row()));
    painter->setPen(selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                             : palette.color(QPalette::Active, QPalette::Text));
    // The clip cuts a long text at the cell's edge.
    painter->setClipRect(cell);
    painter->setFont(option.font);
    const QRect text_rect = cell.adjusted(text_indent, 0, 0, 0);
    painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());

    if (view && view->hasFocus() && view->currentIndex().row() == index.row()) {
        // One frame around the whole row: each cell draws its share.
        painter->setPen(focus_frame_colour);
        const QHeaderView* header = view->horizontalHeader();
        // The visual index is used, not the model column, so the frame's ends stay at the outer
        // cells after the columns have been dragged into another order.
        const int visual = header->visualIndex(index.column());
        const bool first = visual == 0;
        const bool last = visual == header->count() - 1;
        painter->drawLine(cell.topLeft(), cell.topRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        if (first)
            painter->drawLine(cell.topLeft(), cell.bottomLeft());
        if (last)
            painter->drawLine(cell.topRight(), cell.bottomRight());
    }
    painter->restore();
}

} // namespace ui
