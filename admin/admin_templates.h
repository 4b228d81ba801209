#pragma once

#include "screen_kit/list_screen_ids.h"

#include "platform/ui/dialog_template.h"

// The templates of the user administration dialogs and the operation-log screen, in dialog
// units. Control ids are the ones the dialogs and tests look controls up by.
namespace admin_ids {
using namespace list_screen_ids;      // name_edit: type name, user name, log content
constexpr int password_edit = 1001;   // user dialog: password; password dialog: new password
constexpr int confirm_edit = 1002;
constexpr int old_password_edit = 1003;
constexpr int rights_button = 1005;   // 设置权限
constexpr int type_combo = 1007;
constexpr int from_date = 1012;
constexpr int to_date = 1014;
} // namespace admin_ids

const ui::dialog_template& user_type_dlg_template();     // 313
const ui::dialog_template& user_quanxian_dlg_template(); // 314
const ui::dialog_template& user_info_dlg_template();     // 315
const ui::dialog_template& xiugai_mima_dlg_template();   // 336
const ui::dialog_template& caozuo_jilu_form();           // 337
