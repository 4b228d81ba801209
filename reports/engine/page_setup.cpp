/*
 * Sets the paper and margins of each report kind and turns a setup into pixel sizes at the 96-dpi
 * reference. The a4 helper sets only the orientation and margins on a default setup, so the paper
 * stays A4 with code 9. Functions that need other paper overwrite width, height and code after the
 * helper returns.
 */
#include "reports/engine/page_setup.h"

namespace report {

namespace {

constexpr int portrait = 1;
constexpr int landscape = 2;

jgpage_setup a4(int orientation, double top, double bottom, double left, double right)
{
    jgpage_setup s;
    s.orientation = orientation;
    s.top_mm = top;
    s.bottom_mm = bottom;
    s.left_mm = left;
    s.right_mm = right;
    return s;
}

} // namespace

jgpage_setup ledger_page_setup()
{
    return a4(portrait, 15.4, 15.4, 9.0, 9.0);
}

jgpage_setup form_page_setup()
{
    jgpage_setup s = a4(portrait, 9.0, 9.0, 9.0, 9.0);
    s.paper_width_mm = 210.0;
    s.paper_height_mm = 97.0;
    // 256 marks a size given in millimetres under the paper_code rule, so the 210 x 97 mm above
    // applies.
    s.paper_code = 256;
    return s;
}

jgpage_setup caigou_dan_page_setup()
{
    jgpage_setup s = a4(landscape, 15.4, 15.4, 19.1, 19.1);
    // The sides are held as in portrait, so with landscape the page is 210 mm wide and 148 mm
    // tall.
    s.paper_width_mm = 148.0;
    s.paper_height_mm = 210.0;
    s.paper_code = 11;
    return s;
}

jgpage_setup yue_dan_page_setup()
{
    return a4(portrait, 15.4, 15.4, 15.0, 15.0);
}

jgpage_setup meiri_taizhang_page_setup()
{
    return a4(portrait, 10.0, 10.0, 15.0, 10.0);
}

jgpage_setup chaoshi_pandian_page_setup()
{
    return a4(landscape, 10.0, 10.0, 12.0, 10.0);
}

jgpage_setup kucun_mingxi_page_setup()
{
    return a4(portrait, 15.4, 15.4, 15.0, 14.0);
}

jgpage_setup tongji_zongzhang_page_setup(double right_mm)
{
    return a4(portrait, 20.0, 20.0, 20.0, right_mm);
}

jgpage_setup detail_ledger_page_setup()
{
    return a4(landscape, 10.0, 10.0, 7.0, 10.0);
}

jgpage_setup detail_ledger_contents_page_setup()
{
    return a4(landscape, 10.0, 10.0, 20.0, 10.0);
}

// Example: A4 portrait is about 793.7 by 1122.5 px, and orientation 2 gives about 1122.5 by 793.7.
QSizeF page_size_px(const jgpage_setup& setup)
{
    const double w = setup.paper_width_mm * reference_px_per_mm;
    const double h = setup.paper_height_mm * reference_px_per_mm;
    return setup.orientation == 2 ? QSizeF(h, w) : QSizeF(w, h);
}

// Example: A4 portrait at zoom 1.5 gives about 1190.55 by 1683.78, which int() truncates to 1190
// by 1683.
QSize canvas_size(const jgpage_setup& setup, double zoom)
{
    const QSizeF px = page_size_px(setup);
    return QSize(int(px.width() * zoom), int(px.height() * zoom));
}

} // namespace report
