/*
 * A horizontal header of clickable, left-aligned, unelided headings whose hinted height is the
 * style's height times m_height_factor. set_height_factor turns factors below 1 into 1 and calls
 * updateGeometry so that layouts ask for the hint again.
 */
#include "platform/ui/qzv_header_ctrl.h"

namespace ui {

CQzvCHeaderCtrl::CQzvCHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextElideMode(Qt::ElideNone);
}

void CQzvCHeaderCtrl::set_height_factor(int factor)
{
    m_height_factor = factor > 0 ? factor : 1;
    updateGeometry();
}

QSize CQzvCHeaderCtrl::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() * m_height_factor);
    return size;
}

} // namespace ui
