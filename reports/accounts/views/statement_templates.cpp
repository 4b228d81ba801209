/*
 * Builds the single layout shared by the material statement and monthly consumption forms. Each
 * public function builds it once, into a function-local static that carries its own id, and
 * returns a reference to that static for later calls.
 */
#include "reports/accounts/views/statement_templates.h"

namespace {

using ui::control_kind;

// Each control entry gives, in order, its id, kind, text, x, y, width, height and optional style
// bits; -1 is the id of controls not looked up.
ui::dialog_template statement_form(int id)
{
    const auto label = control_kind::static_text;
    const auto button = control_kind::push_button;
    const auto edit = control_kind::edit;
    const auto combo = control_kind::combo_box;
    const auto date = control_kind::date_time_picker;
    ui::dialog_template t;
    t.id = id;
    t.cx = 594;
    t.cy = 302;
    t.font_face = QStringLiteral("Microsoft Sans Serif");
    t.font_points = 12;
    // The first row holds the project combo, the period pickers 1012 and 1013 read by
    // project_report_view, picker 1014 and the four action buttons. The second row holds category,
    // material, the paging buttons and the zoom edit 1000. Label 1019 fills the area below.
    t.controls = {
        {-1, label, QStringLiteral("项目"), 16, 8, 18, 10},
        {1002, combo, {}, 38, 6, 59, 30, ui::style_drop_list | ui::style_sorted},
        {-1, label, QStringLiteral("记录起止"), 104, 8, 34, 10},
        {1012, date, {}, 140, 6, 52, 14},
        {-1, label, QStringLiteral("───"), 196, 8, 18, 10},
        {1013, date, {}, 216, 6, 52, 14},
        {-1, label, QStringLiteral("余额计算日期"), 272, 8, 52, 10},
        {1014, date, {}, 325, 6, 52, 14},
        {1004, button, QStringLiteral("统计"), 380, 4, 49, 17},
        {1005, button, QStringLiteral("批量打印"), 433, 4, 49, 17},
        {1064, button, QStringLiteral("打印当前页"), 483, 4, 49, 17},
        {1065, button, QStringLiteral("导出"), 535, 4, 49, 17},
        {-1, control_kind::etched_line, {}, 8, 23, 567, 1},
        {-1, label, QStringLiteral("物资类别"), 7, 29, 35, 10},
        {1006, combo, {}, 45, 27, 52, 30, ui::style_sorted},
        {-1, label, QStringLiteral("物资"), 98, 29, 18, 10},
        {1001, edit, {}, 121, 26, 57, 14},
        {1018, button, QStringLiteral("首页"), 185, 27, 33, 13},
        {1041, button, QStringLiteral("上页"), 221, 27, 33, 13},
        {1040, button, QStringLiteral("下页"), 255, 27, 33, 13},
        {1042, button, QStringLiteral("尾页"), 291, 27, 33, 13},
        {1045, edit, {}, 325, 26, 33, 14},
        {1043, label, QStringLiteral("/"), 360, 28, 33, 10},
        {1044, button, QStringLiteral("定位"), 394, 27, 33, 13},
        {-1, label, QStringLiteral("显示倍数"), 433, 28, 34, 10},
        {1000, edit, {}, 471, 26, 49, 14},
        {1019, label, {}, 20, 46, 488, 200},
    };
    return t;
}

} // namespace

const ui::dialog_template& wuzi_mingxizhang_form()
{
    // Built on the first call only, since function-local statics are initialised once, and then
    // shared by every screen of this form.
    static const ui::dialog_template t = statement_form(352);
    return t;
}

const ui::dialog_template& wuzi_yuemingxizhang_form()
{
    static const ui::dialog_template t = statement_form(357);
    return t;
}
