#include "reports/engine/page_setup.h"

namespace report {

jgpage_setup ledger_page_setup()
{
    jgpage_setup s;
    s.top_mm = s.bottom_mm = 15.4;
    s.left_mm = s.right_mm = 9.0;
    return s;
}

jgpage_setup form_page_setup()
{
    jgpage_setup s;
    s.paper_width_mm = 210.0;
    s.paper_height_mm = 97.0;
    s.top_mm = s.bottom_mm = s.left_mm = s.right_mm = 9.0;
    s.paper_code = 256;
    return s;
}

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
