/*
 * Tests how dialog templates, measured in dialog units of a named font, become Qt dialogs. The
 * tests cover unit conversion, mapping template faces to installed ones, where each control kind
 * is placed, lookup by id and widget type, radio grouping, combo sorting, and captions that shrink
 * or grow until they fit. sample_template supplies controls of many kinds with style flags. The
 * tests build it with build_dialog and find widgets again by their numeric id, which also becomes
 * the object name. Expected pixel rectangles come from template_base_units of the template's own
 * font.
 */
#include "platform/ui/caption_fit.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/original_face_metrics.h"
#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/sorted_combo_box.h"
#include "platform/fonts/face_map.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using ui::control_kind;

TEST(DialogUnits, ConvertWithTheBaseUnitsRoundingToNearest)
{
    // Horizontal units are a quarter of units.x and vertical ones an eighth of units.y, rounded to
    // nearest. For example, 46 * 6 / 4 = 69, 4 * 13 / 8 = 6.5 -> 7, and 12 * 13 / 8 = 19.5 -> 20.
    const ui::dialog_base_units units{6, 13};
    const struct {
        int x, y, cx, cy;
        QRect expected;
    } cases[] = {
        {0, 0, 4, 8, QRect(0, 0, 6, 13)},
        {46, 4, 70, 12, QRect(69, 7, 105, 20)},   // 6.5 rounds up to 7, 19.5 to 20
        {151, 48, 50, 14, QRect(227, 78, 75, 23)}, // 226.5 -> 227, 22.75 -> 23
        {4, 46, 384, 1, QRect(6, 75, 576, 2)},     // 74.75 -> 75, 1.625 -> 2
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::dialog_rect_to_pixels(c.x, c.y, c.cx, c.cy, units), c.expected)
            << c.x << "," << c.y;
}

TEST(TemplateFont, DialogFacesMapToInstalledFaces)
{
    // The same faces under every locale (the tests run under C): song faces serif, kai faces
    // brush, everything else the sans face.
    const QStringList installed = QFontDatabase::families();
    const struct {
        const char* face;
        const char* installed;
    } cases[] = {
        {"宋体", "Noto Serif CJK SC"},        {"新宋体", "Noto Serif CJK SC"},
        {"黑体", "Noto Sans CJK SC"},         {"微软雅黑", "Noto Sans CJK SC"},
        {"MS Shell Dlg", "Noto Sans CJK SC"}, {"Microsoft Sans Serif", "Noto Sans CJK SC"},
        {"楷体_GB2312", "AR PL UKai CN"},     {"NoSuchFace", "Noto Sans CJK SC"},
    };
    for (const auto& c : cases) {
        // A face the map does not know, such as NoSuchFace, gets the same result as the general
        // sans faces. Each result must also be in the installed list, so no mapping may name a
        // face the test machine lacks.
        const QString face = fonts::installed_face_for(QString::fromUtf8(c.face));
        EXPECT_EQ(face, QString::fromUtf8(c.installed)) << c.face;
        EXPECT_TRUE(installed.contains(face)) << c.face;
    }
    // The screen font is expected to be the same sans face that unknown faces map to.
    EXPECT_EQ(fonts::screen_font().family(), QStringLiteral("Noto Sans CJK SC"));
}

// Ids of -1 mark controls that are never looked up. The style flags cover password echo, a sorted
// drop list beside an editable combo, a default button, and radio groups broken by a check box's
// group mark.
ui::dialog_template sample_template()
{
    ui::dialog_template t;
    t.caption = QStringLiteral("样例");
    t.cx = 300;
    t.cy = 120;
    t.font_face = QStringLiteral("Microsoft Sans Serif");
    t.font_points = 9;
    t.controls = {
        {-1, control_kind::static_text, QStringLiteral("名称(&N)"), 6, 7, 30, 8},
        {1000, control_kind::edit, {}, 46, 4, 70, 12},
        {1001, control_kind::edit, {}, 46, 18, 70, 12, ui::style_password},
        {1017, control_kind::combo_box, {}, 126, 4, 70, 30, ui::style_drop_list | ui::style_sorted},
        {1018, control_kind::combo_box, {}, 126, 18, 70, 30},
        {1020, control_kind::date_time_picker, {}, 200, 4, 60, 12},
        {1100, control_kind::radio_button, QStringLiteral("甲"), 6, 40, 30, 10, ui::style_group},
        {1101, control_kind::radio_button, QStringLiteral("乙"), 40, 40, 30, 10},
        {1102, control_kind::check_box, QStringLiteral("启用"), 80, 40, 30, 10, ui::style_group},
        {1103, control_kind::radio_button, QStringLiteral("丙"), 120, 40, 30, 10, ui::style_group},
        {1003, control_kind::list_control, {}, 6, 55, 288, 40},
        {-1, control_kind::etched_line, {}, 4, 98, 292, 1},
        {1005, control_kind::push_button, QStringLiteral("确   定"), 125, 102, 50, 14,
         ui::style_default_button},
    };
    return t;
}

TEST(DialogBuilder, PlacesControlsInDialogUnitsOfTheTemplateFont)
{
    const ui::dialog_template t = sample_template();
    const auto dialog = ui::build_dialog(t);
    // Every expected rectangle is derived from these units, so zero units would make the rest
    // meaningless; ASSERT stops the test there.
    const ui::dialog_base_units units = ui::template_base_units(t.font_face, t.font_points);
    ASSERT_GT(units.x, 0);
    ASSERT_GT(units.y, 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("样例"));
    EXPECT_EQ(dialog->size(), QSize(ui::dialog_x_to_pixels(300, units), ui::dialog_y_to_pixels(120, units)));

    for (const auto& c : t.controls) {
        // Unnamed controls cannot be found by id. Combo boxes keep only their place and width,
        // which is checked after the loop.
        if (c.id == -1 || c.kind == control_kind::combo_box)
            continue;
        const QWidget* w = ui::find_control<QWidget>(dialog.get(), c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->objectName(), QString::number(c.id));
        const QRect placed = ui::dialog_rect_to_pixels(c.x, c.y, c.cx, c.cy, units);
        // Radio buttons and check boxes keep their left edge but may grow past their template
        // rectangle, with a height of exactly one line of their font.
        if (c.kind == control_kind::radio_button || c.kind == control_kind::check_box) {
            // Lower than the face's line box (and narrower than 启用 needs): grown into the free
            // room below, above and to the right.
            EXPECT_EQ(w->x(), placed.x()) << c.id;
            EXPECT_TRUE(w->geometry().contains(placed)) << c.id;
            EXPECT_EQ(w->height(), QFontMetrics(w->font()).height()) << c.id;
            continue;
        }
        // Every other control sits exactly on its converted template rectangle.
        EXPECT_EQ(w->geometry(), placed) << c.id;
    }
    // A combo box keeps the template's place and width; its closed height is one line.
    const auto* combo = ui::find_control<QWidget>(dialog.get(), 1017);
    const QRect r = ui::dialog_rect_to_pixels(126, 4, 70, 30, units);
    EXPECT_EQ(combo->pos(), r.topLeft());
    EXPECT_EQ(combo->width(), r.width());
    // The template's 30 units of height include the dropped list, so the closed box must be lower
    // than that.
    EXPECT_LT(combo->height(), r.height());
}

TEST(DialogBuilder, FindsControlsByIdAndKind)
{
    const auto dialog = ui::build_dialog(sample_template());
    QDialog* d = dialog.get();
    EXPECT_NE(ui::find_control<QLineEdit>(d, 1000), nullptr);
    // find_control matches both id and widget type, so a line edit asked for as a push button
    // gives null.
    EXPECT_EQ(ui::find_control<QPushButton>(d, 1000), nullptr) << "wrong kind";
    EXPECT_EQ(ui::find_control<QWidget>(d, 4242), nullptr) << "no such id";
    EXPECT_EQ(ui::find_control<QLineEdit>(d, 1001)->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(ui::find_control<ui::sorted_combo_box>(d, 1017)->isEditable());
    EXPECT_TRUE(ui::find_control<ui::sorted_combo_box>(d, 1017)->sorted());
    EXPECT_TRUE(ui::find_control<ui::sorted_combo_box>(d, 1018)->isEditable());
    EXPECT_NE(ui::find_control<QDateEdit>(d, 1020), nullptr);
    EXPECT_NE(ui::find_control<ui::CQzvListCtrl>(d, 1003), nullptr);
    EXPECT_TRUE(ui::find_control<QPushButton>(d, 1005)->isDefault());
    // The caption's & mark does not show in the label's text.
    EXPECT_EQ(d->findChild<QLabel*>()->text(), QStringLiteral("名称(N)"));
    int lines = 0;
    // Only frames drawn as horizontal lines are counted, and the single etched line is expected to
    // give exactly one.
    for (const QFrame* f : d->findChildren<QFrame*>())
        lines += f->frameShape() == QFrame::HLine;
    EXPECT_EQ(lines, 1);
}

TEST(DialogBuilder, DatePickersShowTheirWholeDateAtTheTemplatesWidths)
{
    // The report forms' pickers: 43 and 52 units wide in a 12-point face, and a wide one; and in
    // the 9 points they are laid out in on a small screen, where only a narrower drop-down button
    // leaves the date room to stay readable.
    const struct {
        // own_button tells whether the picker keeps the application's style; the 9-point rows
        // expect a style of its own with the narrower drop-down button.
        int points, width;
        bool own_button;
    } rows[] = {{12, 43, true}, {12, 52, true}, {12, 90, true}, {9, 52, false}, {9, 50, false}};
    for (const auto& r : rows) {
        ui::dialog_template t;
        t.cx = 200;
        t.cy = 40;
        t.font_face = QStringLiteral("Microsoft Sans Serif");
        t.font_points = r.points;
        t.controls = {{1012, control_kind::date_time_picker, {}, 5, 5, r.width, 12}};
        const auto dialog = ui::build_dialog(t);
        // Before show() the picker's inner line edit has no laid-out width or text, so the width
        // checks below need it.
        dialog->show(); // lays the picker's field out
        const auto* picker = ui::find_control<QDateEdit>(dialog.get(), 1012);
        ASSERT_NE(picker, nullptr);
        const auto* field = picker->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        const std::string row = std::to_string(r.points) + " pt, " + std::to_string(r.width);
        EXPECT_LE(picker->sizeHint().width(), picker->width()) << row;
        // Whole beside the edit's 2-pixel margins, and readable.
        EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(field->text()) + 4, field->width()) << row;
        // However tight the width, the picker's font must stay at 11 pixels or more.
        EXPECT_GE(QFontInfo(picker->font()).pixelSize(), 11) << row;
        EXPECT_EQ(picker->style() == QApplication::style(), r.own_button) << row;
        // Only the widest picker must keep the dialog font; narrower ones may draw theirs smaller.
        if (r.width == 90) {
            EXPECT_EQ(picker->font(), dialog->font()) << "a picker that fits keeps its font";
        }
    }
}

TEST(DialogBuilder, StaticTextsWrapOnlyWhenGivenRoomForSeveralLines)
{
    ui::dialog_template t;
    t.cx = 200;
    t.cy = 60;
    t.font_face = QStringLiteral("Microsoft Sans Serif");
    t.font_points = 12;
    const QString text = QStringLiteral("↑请先选择某个项目和选择某个日期，然后设置好下方的数据，点击统计按钮完成统计。");
    // The same long text gets 20 units of height, room for more than one line at 12 points, and 10
    // units, one line, so only the first label wraps.
    t.controls = {{1, control_kind::static_text, text, 8, 4, 190, 20},
                  {2, control_kind::static_text, text, 8, 30, 190, 10}};
    const auto dialog = ui::build_dialog(t);
    EXPECT_TRUE(ui::find_control<QLabel>(dialog.get(), 1)->wordWrap());
    EXPECT_FALSE(ui::find_control<QLabel>(dialog.get(), 2)->wordWrap());
}

TEST(DialogBuilder, RadioButtonsGroupFromEachGroupMark)
{
    const auto dialog = ui::build_dialog(sample_template());
    auto* a = ui::find_control<QRadioButton>(dialog.get(), 1100);
    auto* b = ui::find_control<QRadioButton>(dialog.get(), 1101);
    auto* c = ui::find_control<QRadioButton>(dialog.get(), 1103);
    // 1100 and 1101 share the group begun by 1100's mark. The check box's mark closes that group,
    // and 1103 starts its own. So checking 1103 leaves 1100 checked, while checking 1101 unchecks
    // 1100.
    a->setChecked(true);
    c->setChecked(true);
    EXPECT_TRUE(a->isChecked()) << "a separate group";
    b->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(c->isChecked());
}

TEST(SortedComboBox, OrdersBySortKeyAndKeepsEqualKeysInOrder)
{
    // A stand-in for the pinyin key.
    const std::map<QString, QString> pinyin{{QStringLiteral("土豆"), QStringLiteral("tudou")},
                                            {QStringLiteral("白菜"), QStringLiteral("baicai")},
                                            {QStringLiteral("鸡蛋"), QStringLiteral("jidan")},
                                            {QStringLiteral("鸡旦"), QStringLiteral("jidan")}};
    ui::sorted_combo_box box;
    box.set_sorted(true);
    // Items sort by their key: 鸡蛋 and 鸡旦 share jidan and stay in the order they were added, after
    // baicai and before tudou.
    box.set_sort_key([&](const QString& s) { return pinyin.at(s); });
    box.setEditable(true);
    for (const char* s : {"土豆", "鸡蛋", "白菜", "鸡旦"})
        box.add_string(QString::fromUtf8(s));
    QStringList order;
    for (int i = 0; i < box.count(); ++i)
        order << box.itemText(i);
    EXPECT_EQ(order, (QStringList{QStringLiteral("白菜"), QStringLiteral("鸡蛋"),
                                  QStringLiteral("鸡旦"), QStringLiteral("土豆")}));
    EXPECT_EQ(box.currentIndex(), -1) << "adding entries selects none";

    ui::sorted_combo_box plain;
    plain.set_sorted(true);
    // With no key set, the comparison ignores case, so C sorts after b rather than before a.
    for (const char* s : {"b", "C", "a"})
        plain.add_string(QString::fromUtf8(s));
    EXPECT_EQ(plain.itemText(0), QStringLiteral("a"));
    EXPECT_EQ(plain.itemText(2), QStringLiteral("C")) << "without a key, case is ignored";
}

} // namespace

// An x base unit of 8 makes a unit 2 pixels wide. The 40-unit button then has 80 pixels, exactly
// five ideographs with nothing left for margins, so its font shrinks; the 60-unit one has 120
// pixels and keeps the font. The 20-unit check box has 40 pixels and fields on both sides, so it
// shrinks too. The 40-unit label has 80 of the 96 pixels it needs, with free room to its right.
TEST(DialogBuilder, ACaptionTooWideForItsControlIsDrawnSmallerUntilItFits)
{
    // 宋体 12 gives 8-pixel units across: 打印当前页 (five 16-pixel ideographs and a button's
    // margins) needs more than 40 units and less than 60; the check box's 启用 needs its box too.
    ui::dialog_template t;
    t.cx = 300;
    t.cy = 60;
    t.font_face = QStringLiteral("宋体");
    t.font_points = 12;
    // The check box has a field right beside it either side; the static text has free room to
    // its right.
    t.controls = {{1, control_kind::push_button, QStringLiteral("打印当前页"), 4, 4, 40, 14},
                  {2, control_kind::push_button, QStringLiteral("打印当前页"), 4, 20, 60, 14},
                  {3, control_kind::check_box, QStringLiteral("启用"), 70, 4, 20, 10},
                  {5, control_kind::edit, {}, 90, 4, 40, 12},
                  {6, control_kind::edit, {}, 48, 4, 22, 12},
                  {4, control_kind::static_text, QStringLiteral("余额计算日期"), 70, 20, 40, 10}};
    const auto dialog = ui::build_dialog(t);
    // caption_fits and caption_width_needed are checked on the final widget, whichever way it was
    // made to fit.
    for (const int id : {1, 2, 3, 4}) {
        const QWidget* w = ui::find_control<QWidget>(dialog.get(), id);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(ui::caption_fits(*w)) << id;
        EXPECT_LE(ui::caption_width_needed(*w), w->width()) << id;
    }
    const int full = QFontInfo(dialog->font()).pixelSize();
    EXPECT_LT(QFontInfo(ui::find_control<QWidget>(dialog.get(), 1)->font()).pixelSize(), full);
    EXPECT_EQ(QFontInfo(ui::find_control<QWidget>(dialog.get(), 2)->font()).pixelSize(), full)
        << "a caption that fits keeps the template's font";
    EXPECT_LT(QFontInfo(ui::find_control<QWidget>(dialog.get(), 3)->font()).pixelSize(), full);
    const QWidget* label = ui::find_control<QWidget>(dialog.get(), 4);
    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), full) << "a static text takes the free room beside it";
    // The label widened only to the right: its left edge stays at 70 units, 140 pixels.
    EXPECT_EQ(label->x(), ui::dialog_x_to_pixels(70, ui::template_base_units(t.font_face, t.font_points)));
}

TEST(DialogBuilder, ACaptionGrowsNoFurtherThanTheDialogsEdge)
{
    // 宋体 12: 8-pixel units across. 余额计算日期 (six 16-pixel ideographs) needs 96 pixels; its
    // static text is 76 wide and ends 4 pixels short of the dialog's right edge.
    ui::dialog_template t;
    // 100 units are 200 pixels across. The label spans 120 to 196 pixels and needs 96, so it lacks
    // 20, of which only 4 lie to its right.
    t.cx = 100;
    t.cy = 40;
    t.font_face = QStringLiteral("宋体");
    t.font_points = 12;
    const ui::control_template label{1, control_kind::static_text, QStringLiteral("余额计算日期"),
                                     60, 10, 38, 10};
    const ui::control_template field{2, control_kind::edit, {}, 20, 8, 38, 12};
    const struct {
        const char* what;
        std::vector<ui::control_template> controls;
        bool whole_size;
    } rows[] = {
        {"free room to its left", {label}, true},
        {"a field right beside it", {field, label}, false},
    };
    for (const auto& r : rows) {
        // With nothing to its left, the label can take room on that side and keep the full size.
        // The field spans 40 to 116 pixels, leaving just 4 pixels free, so there the label's font
        // must shrink instead.
        t.controls = r.controls;
        const auto dialog = ui::build_dialog(t);
        const QWidget* w = ui::find_control<QWidget>(dialog.get(), 1);
        ASSERT_NE(w, nullptr) << r.what;
        EXPECT_TRUE(ui::caption_fits(*w)) << r.what;
        // In either case the label must end up wholly inside the dialog.
        EXPECT_TRUE(dialog->rect().contains(w->geometry())) << r.what;
        const bool whole = QFontInfo(w->font()).pixelSize() == QFontInfo(dialog->font()).pixelSize();
        EXPECT_EQ(whole, r.whole_size) << r.what;
    }
    // A form scrolls: its static text grows to the right as far as its caption needs.
    t.controls = {label};
    QWidget form;
    // build_controls fills a plain widget that has no right edge to stop at.
    ui::build_controls(form, t);
    const QWidget* w = ui::find_control<QWidget>(&form, 1);
    const ui::dialog_base_units units = ui::template_base_units(t.font_face, t.font_points);
    // The label keeps its left edge and full font, so it can only have widened to the right.
    EXPECT_EQ(w->x(), ui::dialog_x_to_pixels(60, units));
    EXPECT_EQ(QFontInfo(w->font()).pixelSize(), QFontInfo(form.font()).pixelSize());
    EXPECT_TRUE(ui::caption_fits(*w));
}
