/*
 * Builds each dialog template on its first call as a function-local static and returns a reference
 * to that one object. Every dialog and test therefore shares the same layout. Each entry gives a
 * control id, kind, text, and position and size in dialog units. Id -1 marks labels and separator
 * lines that nothing looks up, and ids 1 and 2 are the 确定 and 取消 buttons of the modal dialogs.
 */
#include "admin/admin_templates.h"

#include "platform/ui/template_helpers.h"

using namespace ui::kinds;
using ui::make_template;
using ui::text16;

namespace {

// One font name shared by the four dialog templates; the log form names its own font.
const QString sans = QStringLiteral("Microsoft Sans Serif");

} // namespace

const ui::dialog_template& user_type_dlg_template()
{
    // C++ runs this initialisation once, on the first call, and does so safely across threads;
    // later calls return the same object.
    static const ui::dialog_template t = make_template(
        313, text16(u"用户类别管理"), 320, 200, sans, 14,
        {
            {-1, label, text16(u"类别名称"), 7, 7, 28, 8},
            {1000, edit, {}, 40, 7, 78, 14},
            {1005, button, text16(u"设置权限"), 126, 7, 41, 13},
            {-1, line, {}, 7, 23, 306, 1},
            {1004, button, text16(u"增加"), 14, 28, 33, 12},
            {1063, button, text16(u"修改"), 50, 28, 33, 12},
            {1006, button, text16(u"删除"), 86, 28, 33, 12},
            {-1, line, {}, 7, 42, 306, 1},
            {1003, list, {}, 7, 47, 306, 141},
        });
    return t;
}

const ui::dialog_template& user_quanxian_dlg_template()
{
    // Only the list's rectangle is used here: the dialog deletes that control and gives a tree the
    // same geometry.
    static const ui::dialog_template t = make_template(
        314, text16(u"权限设置"), 333, 233, sans, 14,
        {
            // The dialog puts a check-box list in this place.
            {1003, list, {}, 7, 7, 318, 201},
            {1, button, text16(u"确定"), 209, 212, 50, 14, ui::style_default_button},
            {2, button, text16(u"取消"), 275, 212, 50, 14},
        });
    return t;
}

const ui::dialog_template& user_info_dlg_template()
{
    // Ids 1004, 1063 and 1006 match the add, modify and delete buttons of the type dialog, so both
    // dialogs hook them by the same admin_ids names. The combo is a sorted drop list, so its order
    // is not the order of the loaded types.
    static const ui::dialog_template t = make_template(
        315, text16(u"用户管理"), 329, 193, sans, 14,
        {
            {-1, label, text16(u"用户名称"), 7, 4, 28, 8},
            {1000, edit, {}, 40, 3, 47, 12},
            {-1, label, text16(u"密码"), 92, 4, 15, 8},
            // Passwords are never shown in clear.
            {1001, edit, {}, 110, 3, 47, 12, ui::style_password},
            {-1, label, text16(u"确认密码"), 161, 4, 28, 8},
            {1002, edit, {}, 190, 3, 47, 12, ui::style_password},
            {-1, label, text16(u"用户类别"), 240, 4, 28, 8},
            {1007, combo, {}, 272, 3, 47, 30, ui::style_drop_list | ui::style_sorted},
            {-1, line, {}, 7, 16, 313, 1},
            {1004, button, text16(u"增加"), 14, 19, 31, 11},
            {1063, button, text16(u"修改类别"), 48, 19, 31, 11},
            {1006, button, text16(u"删除"), 83, 19, 31, 11},
            {-1, line, {}, 7, 34, 313, 1},
            {1003, list, {}, 7, 38, 313, 138},
        });
    return t;
}

const ui::dialog_template& xiugai_mima_dlg_template()
{
    // Here 1003 is an edit for the current password, not a list, and the read-only name edit is
    // filled from the user the dialog is given.
    static const ui::dialog_template t = make_template(
        336, text16(u"修改密码"), 127, 97, sans, 14,
        {
            {-1, label, text16(u"用户名称"), 7, 9, 28, 8},
            {1000, edit, {}, 39, 7, 66, 14, ui::style_read_only},
            {-1, label, text16(u"当前密码"), 9, 26, 28, 8},
            {1003, edit, {}, 39, 24, 66, 14, ui::style_password},
            {-1, label, text16(u"新密码"), 15, 40, 22, 8},
            {1001, edit, {}, 39, 40, 66, 14, ui::style_password},
            {-1, label, text16(u"确认密码"), 8, 56, 28, 8},
            {1002, edit, {}, 39, 55, 66, 14, ui::style_password},
            {1, button, text16(u"确定"), 16, 75, 50, 14, ui::style_default_button},
            {2, button, text16(u"取消"), 70, 75, 50, 14},
        });
    return t;
}

const ui::dialog_template& caozuo_jilu_form()
{
    // The form has no caption, since it becomes a view, and it uses another font. Its separator
    // lines and list span 428 units of the form's 458.
    static const ui::dialog_template t = make_template(
        337, {}, 458, 284, text16(u"宋体"), 14,
        {
            {-1, label, text16(u"操作日期"), 7, 9, 33, 8},
            {1012, picker, {}, 42, 7, 55, 12},
            {-1, label, text16(u"───"), 99, 10, 21, 9},
            {1014, picker, {}, 122, 7, 51, 12},
            {-1, label, text16(u"操作内容"), 180, 9, 33, 8},
            {1000, edit, {}, 218, 7, 68, 14},
            {1005, button, text16(u"查询"), 288, 7, 34, 14},
            {-1, line, {}, 0, 25, 428, 1},
            {1006, button, text16(u"删除"), 7, 28, 34, 14},
            {-1, line, {}, 0, 45, 428, 1},
            {1003, list, {}, 0, 50, 428, 195},
        });
    return t;
}
