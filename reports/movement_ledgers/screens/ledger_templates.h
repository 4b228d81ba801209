#pragma once

#include "platform/ui/dialog_template.h"

// The form templates of the ledger and form screens; control 1019 marks where the preview goes.
using report_form = ui::dialog_template;

const report_form& caigou_dan_form();         // 331, the purchase list
const report_form& caigou_taizhang_form();    // 353, the purchase ledger
const report_form& ruku_taizhang_form();      // 345, the stock-in ledger
const report_form& chuku_taizhang_form();     // 346, the stock-out ledger
const report_form& caigou_sanlian_dan_form(); // 349, the triplicate purchase form
const report_form& ruku_sanlian_dan_form();   // 347, the triplicate stock-in form
const report_form& chuku_sanlian_dan_form();  // 348, the triplicate stock-out form
const report_form& yue_ruku_dan_form();       // 343, the monthly stock-in form
const report_form& yue_chuku_dan_form();      // 344, the monthly stock-out form
const report_form& meiri_taizhang_form();     // 327, the daily ledger
