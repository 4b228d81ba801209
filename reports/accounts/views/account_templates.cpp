/*
 * Builds the form templates of the account screens as function-local statics: each public function
 * makes its template on first call and returns the same reference afterwards. statement_form and
 * general_ledger_form each share one layout between several forms, which differ in id, size or
 * export caption. The stock detail form has its own layout. Each control entry gives id, kind,
 * text, then x, y, width and height, with an optional style. Id -1 marks controls that no code
 * looks up.
 */
#include "reports/accounts/views/account_templates.h"

#include "platform/ui/template_helpers.h"

using namespace ui::kinds;
using ui::make_template;
using ui::text16;

namespace {

// Only the project combo carries the drop-list style; both combos are sorted.
constexpr unsigned project_combo = ui::style_drop_list | ui::style_sorted;
constexpr unsigned category_combo = ui::style_sorted;

// Forms 351, 352 and 357: one design in two sizes; the export caption differs.
ui::dialog_template statement_form(int id, int cx, int cy, const QString& export_caption)
{
    // The first row holds the query inputs and action buttons. The line at y 23 divides it from
    // the second row's category, material, page buttons and zoom field. Label 1019 fills the area
    // below.
    return make_template(
        id, {}, cx, cy, text16(u"Microsoft Sans Serif"), 12,
        {
            {-1, label, text16(u"项目"), 16, 8, 18, 10},
            {1002, combo, {}, 38, 6, 59, 30, project_combo},
            {-1, label, text16(u"记录起止"), 104, 8, 34, 10},
            {1012, picker, {}, 140, 6, 52, 14},
            {-1, label, text16(u"───"), 196, 8, 18, 10},
            {1013, picker, {}, 216, 6, 52, 14},
            {-1, label, text16(u"余额计算日期"), 272, 8, 52, 10},
            {1014, picker, {}, 325, 6, 52, 14},
            {1004, button, text16(u"统计"), 380, 4, 49, 17},
            {1005, button, text16(u"批量打印"), 433, 4, 49, 17},
            {1064, button, text16(u"打印当前页"), 483, 4, 49, 17},
            {1065, button, export_caption, 535, 4, 49, 17},
            {-1, line, {}, 8, 23, 567, 1},
            {-1, label, text16(u"物资类别"), 7, 29, 35, 10},
            {1006, combo, {}, 45, 27, 52, 30, category_combo},
            {-1, label, text16(u"物资"), 98, 29, 18, 10},
            {1001, edit, {}, 121, 26, 57, 14},
            {1018, button, text16(u"首页"), 185, 27, 33, 13},
            {1041, button, text16(u"上页"), 221, 27, 33, 13},
            {1040, button, text16(u"下页"), 255, 27, 33, 13},
            {1042, button, text16(u"尾页"), 291, 27, 33, 13},
            {1045, edit, {}, 325, 26, 33, 14},
            {1043, label, text16(u"/"), 360, 28, 33, 10},
            {1044, button, text16(u"定位"), 394, 27, 33, 13},
            {-1, label, text16(u"显示倍数"), 433, 28, 34, 10},
            {1000, edit, {}, 471, 26, 49, 14},
            {1019, label, {}, 20, 46, 488, 200},
        });
}

// Forms 339 and 340: one design, the export caption apart.
ui::dialog_template general_ledger_form(int id, const QString& export_caption)
{
    // Differs from statement_form in these ways: 1005 is 统计 and 1004 is 批量打印, there is no balance
    // day, and 1000 is the material name edit rather than a zoom field. The size is fixed at 609
    // by 321.
    return make_template(
        id, {}, 609, 321, text16(u"Microsoft Sans Serif"), 12,
        {
            {-1, label, text16(u"项目"), 16, 8, 18, 10},
            {1002, combo, {}, 38, 6, 59, 30, project_combo},
            {-1, label, text16(u"日期"), 104, 8, 18, 10},
            {1012, picker, {}, 124, 6, 52, 14},
            {-1, label, text16(u"────"), 180, 8, 24, 10},
            {1013, picker, {}, 206, 6, 52, 14},
            {1005, button, text16(u"统计"), 380, 4, 49, 17},
            {1004, button, text16(u"批量打印"), 433, 4, 49, 17},
            {1064, button, text16(u"打印当前页"), 483, 4, 49, 17},
            {1065, button, export_caption, 535, 4, 49, 17},
            {-1, line, {}, 8, 23, 567, 1},
            {-1, label, text16(u"物资类别"), 7, 29, 35, 10},
            {1006, combo, {}, 45, 27, 52, 30, category_combo},
            {-1, label, text16(u"物资名称"), 100, 29, 35, 10},
            {1000, edit, {}, 136, 26, 57, 14},
            {1019, label, {}, 20, 46, 488, 200},
            {1018, button, text16(u"首页"), 200, 27, 33, 13},
            {1041, button, text16(u"上页"), 236, 27, 33, 13},
            {1040, button, text16(u"下页"), 272, 27, 33, 13},
            {1042, button, text16(u"尾页"), 308, 27, 33, 13},
            {1045, edit, {}, 344, 26, 33, 14},
            {1043, label, text16(u"/"), 380, 28, 33, 10},
            {1044, button, text16(u"定位"), 416, 27, 33, 13},
        });
}

} // namespace

const ui::dialog_template& chaoshi_pandian_form()
{
    // 351 takes the larger size; 352 and 357 share 594 by 302.
    static const ui::dialog_template t = statement_form(351, 609, 321, text16(u"导 出"));
    return t;
}

const ui::dialog_template& wuzi_mingxizhang_form()
{
    static const ui::dialog_template t = statement_form(352, 594, 302, text16(u"导出"));
    return t;
}

const ui::dialog_template& wuzi_yuemingxizhang_form()
{
    // Built like 352, apart from its id.
    static const ui::dialog_template t = statement_form(357, 594, 302, text16(u"导出"));
    return t;
}

const ui::dialog_template& kucun_mingxi_form()
{
    // Has its own layout. It adds the 库存 > threshold edit 1007, uses 1026 as the export button
    // instead of 1065, and has no material or zoom field.
    static const ui::dialog_template t = make_template(
        350, {}, 609, 321, text16(u"Microsoft Sans Serif"), 12,
        {
            {-1, label, text16(u"项目"), 16, 8, 18, 10},
            {1002, combo, {}, 38, 6, 59, 30, project_combo},
            {-1, label, text16(u"入库\r\n日期"), 104, 3, 20, 20},
            {1012, picker, {}, 126, 6, 52, 14},
            {-1, label, text16(u"────"), 182, 8, 24, 10},
            {1013, picker, {}, 208, 6, 52, 14},
            {-1, label, text16(u"库存 >"), 266, 8, 26, 10},
            {1007, edit, {}, 294, 6, 40, 14},
            {1005, button, text16(u"统计"), 380, 4, 49, 17},
            {1004, button, text16(u"批量打印"), 433, 4, 49, 17},
            {1064, button, text16(u"打印当前页"), 483, 4, 49, 17},
            {1026, button, text16(u"导 出"), 535, 4, 49, 17},
            // A unit lower than the other account screens' line: the two-line 入库日期 above it
            // needs two of the stand-in face's taller lines.
            {-1, line, {}, 8, 24, 567, 1},
            {-1, label, text16(u"物资类别"), 7, 29, 35, 10},
            {1006, combo, {}, 45, 27, 52, 30, category_combo},
            {1019, label, {}, 20, 46, 488, 200},
            {1018, button, text16(u"首页"), 110, 27, 33, 13},
            {1041, button, text16(u"上页"), 146, 27, 33, 13},
            {1040, button, text16(u"下页"), 182, 27, 33, 13},
            {1042, button, text16(u"尾页"), 218, 27, 33, 13},
            {1045, edit, {}, 254, 26, 33, 14},
            {1043, label, text16(u"/"), 290, 28, 33, 10},
            {1044, button, text16(u"定位"), 326, 27, 33, 13},
        });
    return t;
}

const ui::dialog_template& tongji_zongzhang_form()
{
    // The two ledger forms differ only in id and in the export caption's spacing.
    static const ui::dialog_template t = general_ledger_form(339, text16(u"导出"));
    return t;
}

const ui::dialog_template& tongji_zongzhang_mingxi_form()
{
    static const ui::dialog_template t = general_ledger_form(340, text16(u"导 出"));
    return t;
}
