/*
 * Builds the dialog templates of the movement dialogs: the purchase change dialog, the stock-in
 * and stock-out selection dialogs with their filter rows and lists, and the stock-in lot and
 * stock-out confirmation dialogs. Each function makes its template once, on its first call, and
 * hands back the same object afterwards. The three change dialogs carry the sixteen controls that
 * exchange_purchase_part and limit_purchase_part address, under the same ids (1000 name, 1018
 * unit, 1003 storage place and so on). Moving a field to another id must therefore be done in all
 * three templates and in those functions. Each control row gives an id, a kind, a caption, x, y,
 * width, height and optional style flags; -1 stands where a control has no id.
 */
#include "movements/movement_templates.h"

#include "platform/ui/template_helpers.h"

using namespace ui::kinds;
using ui::make_template;
using ui::text16;

namespace {
// Short local names for the check-box kind and the style flags that the rows below combine with |,
// e.g. sorted | disabled for a sorted combo the user cannot change.
constexpr ui::control_kind check = ui::control_kind::check_box;
constexpr unsigned sorted = ui::style_sorted;
constexpr unsigned read_only = ui::style_read_only;
constexpr unsigned disabled = ui::style_disabled;
constexpr unsigned hidden = ui::style_hidden;
} // namespace

// The purchase change dialog. Only this dialog shows 规格 (combo 1023), 生产日期 (picker 1020) and 生产批号
// (edit 1021) beside the shared fields. The 所属项目 combo 1006 is the only drop-down list here, so
// exchange_stored_text adds a stored project missing from its entries as an entry of its own
// instead of picking another. The supplier fields are read-only and the category combo is
// disabled. The 供货商其它证件 edit 1010, its label and the check box 1022 are hidden, yet 1010 is still
// exchanged and length-limited with the rest.
const ui::dialog_template& shipin_caigou_dlg_form()
{
    // A function-local static: it is built on the first call, only once even when calls race, and
    // the returned reference stays valid until the program ends.
    static const ui::dialog_template t = make_template(
        319, text16(u"物资采购设置"), 397, 144, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"物资基本信息"), 9, 5, 42, 8},
            {-1, line, {}, 52, 11, 345, 1},
            {1004, button, text16(u"选择物资"), 66, 3, 57, 14},
            {-1, label, text16(u"名称"), 34, 23, 20, 8},
            {1000, edit, {}, 55, 21, 68, 12, read_only},
            {-1, label, text16(u"计量单位"), 139, 23, 34, 8},
            {1018, combo, {}, 174, 21, 68, 30, sorted},
            {-1, label, text16(u"存放地点"), 286, 24, 35, 8},
            {1003, edit, {}, 322, 21, 68, 12},
            {-1, label, text16(u"生产企业"), 19, 36, 35, 8},
            {1001, edit, {}, 55, 34, 68, 12},
            {-1, label, text16(u"规格"), 151, 36, 22, 8},
            {1023, combo, {}, 174, 34, 68, 30, sorted},
            {-1, label, text16(u"供货商"), 293, 37, 28, 8},
            {1007, edit, {}, 322, 34, 68, 12, read_only},
            {-1, label, text16(u"供货商执照"), 13, 50, 41, 8},
            {1008, edit, {}, 55, 48, 68, 12, read_only},
            {-1, label, text16(u"供货商许可证"), 127, 49, 46, 8},
            {1009, edit, {}, 174, 48, 68, 12, read_only},
            {-1, label, text16(u"供货商联系方式"), 265, 49, 56, 8},
            {1011, edit, {}, 322, 48, 68, 12, read_only},
            {-1, label, text16(u"物资类别"), 21, 64, 33, 8},
            {1017, combo, {}, 55, 63, 68, 30, sorted | disabled},
            {-1, label, text16(u"生产日期"), 141, 63, 32, 8},
            {1020, picker, {}, 174, 63, 68, 12},
            {-1, label, text16(u"生产批号"), 286, 64, 35, 8},
            {1021, edit, {}, 322, 63, 68, 12},
            {-1, label, text16(u"采购相关"), 15, 76, 28, 8},
            {-1, line, {}, 44, 80, 353, 1},
            {-1, label, text16(u"采购日期"), 29, 87, 32, 8},
            {1012, picker, {}, 62, 85, 68, 12},
            {-1, label, text16(u"保质日期"), 157, 87, 35, 8},
            {1013, picker, {}, 193, 85, 68, 12},
            {-1, label, text16(u"所属项目"), 287, 86, 36, 8},
            {1006, combo, {}, 324, 83, 68, 30, ui::style_drop_list | sorted},
            {-1, label, text16(u"采购数量"), 27, 100, 34, 8},
            {1014, edit, {}, 62, 98, 68, 12},
            {-1, label, text16(u"单价"), 162, 100, 30, 8},
            {1015, edit, {}, 193, 98, 68, 12},
            {-1, label, text16(u"单据号"), 290, 97, 33, 8},
            {1016, edit, {}, 324, 95, 68, 12},
            {-1, label, text16(u"采购人员"), 28, 111, 34, 8},
            {1019, edit, {}, 63, 111, 68, 12},
            {-1, label, text16(u"供货商其它证件"), 155, 112, 51, 8, hidden},
            {1010, edit, {}, 207, 110, 68, 12, read_only | hidden},
            {-1, line, {}, 7, 125, 390, 1},
            {1005, button, text16(u"确  定"), 181, 126, 45, 14, ui::style_default_button},
            {1022, check, text16(u"增加采购记录后自动入库"), 244, 127, 92, 10, hidden},
        });
    return t;
}

// The stock-in selection dialog: a filter row, 查询 (1005), 入库选中记录 (1004) and the result list 1003.
// The purchase range 1012–1014 counts only while its 启用 box 1022 is ticked, and the expiry bound
// 1013 only with 1023, matching the on flags of movement_filter_row. The status combo 1008 is
// sorted but disabled. Ids are unique only within one template: 1008 is the supplier licence edit
// in the purchase dialog but this status combo, and 1006 is a project combo there while this form
// has none.
const ui::dialog_template& shipin_ruku_dlg_form()
{
    static const ui::dialog_template t = make_template(
        322, text16(u"增加物资入库"), 442, 200, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 11, 7, 28, 8},
            {1000, edit, {}, 40, 5, 55, 12},
            {-1, label, text16(u"生产企业"), 98, 7, 31, 8},
            {1001, edit, {}, 130, 5, 55, 12},
            {-1, label, text16(u"供货商"), 191, 7, 23, 8},
            {1019, combo, {}, 215, 5, 52, 30, sorted},
            {-1, label, text16(u"项目"), 276, 7, 18, 8},
            {1002, combo, {}, 295, 5, 55, 30, sorted},
            {-1, label, text16(u"状态"), 356, 5, 18, 8},
            {1008, combo, {}, 375, 3, 55, 30, sorted | disabled},
            {-1, group, {}, 7, 15, 212, 20},
            {-1, label, text16(u"采购日期"), 8, 26, 31, 8},
            {1012, picker, {}, 40, 21, 55, 12},
            {-1, label, text16(u"───"), 102, 24, 27, 8},
            {1014, picker, {}, 130, 21, 51, 12},
            {1022, check, text16(u"启用"), 188, 24, 30, 10},
            {-1, group, {}, 223, 15, 132, 21},
            {-1, label, text16(u"保质日期<="), 227, 24, 40, 8},
            {1013, picker, {}, 268, 22, 55, 12},
            {1023, check, text16(u"启用"), 326, 23, 30, 10},
            {-1, label, text16(u"物资类别"), 358, 23, 30, 8},
            {1017, combo, {}, 389, 21, 42, 30, sorted},
            {-1, line, {}, 7, 37, 428, 1},
            {1005, button, text16(u"查询"), 7, 39, 35, 13},
            {1004, button, text16(u"入库选中记录"), 48, 39, 51, 13},
            {-1, line, {}, 6, 54, 428, 1},
            {1003, list, {}, 7, 58, 428, 131},
        });
    return t;
}

// The stock-out selection dialog, which lists lots to take stock from. It has three date filters,
// each with its own 启用 box: 入库日期 1015–1016 with 1021, 采购日期 1012–1014 with 1022, and the single
// expiry date 1013 with 1023. The 库存 > edit 1008 feeds lots_with_stock_query, whose stock
// condition is always on. An empty box, or one without a leading number, therefore keeps only lots
// whose stock is above 0.
const ui::dialog_template& shipin_chuku_dlg_form()
{
    static const ui::dialog_template t = make_template(
        325, text16(u"物资出库"), 433, 230, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 11, 5, 28, 8},
            {1000, edit, {}, 40, 3, 55, 12},
            {-1, label, text16(u"生产企业"), 98, 5, 31, 8},
            {1001, edit, {}, 130, 3, 55, 12},
            {-1, label, text16(u"供货商"), 192, 5, 24, 8},
            {1019, combo, {}, 217, 3, 52, 30, sorted},
            {-1, label, text16(u"项目"), 277, 5, 18, 8},
            {1002, combo, {}, 296, 3, 55, 30, sorted},
            {-1, label, text16(u"物资类别"), 354, 3, 29, 8},
            {1017, combo, {}, 384, 2, 49, 30, sorted},
            {-1, group, {}, 5, 12, 245, 22},
            {-1, label, text16(u"入库日期"), 8, 21, 31, 8},
            {1015, picker, {}, 40, 19, 55, 12},
            {-1, label, text16(u"───"), 103, 22, 26, 8},
            {1016, picker, {}, 130, 19, 51, 12},
            {1021, check, text16(u"启用入库日期"), 190, 18, 56, 13},
            {-1, group, {}, 255, 14, 166, 21},
            {-1, label, text16(u"保质日期"), 258, 23, 37, 8},
            {1013, picker, {}, 296, 21, 55, 12},
            {1023, check, text16(u"启用保质日期"), 363, 20, 57, 10},
            {-1, group, {}, 5, 31, 245, 22},
            {-1, label, text16(u"采购日期"), 8, 39, 31, 8},
            {1012, picker, {}, 40, 37, 55, 12},
            {-1, label, text16(u"───"), 103, 40, 25, 8},
            {1014, picker, {}, 129, 37, 51, 12},
            {1022, check, text16(u"启用采购日期"), 188, 36, 57, 10},
            {-1, label, text16(u"库存 >"), 264, 38, 32, 8},
            {1008, edit, {}, 297, 36, 55, 12},
            {-1, line, {}, 6, 57, 428, 1},
            {1005, button, text16(u"查   询"), 6, 59, 50, 17},
            {1004, button, text16(u"增加出库"), 60, 59, 50, 17},
            {-1, line, {}, 6, 79, 428, 1},
            {1003, list, {}, 6, 85, 422, 135},
        });
    return t;
}

// The stock-in lot dialog, which has no title of its own. The purchase fields it shows are
// read-only or disabled, except the 保质日期 picker 1013. The lot's own fields are editable: 入库日期
// (picker 1019), 库存 (1025), 入库人员 (1026) and 出库单价 (1027). 出库单价 is one of the fields the stock-in
// list leaves out, so stock_in_change_columns names it when a change is refused. 1019 is a picker
// here but the supplier combo in the selection dialog.
const ui::dialog_template& shipin_ruku_add_dlg_form()
{
    static const ui::dialog_template t = make_template(
        329, {}, 363, 161, text16(u"Microsoft Sans Serif"), 14,
        {
            // Section labels are wider than the original's, and their lines start after them,
            // so the larger CJK face fits; from the purchase section on, the rows sit a little
            // lower, clear of the taller lines of the rows above.
            {-1, label, text16(u"物资基本信息"), 2, 5, 52, 8},
            {-1, line, {}, 54, 9, 300, 1},
            {-1, label, text16(u"名称"), 36, 16, 22, 8},
            {1000, edit, {}, 59, 13, 57, 12, read_only},
            {-1, label, text16(u"计量单位"), 143, 16, 35, 8},
            {1018, combo, {}, 179, 13, 57, 30, sorted | disabled},
            {-1, label, text16(u"存放地点"), 259, 16, 35, 8},
            {1003, edit, {}, 295, 13, 57, 12, read_only},
            {-1, label, text16(u"生产企业"), 26, 29, 32, 8},
            {1001, edit, {}, 59, 26, 57, 12, read_only},
            {-1, label, text16(u"供货商"), 151, 29, 27, 8},
            {1007, edit, {}, 179, 26, 57, 12, read_only},
            {-1, label, text16(u"供货商执照"), 253, 29, 41, 8},
            {1008, edit, {}, 295, 26, 57, 12, read_only},
            {-1, label, text16(u"供货商许可证"), 13, 41, 45, 8},
            {1009, edit, {}, 59, 40, 57, 12, read_only},
            {-1, label, text16(u"供货商其它证件"), 122, 41, 56, 8},
            {1010, edit, {}, 179, 40, 57, 12, read_only},
            {-1, label, text16(u"供货商联系方式"), 242, 41, 52, 8},
            {1011, edit, {}, 295, 40, 57, 12, read_only},
            {-1, label, text16(u"物资类别"), 24, 57, 34, 8},
            {1017, combo, {}, 59, 55, 57, 30, sorted | disabled},
            {-1, label, text16(u"规格"), 157, 57, 21, 8},
            {1023, combo, {}, 179, 55, 57, 30, sorted | hidden},
            {-1, label, text16(u"采购相关"), 8, 69, 30, 8},
            {-1, line, {}, 39, 73, 317, 1},
            {-1, label, text16(u"采购日期"), 20, 80, 38, 8},
            {1012, picker, {}, 59, 77, 57, 12, disabled},
            {-1, label, text16(u"保质日期"), 127, 79, 51, 8},
            {1013, picker, {}, 179, 77, 57, 12},
            {-1, label, text16(u"所属项目"), 253, 78, 42, 8},
            {1006, combo, {}, 296, 75, 57, 30, sorted | disabled},
            {-1, label, text16(u"采购数量"), 24, 93, 34, 8},
            {1014, edit, {}, 59, 90, 57, 12, read_only},
            {-1, label, text16(u"单价"), 127, 94, 51, 8},
            {1015, edit, {}, 179, 90, 57, 12, read_only},
            {-1, label, text16(u"单据号"), 257, 92, 38, 8},
            {1016, edit, {}, 296, 89, 57, 12, read_only},
            {-1, label, text16(u"入库相关"), 8, 105, 29, 8},
            {-1, line, {}, 37, 109, 316, 1},
            {-1, label, text16(u"入库日期"), 27, 116, 38, 8},
            {1019, picker, {}, 66, 113, 57, 12},
            {-1, label, text16(u"库存"), 161, 116, 17, 8},
            {1025, edit, {}, 179, 114, 57, 12},
            {-1, label, text16(u"入库人员"), 256, 113, 39, 8},
            {1026, edit, {}, 296, 111, 57, 12},
            {-1, label, text16(u"出库单价"), 31, 128, 34, 8},
            {1027, edit, {}, 66, 126, 57, 12},
            {-1, line, {}, 7, 139, 348, 1},
            {1005, button, text16(u"确  定"), 147, 140, 47, 14, ui::style_default_button},
        });
    return t;
}

// The stock-out confirmation dialog. The purchase and stock-in fields are read-only or disabled,
// except the unit combo 1018, which stays sorted and selectable. The editable stock-out part is
// 出库日期 1026, 出库数量 1027, 出库项目 1020, 出库人员 1002, 出库单价 1004, 出库原因 1028 and the stock-out's own 单据号
// 1021, which is separate from the purchase's 单据号 1016 above it. Here 1004 and 1002 are edits,
// while in the selection dialogs 1004 is a button and 1002 the project combo.
const ui::dialog_template& shipin_chuku_add_dlg_form()
{
    static const ui::dialog_template t = make_template(
        330, text16(u"确认物资出库"), 368, 192, text16(u"Microsoft Sans Serif"), 14,
        {
            // Section lines start after their labels, so the larger CJK face stays readable; the
            // stock-out rows sit a little lower than the original's, clear of the stock-in rows'
            // taller lines.
            {-1, label, text16(u"物资基本信息"), 2, 3, 52, 8},
            {-1, line, {}, 54, 7, 313, 1},
            {-1, label, text16(u"名称"), 31, 13, 27, 8},
            {1000, edit, {}, 59, 11, 57, 12, read_only},
            {-1, label, text16(u"计量单位"), 129, 14, 50, 8},
            {1018, combo, {}, 180, 10, 57, 30, sorted},
            {-1, label, text16(u"存放地点"), 255, 14, 49, 8},
            {1003, edit, {}, 305, 11, 57, 12, read_only},
            {-1, label, text16(u"生产企业"), 20, 26, 38, 8},
            {1001, edit, {}, 59, 24, 57, 12, read_only},
            {-1, label, text16(u"供货商"), 129, 27, 51, 8},
            {1007, edit, {}, 181, 24, 57, 12, read_only},
            {-1, label, text16(u"供货商执照"), 258, 27, 46, 8},
            {1008, edit, {}, 305, 24, 57, 12, read_only},
            {-1, label, text16(u"供货商许可证"), 14, 39, 44, 8},
            {1009, edit, {}, 59, 38, 57, 12, read_only},
            {-1, label, text16(u"供货商其它证件"), 129, 39, 51, 8},
            {1010, edit, {}, 181, 38, 57, 12, read_only},
            {-1, label, text16(u"供货商联系方式"), 254, 40, 50, 8},
            {1011, edit, {}, 305, 38, 57, 12, read_only},
            {-1, label, text16(u"物资类别"), 21, 54, 37, 8},
            {1017, combo, {}, 59, 53, 57, 30, sorted | disabled},
            {-1, label, text16(u"采购相关"), 8, 64, 30, 8},
            {-1, line, {}, 39, 68, 325, 1},
            {-1, label, text16(u"采购日期"), 20, 75, 38, 8},
            {1012, picker, {}, 59, 72, 57, 12, disabled},
            {-1, label, text16(u"保质日期"), 129, 73, 51, 8},
            {1013, picker, {}, 181, 71, 57, 12, disabled},
            {-1, label, text16(u"所属项目"), 267, 73, 37, 8},
            {1006, combo, {}, 305, 70, 57, 30, sorted | disabled},
            {-1, label, text16(u"采购数量"), 24, 90, 34, 8},
            {1014, edit, {}, 59, 85, 57, 12, read_only},
            {-1, label, text16(u"    "), 129, 88, 51, 8},
            {1015, edit, {}, 181, 85, 57, 12, read_only},
            {-1, label, text16(u"单据号"), 273, 87, 31, 8},
            {1016, edit, {}, 305, 85, 57, 12, read_only},
            {-1, label, text16(u"入库相关"), 8, 100, 29, 8},
            {-1, line, {}, 37, 104, 330, 1},
            {-1, label, text16(u"入库日期"), 27, 111, 31, 8},
            {1019, picker, {}, 59, 108, 57, 12, disabled},
            {-1, label, text16(u"库存"), 146, 107, 34, 8},
            {1025, edit, {}, 181, 107, 57, 12, read_only},
            {-1, label, text16(u"出库相关"), 7, 124, 29, 8},
            {-1, line, {}, 36, 128, 326, 1},
            {-1, label, text16(u"出库日期"), 26, 135, 31, 8},
            {1026, picker, {}, 58, 131, 57, 12},
            {-1, label, text16(u"出库数量"), 141, 133, 39, 8},
            {1027, edit, {}, 181, 130, 57, 12},
            {-1, label, text16(u"出库项目"), 262, 132, 35, 8},
            {1020, combo, {}, 298, 130, 57, 30, sorted},
            {-1, label, text16(u"出库人员"), 26, 146, 31, 8},
            {1002, edit, {}, 58, 145, 57, 12},
            {-1, label, text16(u"出库单价"), 145, 144, 35, 8},
            {1004, edit, {}, 181, 144, 57, 12},
            {-1, label, text16(u"出库原因"), 266, 144, 32, 8},
            {1028, combo, {}, 299, 143, 57, 30, sorted},
            {-1, label, text16(u"单据号"), 29, 159, 28, 8},
            {1021, edit, {}, 58, 158, 57, 12},
            {-1, line, {}, 3, 172, 364, 1},
            {1005, button, text16(u"确  定"), 171, 173, 45, 13, ui::style_default_button},
        });
    return t;
}
