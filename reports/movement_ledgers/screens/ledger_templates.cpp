#include "reports/movement_ledgers/screens/ledger_templates.h"

#include "platform/ui/template_helpers.h"

#include <QPoint>

using namespace ui::kinds;
using ui::control_template;
using ui::make_template;
using ui::text16;

namespace {

constexpr unsigned drop_list = ui::style_drop_list | ui::style_sorted;
constexpr unsigned drop_edit = ui::style_sorted;

// The place of the preview.
control_template preview(int x, int y, int cx, int cy)
{
    return {1019, label, text16(u"Custom1"), x, y, cx, cy};
}

// Where the filter controls of a screen stand; each pair is a control's x, y (its label
// stands to its left).
struct filter_places {
    QPoint xiangmu, type, date_from, date_to, supplier, producer, name;
    QPoint ck_xiangmu; // (0, 0): the screen has no stock-out project
};

void add_filters(std::vector<control_template>& c, const filter_places& p, int width = 58,
                 int height = 14)
{
    auto labelled = [&](const char16_t* caption, int label_width, QPoint at, control_template ctl) {
        c.push_back(
            {-1, label, text16(caption), at.x() - label_width - 3, at.y() + 3, label_width, 10});
        ctl.x = at.x();
        ctl.y = at.y();
        c.push_back(ctl);
    };
    labelled(u"项目", 21, p.xiangmu, {1002, combo, {}, 0, 0, width, 80, drop_list});
    labelled(u"物资类别", 36, p.type, {1006, combo, {}, 0, 0, width, 80, drop_edit});
    labelled(u"日期", 21, p.date_from, {1012, picker, {}, 0, 0, width, height});
    labelled(u"────", 30, p.date_to, {1013, picker, {}, 0, 0, width, height});
    labelled(u"供货商", 27, p.supplier, {1020, combo, {}, 0, 0, width, 80, drop_edit});
    labelled(u"生产企业", 36, p.producer, {1001, edit, {}, 0, 0, width, height});
    labelled(u"名称", 21, p.name, {1003, edit, {}, 0, 0, width, height});
    if (!p.ck_xiangmu.isNull())
        labelled(u"出库项目", 36, p.ck_xiangmu, {1007, combo, {}, 0, 0, width, 80, drop_list});
}

// The page buttons, from 首页 at x, y with the given offsets of each control from it; the
// buttons are w x h dialog units.
void add_pages(std::vector<control_template>& c, int x, int y, std::initializer_list<int> xs,
               int w = 30, int h = 14)
{
    const int* at = xs.begin();
    c.push_back({1018, button, text16(u"首页"), x + at[0], y, w, h});
    c.push_back({1041, button, text16(u"上页"), x + at[1], y, w, h});
    c.push_back({1040, button, text16(u"下页"), x + at[2], y, w, h});
    c.push_back({1042, button, text16(u"尾页"), x + at[3], y, w, h});
    c.push_back({1045, edit, {}, x + at[4], y, w * 31 / 40, h});
    c.push_back({1043, label, text16(u"/"), x + at[5], y + 3, w * 24 / 40, 10});
    c.push_back({1044, button, text16(u"定位"), x + at[6], y, w, h});
}

void add_buttons(std::vector<control_template>& c, int y, int width,
                 std::initializer_list<std::pair<int, const char16_t*>> buttons, int x, int step,
                 int height = 16)
{
    for (const auto& [id, caption] : buttons) {
        c.push_back({id, button, text16(caption), x, y, width, height});
        x += step;
    }
}

} // namespace

const report_form& caigou_dan_form()
{
    static const report_form f = [] {
        std::vector<control_template> c;
        // Rows 12 units apart and the right column's labels at 74: the fields are a little
        // narrower and lower than elsewhere.
        add_filters(c, {{33, 7}, {113, 7}, {33, 19}, {113, 19}, {34, 32}, {113, 32}, {33, 45}, {}},
                    40, 12);
        c.push_back({-1, line, {}, 0, 64, 160, 1});
        add_buttons(c, 68, 38,
                    {{1005, u"统计"}, {1004, u"批量打印"}, {1064, u"打印当前页"}, {1063, u"导出"}},
                    0, 40);
        add_pages(c, 200, 7, {0, 31, 63, 97, 131, 157, 176});
        c.push_back(preview(158, 21, 284, 168));
        return make_template(331, {}, 556, 335, text16(u"Microsoft Sans Serif"), 14, c);
    }();
    return f;
}

namespace {

report_form ledger_form(int id, int cx, int cy, bool stock_out, int button_y, int line_y)
{
    std::vector<control_template> c;
    add_filters(c, {{36, 7},
                    {146, 7},
                    {36, 25},
                    {146, 25},
                    {35, stock_out ? 48 : 47},
                    {146, 45},
                    {36, 64},
                    stock_out ? QPoint(145, 66) : QPoint()});
    c.push_back({-1, line, {}, 9, line_y, 202, 1});
    add_buttons(c, button_y, 36,
                {{1005, u"统 计"},
                 {1004, u"批量打印"},
                 {1064, u"打印当前"},
                 {1026, u"导出数据"},
                 {1027, u"导出报表"}},
                7, stock_out ? 40 : 39);
    add_pages(c, 266, 7, {0, 42, 86, 133, 180, 216, 242}, 40, 18);
    c.push_back(preview(208, 28, 391, 252));
    return make_template(id, {}, cx, cy, text16(u"宋体"), 12, c);
}

report_form sanlian_form(int id, int cx, int cy, bool stock_out)
{
    std::vector<control_template> c;
    // The right-hand column ends before the preview, a few units left of it.
    if (stock_out)
        add_filters(
            c, {{32, 6}, {130, 6}, {32, 20}, {130, 20}, {31, 38}, {130, 36}, {32, 51}, {130, 52}},
            52);
    else
        add_filters(c,
                    {{38, 12}, {136, 12}, {38, 26}, {136, 26}, {38, 42}, {136, 42}, {38, 57}, {}},
                    52);
    const int y = stock_out ? 79 : 85;
    c.push_back({-1, line, {}, stock_out ? 8 : 14, y - 5, 180, 1});
    add_buttons(c, y, 42,
                {{1005, u"统计"}, {1004, u"批量打印"}, {1064, u"打印当前页"}, {1063, u"导出"}},
                stock_out ? 6 : 7, stock_out ? 45 : 46);
    add_pages(c, stock_out ? 236 : 242, stock_out ? 6 : 12, {0, 38, 77, 119, 160, 192, 216});
    c.push_back(preview(stock_out ? 185 : 191, stock_out ? 22 : 28, 348, 202));
    return make_template(id, {}, cx, cy, text16(u"Microsoft Sans Serif"), 12, c);
}

report_form monthly_form(int id, int cx, bool stock_out)
{
    const int d = stock_out ? 7 : 0;
    std::vector<control_template> c;
    add_filters(c, {{36, 7 + d},
                    {146, 7 + d},
                    {36, 25 + d},
                    {146, 25 + d},
                    {37, stock_out ? 52 : 47},
                    {146, 45 + d},
                    {36, 64 + d},
                    stock_out ? QPoint(145, 75) : QPoint()});
    c.push_back({-1, line, {}, 9, 93 + d, stock_out ? 197 : 202, 1});
    add_buttons(c, 99 + d, 51, {{1005, u"统计"}, {1004, u"批量打印"}, {1064, u"打印当前页"}}, 18,
                55, 21);
    add_pages(c, 266, 7 + d, {0, 42, 86, 133, 180, 216, 242}, 40, 18);
    c.push_back(preview(208, 28 + d, 391, 252));
    return make_template(id, {}, cx, 318, text16(u"宋体"), 12, c);
}

} // namespace

const report_form& caigou_taizhang_form()
{
    static const report_form f = ledger_form(353, 646, 323, false, 92, 86);
    return f;
}

const report_form& ruku_taizhang_form()
{
    static const report_form f = [] {
        report_form r = ledger_form(345, 646, 323, false, 92, 86);
        // Here 导出报表 is 1065 and 导出数据 1063.
        for (control_template& c : r.controls) {
            if (c.id == 1027)
                c.id = 1065;
            else if (c.id == 1026)
                c.id = 1063;
        }
        return r;
    }();
    return f;
}

const report_form& chuku_taizhang_form()
{
    static const report_form f = ledger_form(346, 689, 349, true, 100, 93);
    return f;
}

const report_form& caigou_sanlian_dan_form()
{
    static const report_form f = sanlian_form(349, 734, 316, false);
    return f;
}

const report_form& ruku_sanlian_dan_form()
{
    static const report_form f = sanlian_form(347, 734, 316, false);
    return f;
}

const report_form& chuku_sanlian_dan_form()
{
    static const report_form f = sanlian_form(348, 760, 359, true);
    return f;
}

const report_form& yue_ruku_dan_form()
{
    static const report_form f = monthly_form(343, 665, false);
    return f;
}

const report_form& yue_chuku_dan_form()
{
    static const report_form f = monthly_form(344, 611, true);
    return f;
}

const report_form& meiri_taizhang_form()
{
    static const report_form f = [] {
        std::vector<control_template> c = {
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
            {1007, edit, text16(u"管理人员"), 50, 200, 40, 14,
             ui::style_hidden | ui::style_read_only},
            {1008, edit, text16(u"出货人员"), 92, 200, 40, 14,
             ui::style_hidden | ui::style_read_only},
            {1006, button, text16(u"存入数据库"), 134, 200, 40, 14, ui::style_hidden},
            {1066, button, text16(u"导出数据"), 176, 200, 40, 14, ui::style_hidden},
            {-1, line, {}, 8, 204, 194, 1},
            {1005, button, text16(u"统  计"), 8, 210, 45, 16},
            {1063, button, text16(u"批量打印"), 57, 210, 45, 16},
            {1064, button, text16(u"打印当前"), 106, 210, 45, 16},
            {1065, button, text16(u"导出报表"), 155, 210, 45, 16},
        };
        add_pages(c, 266, 7, {0, 42, 86, 133, 180, 216, 242}, 40, 18);
        c.push_back(preview(208, 28, 391, 252));
        return make_template(327, {}, 646, 323, text16(u"宋体"), 12, c);
    }();
    return f;
}
