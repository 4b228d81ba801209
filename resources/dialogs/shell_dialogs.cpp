#include "resources/dialogs/shell_dialogs.h"

namespace res {
namespace {

using ui::control_kind;
using k = control_kind;

ui::dialog_template make_about()
{
    ui::dialog_template t;
    t.id = 100;
    t.caption = QStringLiteral("关于 Dorvane食堂物资出入库管理系统");
    t.cx = 175;
    t.cy = 122;
    t.font_face = QStringLiteral("MS Shell Dlg");
    t.font_points = 9;
    t.controls = {
        // Holds the program's icon (id 128 as the icon resource).
        {128, k::static_text, {}, 23, 25, 21, 20},
        {-1, k::static_text, QStringLiteral("Dorvane食堂物资出入库管理系统"), 57, 14, 115, 10},
        {-1, k::static_text, QStringLiteral("V1.1.0版"), 69, 29, 60, 10},
        {1, k::push_button, QStringLiteral("确定"), 118, 92, 50, 14, ui::style_default_button},
    };
    return t;
}

ui::dialog_template make_sql_text()
{
    ui::dialog_template t;
    t.id = 310;
    t.caption = QStringLiteral("设置数据库连接参数");
    t.cx = 258;
    t.cy = 139;
    t.font_face = QStringLiteral("MS Shell Dlg");
    t.font_points = 8;
    t.controls = {
        {-1, k::group_box, QStringLiteral("连接参数"), 6, 3, 238, 103},
        {-1, k::static_text, QStringLiteral("数据源类型"), 17, 16, 43, 14},
        {1000, k::edit, {}, 102, 16, 134, 13},
        {-1, k::static_text, QStringLiteral("服务器名称/IP"), 17, 34, 68, 14},
        {1001, k::edit, {}, 102, 34, 134, 13},
        {-1, k::static_text, QStringLiteral("数据库名称"), 17, 53, 43, 14},
        {1002, k::edit, {}, 102, 53, 134, 13},
        {-1, k::static_text, QStringLiteral("登陆用户名"), 17, 71, 43, 14},
        {1003, k::edit, {}, 102, 71, 134, 13},
        {-1, k::static_text, QStringLiteral("登陆用户密码"), 16, 87, 57, 14},
        {1004, k::edit, {}, 101, 87, 134, 13, ui::style_password},
        {-1, k::etched_line, {}, 4, 110, 247, 1},
        {1005, k::push_button, QStringLiteral("测试连接"), 79, 116, 50, 14},
        {1, k::push_button, QStringLiteral("确定"), 134, 116, 50, 14, ui::style_default_button},
        {2, k::push_button, QStringLiteral("取消"), 192, 116, 50, 14},
    };
    return t;
}

ui::dialog_template make_user_denglu()
{
    ui::dialog_template t;
    t.id = 311;
    t.caption = QStringLiteral("用户登录-Dorvane食堂物资出入库管理系统");
    t.cx = 102;
    t.cy = 48;
    t.font_face = QStringLiteral("Microsoft Sans Serif");
    t.font_points = 12;
    t.controls = {
        {-1, k::static_text, QStringLiteral("账号:"), 4, 8, 17, 11},
        {1002, k::combo_box, {}, 23, 4, 73, 30, ui::style_sorted},
        {-1, k::static_text, QStringLiteral("密码"), 4, 19, 18, 11},
        {1001, k::edit, {}, 23, 16, 73, 12, ui::style_password},
        {-1, k::etched_line, {}, 0, 29, 102, 1},
        {1, k::push_button, QStringLiteral("登  录"), 14, 33, 32, 12, ui::style_default_button},
        {2, k::push_button, QStringLiteral("退  出"), 64, 33, 32, 12},
    };
    return t;
}

ui::dialog_template make_first_admin()
{
    ui::dialog_template t;
    t.id = 330;
    t.caption = QStringLiteral("创建系统管理员");
    t.cx = 200;
    t.cy = 100;
    t.font_face = QStringLiteral("MS Shell Dlg");
    t.font_points = 9;
    t.controls = {
        {-1, k::static_text, QStringLiteral("系统中还没有用户,请创建系统管理员账号。"), 7, 7, 186, 10},
        {-1, k::static_text, QStringLiteral("管理员账号:"), 7, 24, 52, 10},
        {1000, k::edit, {}, 62, 22, 130, 12},
        {-1, k::static_text, QStringLiteral("密码:"), 7, 40, 52, 10},
        {1001, k::edit, {}, 62, 38, 130, 12, ui::style_password},
        {-1, k::static_text, QStringLiteral("确认密码:"), 7, 56, 52, 10},
        {1002, k::edit, {}, 62, 54, 130, 12, ui::style_password},
        {-1, k::etched_line, {}, 0, 73, 200, 1},
        {1, k::push_button, QStringLiteral("确  定"), 86, 80, 50, 14, ui::style_default_button},
        {2, k::push_button, QStringLiteral("退  出"), 142, 80, 50, 14},
    };
    return t;
}

} // namespace

const ui::dialog_template& about_dlg_template()
{
    static const ui::dialog_template t = make_about();
    return t;
}

const ui::dialog_template& sql_text_dlg_template()
{
    static const ui::dialog_template t = make_sql_text();
    return t;
}

const ui::dialog_template& user_denglu_dlg_template()
{
    static const ui::dialog_template t = make_user_denglu();
    return t;
}

const ui::dialog_template& first_admin_dlg_template()
{
    static const ui::dialog_template t = make_first_admin();
    return t;
}

} // namespace res
