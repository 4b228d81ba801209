#pragma once

#include "platform/ui/dialog_template.h"

// The templates of the reference-data screens and dialogs, in dialog units. Control ids are
// the ones the screens and tests look controls up by.
namespace maintenance_ids {
constexpr int name_edit = 1000;
constexpr int list = 1003;
constexpr int add_button = 1004;
constexpr int query_button = 1005;
constexpr int delete_button = 1006;
constexpr int modify_button = 1063;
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
