#pragma once

#include "platform/ui/dialog_template.h"

namespace res {

// Dialog templates of the application shell. Control ids are the ones code looks up.

// 100: the About box.
const ui::dialog_template& about_dlg_template();
// 310: the connection settings (edits 1000..1004, test button 1005).
const ui::dialog_template& sql_text_dlg_template();
// 311: the sign-in (account combo 1002, password edit 1001).
const ui::dialog_template& user_denglu_dlg_template();
// 330: the first administrator on an empty user table (name 1000, password 1001, again 1002).
const ui::dialog_template& first_admin_dlg_template();

} // namespace res
