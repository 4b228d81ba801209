#pragma once

#include "screen_kit/list_screen_ids.h"

#include "platform/ui/dialog_template.h"

// The templates of the purchase, stock-in and stock-out screens and their dialogs, in dialog
// units. Control ids are the ones the screens and tests look controls up by.
namespace movement_ids {
// The list screens' own (name, list, 增加, 查询, 删除, 修改), then those the three movement
// screens and the two selection dialogs add.
using namespace list_screen_ids;
constexpr int producer_edit = 1001;
constexpr int project_combo = 1002;
constexpr int export_button = 1064;
constexpr int purchase_from = 1012;
constexpr int expiry_picker = 1013;
constexpr int purchase_to = 1014;
constexpr int category_combo = 1017;
} // namespace movement_ids

const ui::dialog_template& shipin_caigou_form();        // 318, purchases
const ui::dialog_template& shipin_caigou_dlg_form();    // 319, the purchase dialog
const ui::dialog_template& shipin_ruku_form();          // 321, stock-in lots
const ui::dialog_template& shipin_ruku_dlg_form();      // 322, the stock-in selection
const ui::dialog_template& shipin_chuku_form();         // 324, stock-outs
const ui::dialog_template& shipin_chuku_dlg_form();     // 325, the stock-out selection
const ui::dialog_template& shipin_ruku_add_dlg_form();  // 329, one stock-in lot
const ui::dialog_template& shipin_chuku_add_dlg_form(); // 330, one stock-out
