/*
 * Builds the form templates of the three movement list screens: purchases, stock-in lots and
 * stock-outs. Each holds a filter row above the result list 1003 and a row of buttons that share
 * ids across the screens: 1005 查询, 1004 add, 1063 修改 and 1006 删除. Only the stock-in and stock-out
 * screens add 1064 导出. Each template is built once, on the first call, and reused, and each is
 * given an empty title.
 */
#include "movements/movement_templates.h"

#include "platform/ui/template_helpers.h"

using namespace ui::kinds;
using ui::make_template;
using ui::text16;

namespace {
// Short names for the check-box kind and the sorted-combo style used by the rows below.
constexpr ui::control_kind check = ui::control_kind::check_box;
constexpr unsigned sorted = ui::style_sorted;
} // namespace

// The purchase screen. Its filters are name, producer, supplier combo 1019, project combo 1002,
// status combo 1008, category combo 1017, the purchase range 1012–1014 under 启用 1022, and the
// expiry bound 1013 under 1023 (保质日期<=). Only the purchase query uses the status; with nothing
// selected, the status condition stays off.
const ui::dialog_template& shipin_caigou_form()
{
    static const ui::dialog_template t = make_template(
        318, {}, 438, 279, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 11, 5, 27, 8},
            {1000, edit, {}, 39, 3, 46, 12},
            {-1, label, text16(u"生产企业"), 88, 5, 30, 8},
            {1001, edit, {}, 119, 3, 46, 12},
            {-1, label, text16(u"供货商"), 170, 5, 23, 8},
            {1019, combo, {}, 193, 3, 48, 30, sorted},
            {-1, label, text16(u"项目"), 245, 5, 18, 8},
            {1002, combo, {}, 264, 3, 46, 30, sorted},
            {-1, label, text16(u"状态"), 325, 4, 24, 8},
            {1008, combo, {}, 350, 2, 46, 30, sorted},
            {-1, group, {}, 7, 12, 188, 23},
            {-1, label, text16(u"采购日期"), 8, 21, 31, 8},
            {1012, picker, {}, 40, 19, 46, 12},
            {-1, label, text16(u"───"), 92, 22, 26, 8},
            {1014, picker, {}, 119, 19, 46, 12},
            {1022, check, text16(u"启用"), 171, 21, 20, 10},
            {-1, group, {}, 196, 13, 122, 21},
            {-1, label, text16(u"保质日期<="), 199, 20, 42, 8},
            {1013, picker, {}, 242, 18, 46, 12},
            {1023, check, text16(u"启用"), 294, 19, 20, 10},
            {-1, label, text16(u"物资类别"), 324, 21, 28, 8},
            {1017, combo, {}, 352, 19, 46, 30, sorted},
            {-1, line, {}, 7, 37, 396, 1},
            {1005, button, text16(u"查  询"), 15, 41, 35, 12},
            {1004, button, text16(u"增 加"), 51, 41, 35, 12},
            {1063, button, text16(u"修 改"), 87, 41, 35, 12},
            {1006, button, text16(u"删 除"), 123, 41, 35, 12},
            {-1, line, {}, 6, 55, 400, 1},
            {1003, list, {}, 7, 59, 417, 194},
        });
    return t;
}

// The stock-in screen adds the stock-in range 1015–1016 under 1021 and the narrow 库存<= edit 1008.
// stock_in_query applies that bound only when the edit holds text, and it compares every date as a
// whole day. The expiry picker 1013 is a single bound, not a range. Here 1008 is an edit, where
// the purchase screen has its status combo.
const ui::dialog_template& shipin_ruku_form()
{
    static const ui::dialog_template t = make_template(
        321, {}, 568, 318, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 11, 6, 28, 8},
            {1000, edit, {}, 40, 4, 55, 12},
            {-1, label, text16(u"生产企业"), 98, 6, 31, 8},
            {1001, edit, {}, 130, 4, 55, 12},
            {-1, label, text16(u"供货商"), 192, 6, 23, 8},
            {1019, combo, {}, 216, 5, 52, 30, sorted},
            {-1, label, text16(u"项目"), 291, 6, 18, 8},
            {1002, combo, {}, 310, 4, 55, 30, sorted},
            {-1, group, {}, 7, 14, 238, 19},
            {-1, label, text16(u"采购日期"), 8, 22, 31, 8},
            {1012, picker, {}, 40, 20, 55, 12},
            {-1, label, text16(u"───"), 103, 23, 26, 8},
            {1014, picker, {}, 130, 20, 51, 12},
            {1022, check, text16(u"启用采购日期"), 188, 21, 57, 10},
            {-1, group, {}, 249, 13, 155, 21},
            {-1, label, text16(u"保质日期"), 254, 22, 32, 8},
            {1013, picker, {}, 287, 21, 55, 12},
            {1023, check, text16(u"启用保质日期"), 346, 22, 57, 10},
            {-1, group, {}, 7, 31, 239, 21},
            {-1, label, text16(u"入库日期"), 8, 40, 31, 8},
            {1015, picker, {}, 40, 38, 55, 12},
            {-1, label, text16(u"───"), 103, 41, 26, 8},
            {1016, picker, {}, 130, 38, 51, 12},
            {1021, check, text16(u"启用入库日期"), 187, 37, 56, 13},
            {-1, label, text16(u"物资类别"), 255, 39, 32, 8},
            {1017, combo, {}, 288, 36, 55, 30, sorted},
            {-1, label, text16(u"库存<="), 349, 38, 23, 8},
            {1008, edit, {}, 373, 37, 24, 12},
            {-1, line, {}, 7, 54, 428, 1},
            {1005, button, text16(u"查询"), 7, 56, 34, 13},
            {1004, button, text16(u"新增入库"), 42, 56, 34, 13},
            {1063, button, text16(u"修改"), 77, 56, 34, 13},
            {1006, button, text16(u"删除"), 112, 56, 34, 13},
            {1064, button, text16(u"导出"), 147, 56, 34, 13},
            {-1, line, {}, 7, 70, 427, 1},
            {1003, list, {}, 7, 74, 428, 195},
        });
    return t;
}

// The stock-out screen has four date filters: purchase 1012–1014 under 1023, stock-in 1015–1016
// under 1022, stock-out 1018–1019 under 1021, and the expiry bound 1013 under 1024. It also has
// the 出库原因 combo 1020, which feeds stock_out_query's reason condition. Its check-box ids pair with
// the ranges differently than on the other screens, and its supplier combo is 1025 rather than
// 1019, so code that reads this filter row must follow this template's ids.
const ui::dialog_template& shipin_chuku_form()
{
    static const ui::dialog_template t = make_template(
        324, {}, 605, 317, text16(u"Microsoft Sans Serif"), 14,
        {
            {-1, label, text16(u"名称"), 11, 6, 28, 8},
            {1000, edit, {}, 40, 4, 55, 12},
            {-1, label, text16(u"生产企业"), 98, 6, 31, 8},
            {1001, edit, {}, 130, 4, 55, 12},
            {-1, label, text16(u"供货商"), 192, 6, 21, 8},
            {1025, combo, {}, 214, 4, 52, 30, sorted},
            {-1, label, text16(u"项目"), 267, 6, 24, 8},
            {1002, combo, {}, 292, 4, 55, 30, sorted},
            {-1, group, {}, 7, 13, 214, 19},
            {-1, label, text16(u"采购日期"), 11, 21, 29, 8},
            {1012, picker, {}, 41, 19, 55, 12},
            {-1, label, text16(u"───"), 106, 21, 25, 8},
            {1014, picker, {}, 132, 19, 51, 12},
            {1023, check, text16(u"启用"), 189, 19, 30, 10},
            {-1, label, text16(u"物资类别"), 224, 20, 31, 8},
            {1017, combo, {}, 256, 17, 55, 30, sorted},
            {-1, label, text16(u"出库原因"), 316, 19, 32, 8},
            {1020, combo, {}, 349, 17, 55, 30, sorted},
            {-1, group, {}, 7, 29, 214, 20},
            {-1, label, text16(u"入库日期"), 11, 37, 29, 8},
            {1015, picker, {}, 41, 35, 55, 12},
            {-1, label, text16(u"───"), 104, 38, 28, 8},
            {1016, picker, {}, 133, 35, 51, 12},
            {1022, check, text16(u"启用"), 189, 37, 30, 10},
            {-1, group, {}, 226, 28, 214, 20},
            {-1, label, text16(u"出库日期"), 229, 36, 31, 8},
            {1018, picker, {}, 261, 34, 55, 12},
            {-1, label, text16(u"───"), 324, 37, 28, 8},
            {1019, picker, {}, 353, 34, 51, 12},
            {1021, check, text16(u"启用"), 407, 36, 30, 9},
            {-1, group, {}, 8, 47, 127, 21},
            {-1, label, text16(u"保质日期"), 11, 55, 29, 8},
            {1013, picker, {}, 41, 54, 55, 12},
            {1024, check, text16(u"启用"), 105, 56, 24, 10},
            {-1, line, {}, 143, 50, 428, 1},
            {1005, button, text16(u"查询"), 146, 52, 34, 14},
            {1004, button, text16(u"新加出库"), 181, 52, 34, 14},
            {1063, button, text16(u"修改"), 216, 52, 34, 14},
            {1006, button, text16(u"删除"), 251, 52, 34, 14},
            {1064, button, text16(u"导  出"), 286, 52, 34, 14},
            {-1, line, {}, 143, 69, 428, 1},
            {1003, list, {}, 7, 72, 428, 195},
        });
    return t;
}
