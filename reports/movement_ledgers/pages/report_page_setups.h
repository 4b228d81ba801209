#pragma once

#include "reports/engine/page_setup.h"

// The paper of each ledger and form, as its screen applies it.

// A4 portrait, 15.4 mm top and bottom, 9.0 mm left and right: the three movement ledgers.
jgpage_setup caigou_taizhang_page_setup();
// A5 landscape, 15.4 mm top and bottom, 19.1 mm left and right: the purchase list.
jgpage_setup caigou_dan_page_setup();
// 210 x 97 mm custom paper, 9.0 mm margins: the triplicate forms.
jgpage_setup sanlian_page_setup();
// A4 portrait, 15.4 mm top and bottom, 15.0 mm left and right: the monthly forms.
jgpage_setup yue_dan_page_setup();
// A4 portrait, 10 mm margins but 15 mm on the left: the daily ledger.
jgpage_setup meiri_taizhang_page_setup();
