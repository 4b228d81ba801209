/*
 * Entry points for the administration commands. Each dialog runs modally on the owner's window and
 * returns once it is closed. The log view is only constructed here, and it belongs to parent when
 * one is given.
 */
#include "shell/admin/admin_commands.h"

#include "shell/admin/admin_rights.h"
#include "shell/admin/caozuo_jilu_view.h"
#include "shell/admin/user_info_dlg.h"
#include "shell/admin/user_type_dlg.h"
#include "shell/admin/xiugai_mima_dlg.h"

#include "data/settings/app_globals.h"

void run_user_type_dialog(QWidget* owner)
{
    if (!check_right(right_user_admin, owner))
        return;
    user_type_dlg dlg(owner);
    dlg.do_modal();
}

void run_user_dialog(QWidget* owner)
{
    if (!check_right(right_user_admin, owner))
        return;
    user_info_dlg dlg(owner);
    dlg.do_modal();
}

void run_password_dialog(QWidget* owner)
{
    // No right is checked here; the dialog is given current_user, the signed-in user.
    xiugai_mima_dlg dlg(current_user, owner);
    dlg.do_modal();
}

QWidget* make_caozuo_jilu_view(QWidget* parent)
{
    return new caozuo_jilu_view(parent);
}
