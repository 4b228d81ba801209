/*
 * Page setups for each report. paper gives equal top and bottom margins and equal left and right
 * margins, and it stores the paper code and orientation as given.
 */
#include "reports/movement_ledgers/pages/report_page_setups.h"

namespace {

jgpage_setup paper(double width, double height, double top_bottom, double left_right, int code,
                   int orientation)
{
    jgpage_setup s;
    s.paper_width_mm = width;
    s.paper_height_mm = height;
    s.top_mm = s.bottom_mm = top_bottom;
    s.left_mm = s.right_mm = left_right;
    s.paper_code = code;
    s.orientation = orientation;
    return s;
}

} // namespace

jgpage_setup caigou_taizhang_page_setup()
{
    return paper(210.0, 297.0, 15.4, 9.0, 9, 1);
}
jgpage_setup caigou_dan_page_setup()
{
    return paper(148.0, 210.0, 15.4, 19.1, 11, 2);
}
jgpage_setup sanlian_page_setup()
{
    return paper(210.0, 97.0, 9.0, 9.0, 256, 1);
}
jgpage_setup yue_dan_page_setup()
{
    return paper(210.0, 297.0, 15.4, 15.0, 9, 1);
}

// Only the left margin is set here; every other field keeps jgpage_setup's defaults.
jgpage_setup meiri_taizhang_page_setup()
{
    jgpage_setup s;
    s.left_mm = 15.0;
    return s;
}
