#include "reports/engine/page_setup.h"

namespace report {

QSizeF page_size_px(const jgpage_setup& setup)
{
    const double w = setup.paper_width_mm * reference_px_per_mm;
    const double h = setup.paper_height_mm * reference_px_per_mm;
    return setup.orientation == 2 ? QSizeF(h, w) : QSizeF(w, h);
}

QSize canvas_size(const jgpage_setup& setup, double zoom)
{
    const QSizeF px = page_size_px(setup);
    return QSize(int(px.width() * zoom), int(px.height() * zoom));
}

} // namespace report
