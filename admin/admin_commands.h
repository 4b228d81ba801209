#pragma once

class ClarquentDoc;
class QWidget;

// What the module table calls, each on the document it is given. The dialog commands check
// the signed-in user's rights before anything opens and refuse through the message sink: the
// user administration needs 用户管理 (0x1); the password change is open to every signed-in user.
void run_user_type_dialog(ClarquentDoc& doc, QWidget* owner);
void run_user_dialog(ClarquentDoc& doc, QWidget* owner);
void run_password_dialog(ClarquentDoc& doc, QWidget* owner);

// The view of the operation-log module (a ui::form_view; the caller runs its initial update).
// The view itself refuses to read the log without 操作记录 (0x100).
QWidget* make_caozuo_jilu_view(ClarquentDoc& doc, QWidget* parent);
