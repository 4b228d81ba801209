/*
 * Opens the user-type and user dialogs modally on the given document only when the signed-in user
 * holds the user administration right, opens the password dialog for current_user with no check,
 * and builds the operation-log view under the given parent.
 */
#include "admin/admin_commands.h"

#include "admin/caozuo_jilu_view.h"
#include "admin/user_info_dlg.h"
#include "admin/user_type_dlg.h"
#include "admin/xiugai_mima_dlg.h"
#include "screen_kit/rights.h"

#include "data/settings/app_globals.h"

void run_user_type_dialog(ClarquentDoc& doc, QWidget* owner)
{
    if (!check_right(right_user_admin, owner))
        return;
    user_type_dlg dlg(doc, owner);
    dlg.do_modal();
}

void run_user_dialog(ClarquentDoc& doc, QWidget* owner)
{
    if (!check_right(right_user_admin, owner))
        return;
    user_info_dlg dlg(doc, owner);
    dlg.do_modal();
}

void run_password_dialog(ClarquentDoc& doc, QWidget* owner)
{
    xiugai_mima_dlg dlg(doc, current_user, owner);
    dlg.do_modal();
}

QWidget* make_caozuo_jilu_view(ClarquentDoc& doc, QWidget* parent)
{
    return new caozuo_jilu_view(doc, parent);
}
