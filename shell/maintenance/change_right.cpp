/*
 * Tests the signed-in user's permission word for the change-and-delete bit, and gives the refusal
 * message.
 */
#include "shell/maintenance/change_right.h"

#include "data/settings/app_globals.h"

bool user_may_change()
{
    return (current_user.quanxian & right_change_delete) != 0;
}

QString no_change_right_text()
{
    return QStringLiteral("您没有修改删除数据的权限,不能执行此操作!");
}
