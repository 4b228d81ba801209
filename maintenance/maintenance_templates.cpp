/*
 * Builds the layouts of the reference-data screens and dialogs as function-local statics, so each
 * template is made on the first call and the same object is returned afterwards. make_template
 * takes the template's number, a caption, width and height, font name and size, then the controls.
 * The caption is empty for screens and set for the two dialogs. Each control is id, kind, text,
 * then x, y, width and height in dialog units, with optional style flags; -1 marks labels and
 * lines that no code looks up. Ids belong to one template: 1003 is the list on the screens but the
 * 存放地点 edit in the material dialog.
 */
#include "maintenance/maintenance_templates.h"

#include "platform/ui/template_helpers.h"

using namespace ui::kinds;
using ui::make_template;
using ui::text16;

// The category screen has one name edit, 查询, 增加 and 删除, and the list below two separator lines; it
// has no 修改 button.
const ui::dialog_template& wuzhi_leibie_form()
{
    static const ui::dialog_template t = make_template(
        332, {}, 424, 277, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 5, 9, 15, 8},
            {1000, edit, {}, 28, 7, 50, 12},
            {1005, button, text16(u"查询"), 81, 7, 27, 11},
            {-1, line, {}, 0, 21, 428, 1},
            {1004, button, text16(u"增加"), 24, 24, 29, 12},
            {1006, button, text16(u"删除"), 58, 24, 27, 12},
            {-1, line, {}, 0, 37, 428, 1},
            {1003, list, {}, 0, 43, 428, 195},
        });
    return t;
}

// The unit screen repeats the category layout in 宋体 with taller controls, and its 删除 sits one unit
// above 增加.
const ui::dialog_template& jiliang_danwei_form()
{
    static const ui::dialog_template t = make_template(
        334, {}, 455, 256, text16(u"宋体"), 14,
        {
            {-1, label, text16(u"名称"), 5, 9, 15, 8},
            {1000, edit, {}, 28, 7, 50, 14},
            {1005, button, text16(u"查询"), 95, 7, 34, 14},
            {-1, line, {}, 0, 25, 428, 1},
            {1004, button, text16(u"增加"), 24, 30, 34, 14},
            {1006, button, text16(u"删除"), 72, 29, 34, 14},
            {-1, line, {}, 0, 45, 428, 1},
            {1003, list, {}, 0, 50, 428, 195},
        });
    return t;
}

// The specification screen puts 增加, 删除 and 查询 on the name row; its second separator is hidden and
// lies inside the list's area, which starts at y 30.
const ui::dialog_template& guige_info_form()
{
    static const ui::dialog_template t = make_template(
        358, {}, 451, 279, text16(u"MS Shell Dlg"), 12,
        {
            {-1, label, text16(u"名称"), 16, 9, 17, 10},
            {1000, edit, {}, 40, 7, 70, 12},
            {1004, button, text16(u"增加"), 120, 7, 40, 17},
            {1006, button, text16(u"删除"), 163, 7, 40, 17},
            {1005, button, text16(u"查询"), 210, 7, 40, 17},
            {-1, line, {}, 6, 26, 611, 1},
            {-1, line, {}, 6, 46, 611, 1, ui::style_hidden},
            {1003, list, {}, 6, 30, 611, 224},
        });
    return t;
}

// Of the four name screens, only the stock-out project screen has a 修改 button (1063), and the
// template creates it disabled.
const ui::dialog_template& chuku_xiangmu_form()
{
    static const ui::dialog_template t = make_template(
        354, {}, 476, 231, text16(u"Microsoft Sans Serif"), 12,
        {
            {-1, label, text16(u"出库项目名称"), 10, 4, 51, 10},
            {1000, edit, {}, 64, 2, 87, 14},
            {-1, line, {}, 7, 19, 522, 1},
            {1004, button, text16(u"增加"), 36, 25, 42, 17},
            {1063, button, text16(u"修改"), 82, 25, 42, 17, ui::style_disabled},
            {1006, button, text16(u"删除"), 131, 25, 42, 17},
            {1005, button, text16(u"查询"), 179, 25, 42, 17},
            {-1, line, {}, 7, 43, 522, 1},
            {1003, list, {}, 7, 48, 523, 95},
        });
    return t;
}

// The project screen has three edits, 1000 to 1002, for the name, 人数 and 每人每天补助金额, and a 修改
// button.
const ui::dialog_template& xiangmu_info_form()
{
    static const ui::dialog_template t = make_template(
        335, {}, 471, 254, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 8, 8, 15, 8},
            {1000, edit, {}, 28, 5, 50, 12},
            {-1, label, text16(u"人数"), 84, 7, 15, 8},
            {1001, edit, {}, 104, 5, 50, 12},
            {-1, label, text16(u"每人每天补助金额"), 159, 8, 56, 8},
            {1002, edit, {}, 221, 5, 50, 12},
            {1005, button, text16(u"查询"), 278, 5, 34, 14},
            {-1, line, {}, 0, 20, 428, 1},
            {1004, button, text16(u"增加"), 24, 25, 34, 14},
            {1063, button, text16(u"修改"), 61, 25, 34, 14},
            {1006, button, text16(u"删除"), 101, 25, 34, 14},
            {-1, line, {}, 0, 40, 428, 1},
            {1003, list, {}, 0, 44, 428, 195},
        });
    return t;
}

// Ids 1008 to 1011 are the constants that gonghuoshang_info_view.cpp exchanges; the five edits sit
// in two rows above the buttons.
const ui::dialog_template& gonghuoshang_info_form()
{
    static const ui::dialog_template t = make_template(
        355, {}, 534, 305, text16(u"微软雅黑"), 12,
        {
            {-1, label, text16(u"供货商名称"), 9, 4, 38, 10},
            {1000, edit, {}, 65, 1, 78, 13},
            {-1, label, text16(u"供货商许可证"), 148, 4, 45, 10},
            {1009, edit, {}, 205, 1, 78, 13},
            {-1, label, text16(u"供货商执照"), 292, 3, 38, 11},
            {1008, edit, {}, 331, 1, 78, 13},
            {-1, label, text16(u"供货商其它证件"), 6, 19, 50, 11},
            {1010, edit, {}, 66, 16, 78, 13},
            {-1, label, text16(u"供货商联系方式"), 148, 17, 51, 11},
            {1011, edit, {}, 207, 16, 78, 13},
            {1005, button, text16(u"查询"), 296, 15, 38, 16},
            {-1, line, {}, 7, 32, 471, 1},
            {1004, button, text16(u"增加"), 33, 35, 38, 16},
            {1063, button, text16(u"修改"), 78, 35, 38, 16},
            {1006, button, text16(u"删除"), 123, 35, 38, 16},
            {-1, line, {}, 7, 53, 471, 1},
            {1003, list, {}, 7, 54, 471, 223},
        });
    return t;
}

// The material screen filters by name, 生产企业 and a sorted 供货商 combo (1019).
const ui::dialog_template& shipin_info_form()
{
    static const ui::dialog_template t = make_template(
        316, {}, 442, 268, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 11, 7, 20, 8},
            {1000, edit, {}, 34, 5, 50, 12},
            {-1, label, text16(u"生产企业"), 88, 7, 30, 8},
            {1001, edit, {}, 120, 5, 50, 12},
            {-1, label, text16(u"供货商"), 173, 7, 23, 8},
            {1019, combo, {}, 197, 5, 70, 30, ui::style_sorted},
            {1005, button, text16(u"查询"), 278, 4, 34, 14},
            {-1, line, {}, 7, 19, 428, 1},
            {1004, button, text16(u"增加"), 30, 21, 34, 14},
            {1063, button, text16(u"修改"), 71, 21, 34, 14},
            {1006, button, text16(u"删除"), 112, 21, 34, 14},
            {-1, line, {}, 6, 37, 428, 1},
            {1003, list, {}, 7, 42, 428, 195},
        });
    return t;
}

// The material dialog has a caption and 确   定 as its default button; of its four sorted combos,
// only 供货商 also carries style_drop_list.
const ui::dialog_template& shipin_info_dlg_form()
{
    static const ui::dialog_template t = make_template(
        317, text16(u"物资信息设置"), 395, 63, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 6, 7, 38, 8},
            {1000, edit, {}, 46, 4, 70, 12},
            {-1, label, text16(u"计量单位"), 126, 7, 40, 8},
            {1018, combo, {}, 168, 3, 70, 30, ui::style_sorted},
            {-1, label, text16(u"存放地点"), 246, 6, 38, 8},
            {1003, edit, {}, 286, 3, 70, 12},
            {-1, label, text16(u"生产企业"), 6, 19, 38, 8},
            {1001, edit, {}, 46, 17, 70, 12},
            {-1, label, text16(u"供货商"), 129, 19, 37, 8},
            {1019, combo, {}, 168, 18, 70, 30, ui::style_drop_list | ui::style_sorted},
            {-1, label, text16(u"物资类别"), 248, 18, 36, 8},
            {1017, combo, {}, 286, 17, 70, 30, ui::style_sorted},
            {-1, label, text16(u"保质天数"), 4, 34, 40, 8},
            {1012, edit, {}, 46, 32, 70, 12},
            {-1, label, text16(u"规格"), 127, 33, 40, 8},
            {1020, combo, {}, 169, 31, 70, 30, ui::style_sorted},
            {-1, line, {}, 4, 46, 384, 1},
            {1005, button, text16(u"确   定"), 151, 48, 50, 14, ui::style_default_button},
        });
    return t;
}

// In the material picker, the default 确定 button has id 1 and the hidden 查询 uses 1004, the id of 增加
// on the screens; 供货商 here is a plain edit (1007).
const ui::dialog_template& select_shipin_dlg_form()
{
    static const ui::dialog_template t = make_template(
        320, text16(u"选择物资"), 350, 203, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 11, 7, 20, 8},
            {1000, edit, {}, 34, 5, 50, 12},
            {-1, label, text16(u"生产企业"), 88, 7, 30, 8},
            {1001, edit, {}, 120, 5, 50, 12},
            {-1, label, text16(u"供货商"), 174, 7, 24, 8},
            {1007, edit, {}, 200, 5, 50, 12},
            {1, button, text16(u"确定"), 255, 5, 30, 12, ui::style_default_button},
            {1004, button, text16(u"查询"), 290, 5, 50, 14, ui::style_hidden},
            {-1, line, {}, 7, 19, 336, 1},
            {1003, list, {}, 7, 20, 336, 140},
        });
    return t;
}
