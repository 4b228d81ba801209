#pragma once

class QWidget;

// What the main frame's command tables call. The dialog commands check the signed-in user's
// rights before anything opens and refuse through the message sink: the user administration
// needs 用户管理 (0x1); the password change is open to every signed-in user.
void run_user_type_dialog(QWidget* owner);
void run_user_dialog(QWidget* owner);
void run_password_dialog(QWidget* owner);

// The view of the operation-log module (a ui::form_view; the caller runs its initial update).
// The view itself refuses to read the log without 操作记录 (0x100).
QWidget* make_caozuo_jilu_view(QWidget* parent = nullptr);
