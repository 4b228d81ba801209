#pragma once

#include "screen_kit/list_screen_ids.h"

#include "platform/ui/dialog_template.h"

// The templates of the reference-data screens and dialogs, in dialog units. Control ids are
// the ones the screens and tests look controls up by.
namespace maintenance_ids {
using namespace list_screen_ids;
} // namespace maintenance_ids

const ui::dialog_template& wuzhi_leibie_form();       // 332, categories
const ui::dialog_template& jiliang_danwei_form();     // 334, units
const ui::dialog_template& guige_info_form();         // 358, specifications
const ui::dialog_template& chuku_xiangmu_form();      // 354, stock-out projects
const ui::dialog_template& xiangmu_info_form();       // 335, projects
const ui::dialog_template& gonghuoshang_info_form();  // 355, suppliers
const ui::dialog_template& shipin_info_form();        // 316, materials
const ui::dialog_template& shipin_info_dlg_form();    // 317, the material dialog
const ui::dialog_template& select_shipin_dlg_form();  // 320, the material picker
