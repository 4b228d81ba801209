/*
 * Declares the form templates of the ledger, form and daily ledger screens as tables passed to
 * make_template. Each is built once into a function-level static. A table gives the form id and
 * form-wide values, then one entry per control: id, kind, caption, x, y, width, height and an
 * optional style. Labels and lines no code addresses use -1. The ledger forms share control ids
 * for the filter fields, the query and print buttons, the page buttons and the preview area 1019,
 * so ledger_screen binds one set of ids whichever form is shown. Two helpers build the designs
 * that are used twice with only ids or a caption changed.
 */
#include "reports/movement_ledgers/screens/ledger_templates.h"

#include "platform/ui/template_helpers.h"

using namespace ui::kinds;
using ui::make_template;
using ui::text16;

// Each table lists the form's controls in tab order, a label before the control it names.

namespace {

// Adds style_drop_list to style_sorted. It is used for the project combo 1002 and the stock-out
// project combo 1007.
constexpr unsigned drop_list = ui::style_drop_list | ui::style_sorted;
// Sorted only. It is used for the category combo 1006 and the supplier combo 1020.
constexpr unsigned drop_edit = ui::style_sorted;
// Used for the two hidden read-only edits of the daily ledger form.
constexpr unsigned hidden_read_only = ui::style_hidden | ui::style_read_only;

// 353 and 345 are one design; only the ids of the two export buttons and the spacing of the
// query button's caption differ.
report_form taizhang_form(int id, int export_data_id, int export_report_id, const QString& query)
{
    // ledger_screen binds the export ids through the kind's export_id and data_export_id. For form
    // 353, button 1026 is disabled and 1027 exports the report. For 345, button 1063 runs the data
    // export and 1065 exports the report. The right-hand filter fields start at x 146 and are 58
    // wide, so they end at 204, four units left of the preview area at 208.
    return make_template(
        id, {}, 646, 323, text16(u"宋体"), 12,
        {
            {-1, label, text16(u"项目"), 12, 10, 21, 10},
            {1002, combo, {}, 36, 7, 58, 80, drop_list},
            {-1, label, text16(u"物资类别"), 107, 10, 36, 10},
            {1006, combo, {}, 146, 7, 58, 80, drop_edit},
            {-1, label, text16(u"日期"), 12, 28, 21, 10},
            {1012, picker, {}, 36, 25, 58, 14},
            {-1, label, text16(u"────"), 113, 28, 30, 10},
            {1013, picker, {}, 146, 25, 58, 14},
            {-1, label, text16(u"供货商"), 5, 50, 27, 10},
            {1020, combo, {}, 35, 47, 58, 80, drop_edit},
            {-1, label, text16(u"生产企业"), 107, 48, 36, 10},
            {1001, edit, {}, 146, 45, 58, 14},
            {-1, label, text16(u"名称"), 12, 67, 21, 10},
            {1003, edit, {}, 36, 64, 58, 14},
            {-1, line, {}, 9, 86, 202, 1},
            {1005, button, query, 7, 92, 36, 16},
            {1004, button, text16(u"批量打印"), 46, 92, 36, 16},
            {1064, button, text16(u"打印当前"), 85, 92, 36, 16},
            {export_data_id, button, text16(u"导出数据"), 124, 92, 36, 16},
            {export_report_id, button, text16(u"导出报表"), 163, 92, 36, 16},
            {1018, button, text16(u"首页"), 266, 7, 40, 18},
            {1041, button, text16(u"上页"), 308, 7, 40, 18},
            {1040, button, text16(u"下页"), 352, 7, 40, 18},
            {1042, button, text16(u"尾页"), 399, 7, 40, 18},
            {1045, edit, {}, 446, 7, 31, 18},
            {1043, label, text16(u"/"), 482, 10, 24, 10},
            {1044, button, text16(u"定位"), 508, 7, 40, 18},
            {1019, label, text16(u"Custom1"), 208, 28, 391, 252},
        });
}

// 349 and 347 are one design.
// The filter fields are 52 wide, so the right-hand column ends a few units left of the preview.
report_form sanlian_form(int id)
{
    // The right-hand fields end at 136 + 52 = 188, three units left of the preview at 191. The
    // form has a single export button, 1063, which the triplicate kinds bind as their export.
    return make_template(
        id, {}, 734, 316, text16(u"Microsoft Sans Serif"), 12,
        {
            {-1, label, text16(u"项目"), 14, 15, 21, 10},
            {1002, combo, {}, 38, 12, 52, 80, drop_list},
            {-1, label, text16(u"物资类别"), 97, 15, 36, 10},
            {1006, combo, {}, 136, 12, 52, 80, drop_edit},
            {-1, label, text16(u"日期"), 14, 29, 21, 10},
            {1012, picker, {}, 38, 26, 52, 14},
            {-1, label, text16(u"────"), 103, 29, 30, 10},
            {1013, picker, {}, 136, 26, 52, 14},
            {-1, label, text16(u"供货商"), 8, 45, 27, 10},
            {1020, combo, {}, 38, 42, 52, 80, drop_edit},
            {-1, label, text16(u"生产企业"), 97, 45, 36, 10},
            {1001, edit, {}, 136, 42, 52, 14},
            {-1, label, text16(u"名称"), 14, 60, 21, 10},
            {1003, edit, {}, 38, 57, 52, 14},
            {-1, line, {}, 14, 80, 180, 1},
            {1005, button, text16(u"统计"), 7, 85, 42, 16},
            {1004, button, text16(u"批量打印"), 53, 85, 42, 16},
            {1064, button, text16(u"打印当前页"), 99, 85, 42, 16},
            {1063, button, text16(u"导出"), 145, 85, 42, 16},
            {1018, button, text16(u"首页"), 242, 12, 30, 14},
            {1041, button, text16(u"上页"), 280, 12, 30, 14},
            {1040, button, text16(u"下页"), 319, 12, 30, 14},
            {1042, button, text16(u"尾页"), 361, 12, 30, 14},
            {1045, edit, {}, 402, 12, 23, 14},
            {1043, label, text16(u"/"), 434, 15, 18, 10},
            {1044, button, text16(u"定位"), 458, 12, 30, 14},
            {1019, label, text16(u"Custom1"), 191, 28, 348, 202},
        });
}

} // namespace

// Rows 12 units apart and the right column's labels at 74: the fields are a little narrower and
// lower than elsewhere.
const report_form& caigou_dan_form()
{
    // The right-hand fields end at 113 + 40 = 153, and the preview starts at 158. That is also
    // where the row of four 38-wide buttons at 0, 40, 80 and 120 ends.
    static const report_form f = make_template(
        331, {}, 556, 335, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"项目"), 9, 10, 21, 10},
            {1002, combo, {}, 33, 7, 40, 80, drop_list},
            {-1, label, text16(u"物资类别"), 74, 10, 36, 10},
            {1006, combo, {}, 113, 7, 40, 80, drop_edit},
            {-1, label, text16(u"日期"), 9, 22, 21, 10},
            {1012, picker, {}, 33, 19, 40, 12},
            {-1, label, text16(u"────"), 80, 22, 30, 10},
            {1013, picker, {}, 113, 19, 40, 12},
            {-1, label, text16(u"供货商"), 4, 35, 27, 10},
            {1020, combo, {}, 34, 32, 40, 80, drop_edit},
            {-1, label, text16(u"生产企业"), 74, 35, 36, 10},
            {1001, edit, {}, 113, 32, 40, 12},
            {-1, label, text16(u"名称"), 9, 48, 21, 10},
            {1003, edit, {}, 33, 45, 40, 12},
            {-1, line, {}, 0, 64, 160, 1},
            {1005, button, text16(u"统计"), 0, 68, 38, 16},
            {1004, button, text16(u"批量打印"), 40, 68, 38, 16},
            {1064, button, text16(u"打印当前页"), 80, 68, 38, 16},
            {1063, button, text16(u"导出"), 120, 68, 38, 16},
            {1018, button, text16(u"首页"), 200, 7, 30, 14},
            {1041, button, text16(u"上页"), 231, 7, 30, 14},
            {1040, button, text16(u"下页"), 263, 7, 30, 14},
            {1042, button, text16(u"尾页"), 297, 7, 30, 14},
            {1045, edit, {}, 331, 7, 23, 14},
            {1043, label, text16(u"/"), 357, 10, 18, 10},
            {1044, button, text16(u"定位"), 376, 7, 30, 14},
            {1019, label, text16(u"Custom1"), 158, 21, 284, 168},
        });
    return f;
}

const report_form& caigou_taizhang_form()
{
    // Form 353, with 1026 as the data export button and 1027 as the report export. Its query
    // caption has a space between its two characters.
    static const report_form f = taizhang_form(353, 1026, 1027, text16(u"统 计"));
    return f;
}

const report_form& ruku_taizhang_form()
{
    // Form 345, with 1063 and 1065, both of which ruku_taizhang_screen binds.
    static const report_form f = taizhang_form(345, 1063, 1065, text16(u"统计"));
    return f;
}

const report_form& chuku_taizhang_form()
{
    // The 353 design plus a stock-out project row at y 66, with its label and combo 1007. The row
    // moves the separator to 93 and the buttons to 100, and makes the form 689 by 349. Its export
    // ids are fixed at 1026 and 1027, and the stock-out ledger kind binds only 1027.
    static const report_form f = make_template(
        346, {}, 689, 349, text16(u"宋体"), 12,
        {
            {-1, label, text16(u"项目"), 12, 10, 21, 10},
            {1002, combo, {}, 36, 7, 58, 80, drop_list},
            {-1, label, text16(u"物资类别"), 107, 10, 36, 10},
            {1006, combo, {}, 146, 7, 58, 80, drop_edit},
            {-1, label, text16(u"日期"), 12, 28, 21, 10},
            {1012, picker, {}, 36, 25, 58, 14},
            {-1, label, text16(u"────"), 113, 28, 30, 10},
            {1013, picker, {}, 146, 25, 58, 14},
            {-1, label, text16(u"供货商"), 5, 51, 27, 10},
            {1020, combo, {}, 35, 48, 58, 80, drop_edit},
            {-1, label, text16(u"生产企业"), 107, 48, 36, 10},
            {1001, edit, {}, 146, 45, 58, 14},
            {-1, label, text16(u"名称"), 12, 67, 21, 10},
            {1003, edit, {}, 36, 64, 58, 14},
            {-1, label, text16(u"出库项目"), 106, 69, 36, 10},
            {1007, combo, {}, 145, 66, 58, 80, drop_list},
            {-1, line, {}, 9, 93, 202, 1},
            {1005, button, text16(u"统 计"), 7, 100, 36, 16},
            {1004, button, text16(u"批量打印"), 47, 100, 36, 16},
            {1064, button, text16(u"打印当前"), 87, 100, 36, 16},
            {1026, button, text16(u"导出数据"), 127, 100, 36, 16},
            {1027, button, text16(u"导出报表"), 167, 100, 36, 16},
            {1018, button, text16(u"首页"), 266, 7, 40, 18},
            {1041, button, text16(u"上页"), 308, 7, 40, 18},
            {1040, button, text16(u"下页"), 352, 7, 40, 18},
            {1042, button, text16(u"尾页"), 399, 7, 40, 18},
            {1045, edit, {}, 446, 7, 31, 18},
            {1043, label, text16(u"/"), 482, 10, 24, 10},
            {1044, button, text16(u"定位"), 508, 7, 40, 18},
            {1019, label, text16(u"Custom1"), 208, 28, 391, 252},
        });
    return f;
}

const report_form& caigou_sanlian_dan_form()
{
    // Form 349 and form 347 below come from the same helper and differ only in id.
    static const report_form f = sanlian_form(349);
    return f;
}

const report_form& ruku_sanlian_dan_form()
{
    static const report_form f = sanlian_form(347);
    return f;
}

// As the other triplicate forms, its filter fields end before the preview.
const report_form& chuku_sanlian_dan_form()
{
    // Adds combo 1007 under the enterprise field. The right-hand column ends at 130 + 52 = 182,
    // three units left of the preview at 185.
    static const report_form f = make_template(
        348, {}, 760, 359, text16(u"Microsoft Sans Serif"), 12,
        {
            {-1, label, text16(u"项目"), 8, 9, 21, 10},
            {1002, combo, {}, 32, 6, 52, 80, drop_list},
            {-1, label, text16(u"物资类别"), 91, 9, 36, 10},
            {1006, combo, {}, 130, 6, 52, 80, drop_edit},
            {-1, label, text16(u"日期"), 8, 23, 21, 10},
            {1012, picker, {}, 32, 20, 52, 14},
            {-1, label, text16(u"────"), 97, 23, 30, 10},
            {1013, picker, {}, 130, 20, 52, 14},
            {-1, label, text16(u"供货商"), 1, 41, 27, 10},
            {1020, combo, {}, 31, 38, 52, 80, drop_edit},
            {-1, label, text16(u"生产企业"), 91, 39, 36, 10},
            {1001, edit, {}, 130, 36, 52, 14},
            {-1, label, text16(u"名称"), 8, 54, 21, 10},
            {1003, edit, {}, 32, 51, 52, 14},
            {-1, label, text16(u"出库项目"), 91, 55, 36, 10},
            {1007, combo, {}, 130, 52, 52, 80, drop_list},
            {-1, line, {}, 8, 74, 180, 1},
            {1005, button, text16(u"统计"), 6, 79, 42, 16},
            {1004, button, text16(u"批量打印"), 51, 79, 42, 16},
            {1064, button, text16(u"打印当前页"), 96, 79, 42, 16},
            {1063, button, text16(u"导出"), 141, 79, 42, 16},
            {1018, button, text16(u"首页"), 236, 6, 30, 14},
            {1041, button, text16(u"上页"), 274, 6, 30, 14},
            {1040, button, text16(u"下页"), 313, 6, 30, 14},
            {1042, button, text16(u"尾页"), 355, 6, 30, 14},
            {1045, edit, {}, 396, 6, 23, 14},
            {1043, label, text16(u"/"), 428, 9, 18, 10},
            {1044, button, text16(u"定位"), 452, 6, 30, 14},
            {1019, label, text16(u"Custom1"), 185, 22, 348, 202},
        });
    return f;
}

const report_form& yue_ruku_dan_form()
{
    // No export buttons, matching the monthly kinds' export_id of 0. Its three buttons are 51 by
    // 21, larger than on the ledger forms.
    static const report_form f = make_template(
        343, {}, 665, 318, text16(u"宋体"), 12,
        {
            {-1, label, text16(u"项目"), 12, 10, 21, 10},
            {1002, combo, {}, 36, 7, 58, 80, drop_list},
            {-1, label, text16(u"物资类别"), 107, 10, 36, 10},
            {1006, combo, {}, 146, 7, 58, 80, drop_edit},
            {-1, label, text16(u"日期"), 12, 28, 21, 10},
            {1012, picker, {}, 36, 25, 58, 14},
            {-1, label, text16(u"────"), 113, 28, 30, 10},
            {1013, picker, {}, 146, 25, 58, 14},
            {-1, label, text16(u"供货商"), 7, 50, 27, 10},
            {1020, combo, {}, 37, 47, 58, 80, drop_edit},
            {-1, label, text16(u"生产企业"), 107, 48, 36, 10},
            {1001, edit, {}, 146, 45, 58, 14},
            {-1, label, text16(u"名称"), 12, 67, 21, 10},
            {1003, edit, {}, 36, 64, 58, 14},
            {-1, line, {}, 9, 93, 202, 1},
            {1005, button, text16(u"统计"), 18, 99, 51, 21},
            {1004, button, text16(u"批量打印"), 73, 99, 51, 21},
            {1064, button, text16(u"打印当前页"), 128, 99, 51, 21},
            {1018, button, text16(u"首页"), 266, 7, 40, 18},
            {1041, button, text16(u"上页"), 308, 7, 40, 18},
            {1040, button, text16(u"下页"), 352, 7, 40, 18},
            {1042, button, text16(u"尾页"), 399, 7, 40, 18},
            {1045, edit, {}, 446, 7, 31, 18},
            {1043, label, text16(u"/"), 482, 10, 24, 10},
            {1044, button, text16(u"定位"), 508, 7, 40, 18},
            {1019, label, text16(u"Custom1"), 208, 28, 391, 252},
        });
    return f;
}

const report_form& yue_chuku_dan_form()
{
    // The stock-in monthly design moved 7 units down, with the project row at 17 instead of 10 and
    // the preview at 35 instead of 28. It adds a stock-out project row with combo 1007 and
    // shortens the separator to 197.
    static const report_form f = make_template(
        344, {}, 611, 318, text16(u"宋体"), 12,
        {
            {-1, label, text16(u"项目"), 12, 17, 21, 10},
            {1002, combo, {}, 36, 14, 58, 80, drop_list},
            {-1, label, text16(u"物资类别"), 107, 17, 36, 10},
            {1006, combo, {}, 146, 14, 58, 80, drop_edit},
            {-1, label, text16(u"日期"), 12, 35, 21, 10},
            {1012, picker, {}, 36, 32, 58, 14},
            {-1, label, text16(u"────"), 113, 35, 30, 10},
            {1013, picker, {}, 146, 32, 58, 14},
            {-1, label, text16(u"供货商"), 7, 55, 27, 10},
            {1020, combo, {}, 37, 52, 58, 80, drop_edit},
            {-1, label, text16(u"生产企业"), 107, 55, 36, 10},
            {1001, edit, {}, 146, 52, 58, 14},
            {-1, label, text16(u"名称"), 12, 74, 21, 10},
            {1003, edit, {}, 36, 71, 58, 14},
            {-1, label, text16(u"出库项目"), 106, 78, 36, 10},
            {1007, combo, {}, 145, 75, 58, 80, drop_list},
            {-1, line, {}, 9, 100, 197, 1},
            {1005, button, text16(u"统计"), 18, 106, 51, 21},
            {1004, button, text16(u"批量打印"), 73, 106, 51, 21},
            {1064, button, text16(u"打印当前页"), 128, 106, 51, 21},
            {1018, button, text16(u"首页"), 266, 14, 40, 18},
            {1041, button, text16(u"上页"), 308, 14, 40, 18},
            {1040, button, text16(u"下页"), 352, 14, 40, 18},
            {1042, button, text16(u"尾页"), 399, 14, 40, 18},
            {1045, edit, {}, 446, 14, 31, 18},
            {1043, label, text16(u"/"), 482, 17, 24, 10},
            {1044, button, text16(u"定位"), 508, 14, 40, 18},
            {1019, label, text16(u"Custom1"), 208, 35, 391, 252},
        });
    return f;
}

const report_form& meiri_taizhang_form()
{
    // The daily ledger form uses its own ids. 1001 and 1003 are the diner count and daily subsidy
    // edits rather than filter fields. Batch print is 1063 and the report export is 1065. 1004,
    // 1006 and 1066 are hidden, and 1007 and 1008 are hidden and read-only. The check box 1021
    // sits beside the subsidy edit.
    static const report_form f = make_template(
        327, {}, 646, 323, text16(u"宋体"), 12,
        {
            {-1, label, text16(u"项目"), 8, 10, 30, 10},
            {1002, combo, {}, 40, 7, 80, 80, drop_list},
            {-1, label, text16(u"日期"), 8, 27, 30, 10},
            {1012, picker, {}, 40, 24, 80, 14},
            {-1, label,
             text16(
                 u"↑请先选择某个项目和选择某个日期，然后设置好下方的数据，点击统计按钮完成统计。"),
             8, 42, 190, 20},
            {-1, label, text16(u"应用餐人数"), 8, 68, 60, 10},
            {1000, edit, {}, 80, 66, 60, 14},
            {-1, label, text16(u"实际餐人数"), 8, 86, 60, 10},
            {1001, edit, {}, 80, 84, 60, 14},
            {-1, label, text16(u"每人每天补助 (元)"), 8, 104, 70, 10},
            {1003, edit, {}, 80, 102, 60, 14},
            {1021, ui::control_kind::check_box, text16(u"启用"), 146, 102, 40, 14},
            {-1, label, text16(u"当日食谱"), 8, 122, 60, 10},
            {1009, edit, {}, 80, 120, 120, 40, ui::style_multiline},
            {-1, label, text16(u"备注信息"), 8, 168, 60, 10},
            {1010, edit, {}, 80, 166, 120, 30, ui::style_multiline},
            {1004, edit, text16(u"分管领导"), 8, 200, 40, 14, ui::style_hidden},
            {1007, edit, text16(u"管理人员"), 50, 200, 40, 14, hidden_read_only},
            {1008, edit, text16(u"出货人员"), 92, 200, 40, 14, hidden_read_only},
            {1006, button, text16(u"存入数据库"), 134, 200, 40, 14, ui::style_hidden},
            {1066, button, text16(u"导出数据"), 176, 200, 40, 14, ui::style_hidden},
            {-1, line, {}, 8, 204, 194, 1},
            {1005, button, text16(u"统  计"), 8, 210, 45, 16},
            {1063, button, text16(u"批量打印"), 57, 210, 45, 16},
            {1064, button, text16(u"打印当前"), 106, 210, 45, 16},
            {1065, button, text16(u"导出报表"), 155, 210, 45, 16},
            {1018, button, text16(u"首页"), 266, 7, 40, 18},
            {1041, button, text16(u"上页"), 308, 7, 40, 18},
            {1040, button, text16(u"下页"), 352, 7, 40, 18},
            {1042, button, text16(u"尾页"), 399, 7, 40, 18},
            {1045, edit, {}, 446, 7, 31, 18},
            {1043, label, text16(u"/"), 482, 10, 24, 10},
            {1044, button, text16(u"定位"), 508, 7, 40, 18},
            {1019, label, text16(u"Custom1"), 208, 28, 391, 252},
        });
    return f;
}
