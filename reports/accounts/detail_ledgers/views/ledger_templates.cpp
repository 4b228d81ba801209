/*
 * Defines the two ledger screen layouts as dialog templates. Each is a function-local static,
 * built on the first call and returned by reference after that. Both forms share the same control
 * ids and the same second row. The 356 form adds a 结算日 label and the sorted drop-list combo 1007
 * to the first row. The ids of the kept controls are the ones the ledger screens look up, so
 * moving a control is safe but renumbering it is not.
 */
#include "reports/accounts/detail_ledgers/views/ledger_templates.h"

#include "platform/ui/template_helpers.h"

using namespace ui::kinds;
using ui::make_template;
using ui::text16;

namespace {

// The style of the project combo 1002 in both forms and of the settlement-day combo 1007: a
// drop-down list whose items are kept sorted.
constexpr unsigned sorted_list = ui::style_drop_list | ui::style_sorted;

} // namespace

// C++ initialises the static once, even when calls race. The returned reference therefore stays
// valid, and stays the same object, for the rest of the program.
const ui::dialog_template& tongji_mingxizhang_form()
{
    static const ui::dialog_template t = make_template(
        328, {}, 625, 325, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"项目"), 13, 7, 15, 8},
            {1002, combo, {}, 31, 5, 48, 30, sorted_list},
            {-1, label, text16(u"记录起止"), 85, 7, 28, 8},
            {1012, picker, {}, 115, 5, 43, 12},
            {-1, label, text16(u"───"), 160, 7, 15, 8},
            {1013, picker, {}, 177, 5, 43, 12},
            {-1, label, text16(u"余额计算日期"), 222, 7, 42, 8},
            {1014, picker, {}, 266, 5, 43, 12},
            {1004, button, text16(u"统计"), 311, 3, 40, 14},
            {1005, button, text16(u"批量打印"), 354, 3, 40, 14},
            {1064, button, text16(u"打印当前页"), 395, 3, 40, 14},
            {1065, button, text16(u"导出"), 437, 3, 40, 14},
            {-1, line, {}, 7, 19, 464, 1},
            {-1, label, text16(u"物资"), 13, 24, 15, 8},
            {1001, edit, {}, 32, 22, 47, 12},
            {1018, button, text16(u"首页"), 96, 24, 27, 11},
            {1041, button, text16(u"上页"), 125, 24, 27, 11},
            {1040, button, text16(u"下页"), 153, 24, 27, 11},
            {1042, button, text16(u"尾页"), 182, 24, 27, 11},
            {1045, edit, {}, 210, 23, 27, 12},
            {1043, label, text16(u"/"), 239, 25, 27, 8},
            {1044, button, text16(u"定位"), 267, 24, 27, 11},
            {-1, label, text16(u"显示倍数"), 299, 25, 28, 8},
            {1000, edit, {}, 330, 23, 40, 12},
            {1019, label, {}, 16, 38, 399, 167},
        });
    return t;
}

// This is the 328 layout with 结算日 (x 315) and combo 1007 (x 339) placed before the buttons. That
// moves 统计, 批量打印, 打印当前页 and 导出 62 units right, for example 1004 from x 311 to 373, and 2 units up.
const ui::dialog_template& tongji_yuemingxizhang_form()
{
    static const ui::dialog_template t = make_template(
        356, {}, 625, 325, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"项目"), 13, 7, 15, 8},
            {1002, combo, {}, 31, 5, 48, 30, sorted_list},
            {-1, label, text16(u"记录起止"), 85, 7, 28, 8},
            {1012, picker, {}, 115, 5, 43, 12},
            {-1, label, text16(u"───"), 160, 7, 15, 8},
            {1013, picker, {}, 177, 5, 43, 12},
            {-1, label, text16(u"余额计算日期"), 222, 7, 42, 8},
            {1014, picker, {}, 266, 5, 43, 12},
            {-1, label, text16(u"结算日"), 315, 5, 22, 8},
            {1007, combo, {}, 339, 4, 32, 30, sorted_list},
            {1004, button, text16(u"统计"), 373, 1, 40, 14},
            {1005, button, text16(u"批量打印"), 416, 1, 40, 14},
            {1064, button, text16(u"打印当前页"), 457, 1, 40, 14},
            {1065, button, text16(u"导出"), 499, 1, 40, 14},
            {-1, line, {}, 7, 19, 464, 1},
            {-1, label, text16(u"物资"), 13, 24, 15, 8},
            {1001, edit, {}, 32, 22, 47, 12},
            {1018, button, text16(u"首页"), 96, 24, 27, 11},
            {1041, button, text16(u"上页"), 125, 24, 27, 11},
            {1040, button, text16(u"下页"), 153, 24, 27, 11},
            {1042, button, text16(u"尾页"), 182, 24, 27, 11},
            {1045, edit, {}, 210, 23, 27, 12},
            {1043, label, text16(u"/"), 239, 25, 27, 8},
            {1044, button, text16(u"定位"), 267, 24, 27, 11},
            {-1, label, text16(u"显示倍数"), 299, 25, 28, 8},
            {1000, edit, {}, 330, 23, 40, 12},
            {1019, label, {}, 16, 38, 399, 167},
        });
    return t;
}
