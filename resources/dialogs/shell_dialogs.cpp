/*
 * Builds the shell's dialog templates, each once, as a function-local static. make_template takes
 * the dialog id, caption, width, height, font and point size, then one entry per control: id,
 * kind, text, x, y, width, height and an optional style. Callers get a reference to the static,
 * never own it, and it lasts until the program ends.
 */
#include "resources/dialogs/shell_dialogs.h"

#include "platform/ui/template_helpers.h"

namespace res {

using namespace ui::kinds;
using ui::make_template;

const ui::dialog_template& about_dlg_template()
{
    // Built on the first call only; later calls return the same object. The button at x 118 with
    // width 50 ends at 168, inside the box's width of 175.
    static const ui::dialog_template t = make_template(
        100, QStringLiteral("关于 Dorvane食堂物资出入库管理系统"), 175, 122, QStringLiteral("MS Shell Dlg"), 9,
        {
            // Holds the program's icon (id 128 as the icon resource).
            {128, label, {}, 23, 25, 21, 20},
            {-1, label, QStringLiteral("Dorvane食堂物资出入库管理系统"), 57, 14, 115, 10},
            {-1, label, QStringLiteral("V1.1.0版"), 69, 29, 60, 10},
            {1, button, QStringLiteral("确定"), 118, 92, 50, 14, ui::style_default_button},
        });
    return t;
}

const ui::dialog_template& sql_text_dlg_template()
{
    // The edits run from x 102 to 236, inside the group box, which spans 6 to 244. The buttons at
    // y 116 end at 130, below the rule at 110 and above the bottom at 139. Only edit 1004 hides
    // its text.
    static const ui::dialog_template t = make_template(
        310, QStringLiteral("设置数据库连接参数"), 258, 139, QStringLiteral("MS Shell Dlg"), 8,
        {
            {-1, group, QStringLiteral("连接参数"), 6, 3, 238, 103},
            {-1, label, QStringLiteral("数据源类型"), 17, 16, 43, 14},
            {1000, edit, {}, 102, 16, 134, 13},
            {-1, label, QStringLiteral("服务器名称/IP"), 17, 34, 68, 14},
            {1001, edit, {}, 102, 34, 134, 13},
            {-1, label, QStringLiteral("数据库名称"), 17, 53, 43, 14},
            {1002, edit, {}, 102, 53, 134, 13},
            {-1, label, QStringLiteral("登陆用户名"), 17, 71, 43, 14},
            {1003, edit, {}, 102, 71, 134, 13},
            {-1, label, QStringLiteral("登陆用户密码"), 16, 87, 57, 14},
            {1004, edit, {}, 101, 87, 134, 13, ui::style_password},
            {-1, line, {}, 4, 110, 247, 1},
            {1005, button, QStringLiteral("测试连接"), 79, 116, 50, 14},
            {1, button, QStringLiteral("确定"), 134, 116, 50, 14, ui::style_default_button},
            {2, button, QStringLiteral("取消"), 192, 116, 50, 14},
        });
    return t;
}

const ui::dialog_template& user_denglu_dlg_template()
{
    // This template uses Microsoft Sans Serif at 12 on a box only 102 by 48; its buttons at y 33
    // end at 45, under the rule at 29.
    static const ui::dialog_template t = make_template(
        311, QStringLiteral("用户登录-Dorvane食堂物资出入库管理系统"), 102, 48,
        QStringLiteral("Microsoft Sans Serif"), 12,
        {
            // The labels sit a little higher than the original's, so that the stand-in face's
            // taller lines fit one above the other and above the line.
            {-1, label, QStringLiteral("账号:"), 4, 5, 17, 11},
            {1002, combo, {}, 23, 4, 73, 30, ui::style_sorted},
            {-1, label, QStringLiteral("密码"), 4, 18, 18, 11},
            {1001, edit, {}, 23, 16, 73, 12, ui::style_password},
            {-1, line, {}, 0, 29, 102, 1},
            {1, button, QStringLiteral("登  录"), 14, 33, 32, 12, ui::style_default_button},
            {2, button, QStringLiteral("退  出"), 64, 33, 32, 12},
        });
    return t;
}

const ui::dialog_template& first_admin_dlg_template()
{
    // Edits 1001 and 1002 both hide their text, for the password and its repetition; labels and
    // rules carry -1, as no id is given to them.
    static const ui::dialog_template t = make_template(
        330, QStringLiteral("创建系统管理员"), 200, 100, QStringLiteral("MS Shell Dlg"), 9,
        {
            {-1, label, QStringLiteral("系统中还没有用户,请创建系统管理员账号。"), 7, 7, 186, 10},
            {-1, label, QStringLiteral("管理员账号:"), 7, 24, 52, 10},
            {1000, edit, {}, 62, 22, 130, 12},
            {-1, label, QStringLiteral("密码:"), 7, 40, 52, 10},
            {1001, edit, {}, 62, 38, 130, 12, ui::style_password},
            {-1, label, QStringLiteral("确认密码:"), 7, 56, 52, 10},
            {1002, edit, {}, 62, 54, 130, 12, ui::style_password},
            {-1, line, {}, 0, 73, 200, 1},
            {1, button, QStringLiteral("确  定"), 86, 80, 50, 14, ui::style_default_button},
            {2, button, QStringLiteral("退  出"), 142, 80, 50, 14},
        });
    return t;
}

} // namespace res
