#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace ui {

// Paints the cells of CQzvListCtrl: stripes by row index (even rows lighter), the whole row
// in the highlight colours when selected (also while the list has no focus), a dark blue
// frame around the focused row while the list has the focus, and the text left-aligned,
// single line, vertically centred, 5 pixels from the cell's left edge, cut at the cell's edge.
class qzv_row_delegate : public QStyledItemDelegate {
public:
    static constexpr QColor even_row_colour{245, 245, 245};
    static constexpr QColor odd_row_colour{230, 230, 230};
    static constexpr QColor focus_frame_colour{0, 0, 128};
    static constexpr int text_indent = 5;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor stripe_colour(int row) { return row % 2 ? odd_row_colour : even_row_colour; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace ui
