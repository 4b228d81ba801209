#pragma once

#include "reports/engine/page_setup.h"

// The paper and margins of each account report.

// A4 landscape, margins top 10, bottom 10, left 12, right 10 mm: one stocktaking block a page.
inline jgpage_setup chaoshi_pandian_page_setup()
{
    jgpage_setup s;
    s.orientation = 2;
    s.left_mm = 12.0;
    return s;
}

// A4 portrait, margins top and bottom 15.4, left 15, right 14 mm.
inline jgpage_setup kucun_mingxi_page_setup()
{
    jgpage_setup s;
    s.top_mm = s.bottom_mm = 15.4;
    s.left_mm = 15.0;
    s.right_mm = 14.0;
    return s;
}

// A4 portrait, margins 20 mm but the right one: 20 mm for the general ledger, 10 mm for its
// detail.
inline jgpage_setup tongji_zongzhang_page_setup(double right_mm)
{
    jgpage_setup s;
    s.top_mm = s.bottom_mm = s.left_mm = 20.0;
    s.right_mm = right_mm;
    return s;
}
