/*
 * Dialog templates for the administration dialogs and the operation-log form. Each is built on its
 * first call into a function-local static and returned by reference. A control row gives its id,
 * kind, text, then x, y, width and height, plus optional style flags. An id of -1 marks labels and
 * lines that are not addressed by id. The ids 1000, 1003, 1004, 1005, 1006 and 1063 carry the same
 * values as list_screen_ids (name edit, list, add, query, delete, modify), and 1 and 2 are 确定 and
 * 取消.
 */
#include "shell/admin/admin_templates.h"

using ui::control_kind;

namespace {

// Short aliases keep each control row on one line.
constexpr control_kind label = control_kind::static_text;
constexpr control_kind edit = control_kind::edit;
constexpr control_kind button = control_kind::push_button;
constexpr control_kind combo = control_kind::combo_box;
constexpr control_kind picker = control_kind::date_time_picker;
constexpr control_kind list = control_kind::list_control;
constexpr control_kind line = control_kind::etched_line;

// Fills every field of the template from the arguments; controls is taken by value and moved in.
ui::dialog_template make(int id, const QString& caption, int cx, int cy, const QString& face,
                         int points, std::vector<ui::control_template> controls)
{
    ui::dialog_template t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.font_face = face;
    t.font_points = points;
    t.controls = std::move(controls);
    return t;
}

// char16_t literals are UTF-16 whatever the source's narrow encoding, so the Chinese captions are
// read as written.
QString s(const char16_t* text) { return QString::fromUtf16(text); }

const QString sans = QStringLiteral("Microsoft Sans Serif");

} // namespace

const ui::dialog_template& user_type_dlg_template()
{
    // Built on the first call only; the language makes this initialisation thread-safe, and every
    // later call returns the same object.
    static const ui::dialog_template t = make(
        313, s(u"用户类别管理"), 320, 200, sans, 14,
        {
            {-1, label, s(u"类别名称"), 7, 7, 28, 8},
            {1000, edit, {}, 40, 7, 78, 14},
            {1005, button, s(u"设置权限"), 126, 7, 41, 13},
            {-1, line, {}, 7, 23, 306, 1},
            {1004, button, s(u"增加"), 14, 28, 33, 12},
            {1063, button, s(u"修改"), 50, 28, 33, 12},
            {1006, button, s(u"删除"), 86, 28, 33, 12},
            {-1, line, {}, 7, 42, 306, 1},
            {1003, list, {}, 7, 47, 306, 141},
        });
    return t;
}

const ui::dialog_template& user_quanxian_dlg_template()
{
    static const ui::dialog_template t = make(
        314, s(u"权限设置"), 333, 233, sans, 14,
        {
            // The dialog puts a check-box list in this place.
            {1003, list, {}, 7, 7, 318, 201},
            {1, button, s(u"确定"), 209, 212, 50, 14, ui::style_default_button},
            {2, button, s(u"取消"), 275, 212, 50, 14},
        });
    return t;
}

// 修改类别 takes the modify id 1063, the same id as 修改 in the 用户类别 template.
const ui::dialog_template& user_info_dlg_template()
{
    static const ui::dialog_template t = make(
        315, s(u"用户管理"), 329, 193, sans, 14,
        {
            {-1, label, s(u"用户名称"), 7, 4, 28, 8},
            {1000, edit, {}, 40, 3, 47, 12},
            {-1, label, s(u"密码"), 92, 4, 15, 8},
            // Passwords are never shown in clear.
            {1001, edit, {}, 110, 3, 47, 12, ui::style_password},
            {-1, label, s(u"确认密码"), 161, 4, 28, 8},
            {1002, edit, {}, 190, 3, 47, 12, ui::style_password},
            {-1, label, s(u"用户类别"), 240, 4, 28, 8},
            {1007, combo, {}, 272, 3, 47, 30, ui::style_drop_list | ui::style_sorted},
            {-1, line, {}, 7, 16, 313, 1},
            {1004, button, s(u"增加"), 14, 19, 31, 11},
            {1063, button, s(u"修改类别"), 48, 19, 31, 11},
            {1006, button, s(u"删除"), 83, 19, 31, 11},
            {-1, line, {}, 7, 34, 313, 1},
            {1003, list, {}, 7, 38, 313, 138},
        });
    return t;
}

const ui::dialog_template& xiugai_mima_dlg_template()
{
    // The user-name edit is read-only: the dialog changes the password of the user it is given.
    static const ui::dialog_template t = make(
        336, s(u"修改密码"), 127, 97, sans, 14,
        {
            {-1, label, s(u"用户名称"), 7, 9, 28, 8},
            {1000, edit, {}, 39, 7, 66, 14, ui::style_read_only},
            {-1, label, s(u"当前密码"), 9, 26, 28, 8},
            {1003, edit, {}, 39, 24, 66, 14, ui::style_password},
            {-1, label, s(u"新密码"), 15, 40, 22, 8},
            {1001, edit, {}, 39, 40, 66, 14, ui::style_password},
            {-1, label, s(u"确认密码"), 8, 56, 28, 8},
            {1002, edit, {}, 39, 55, 66, 14, ui::style_password},
            {1, button, s(u"确定"), 16, 75, 50, 14, ui::style_default_button},
            {2, button, s(u"取消"), 70, 75, 50, 14},
        });
    return t;
}

const ui::dialog_template& caozuo_jilu_form()
{
    // It has no caption because it is laid out as a form view (caozuo_jilu_view) rather than as a
    // separate dialog window.
    static const ui::dialog_template t = make(
        337, {}, 458, 284, s(u"宋体"), 14,
        {
            {-1, label, s(u"操作日期"), 7, 9, 33, 8},
            {1012, picker, {}, 42, 7, 55, 12},
            {-1, label, s(u"───"), 99, 10, 21, 9},
            {1014, picker, {}, 122, 7, 51, 12},
            {-1, label, s(u"操作内容"), 180, 9, 33, 8},
            {1000, edit, {}, 218, 7, 68, 14},
            {1005, button, s(u"查询"), 288, 7, 34, 14},
            {-1, line, {}, 0, 25, 428, 1},
            {1006, button, s(u"删除"), 7, 28, 34, 14},
            {-1, line, {}, 0, 45, 428, 1},
            {1003, list, {}, 0, 50, 428, 195},
        });
    return t;
}
