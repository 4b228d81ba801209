// Every template laid out as the screens lay it out: captions fit their controls, no control
// lies over another, every dialog fits a 1024 x 768 screen, and every screen shows all its
// controls in the real main frame at 1280 x 800 and at 1024 x 768, also when the window is
// smaller than its screen; pictures of each screen and dialog at both sizes go to the build tree.
#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "shell/chinese_interface.h"
#include "shell/main_frame.h"
#include "shell/module_table.h"
#include "shell/workspace_area.h"

#include "movements/movement_templates.h"
#include "platform/ui/caption_fit.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/form_view.h"
#include "platform/ui/group_frame.h"
#include "platform/fonts/face_map.h"
#include "platform/ui/original_face_metrics.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/template_dialog.h"
#include "platform/ui/template_fit.h"
#include "reports/accounts/detail_ledgers/views/ledger_templates.h"
#include "reports/accounts/views/account_templates.h"
#include "reports/engine/views/piliang_dayin_dlg.h"
#include "reports/movement_ledgers/screens/ledger_templates.h"
#include "resources/dialogs/shell_dialogs.h"
#include "admin/admin_templates.h"
#include "maintenance/maintenance_templates.h"
#include "support/chinese_interface_scope.h"
#include "support/shot_file.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct named_template {
    const char* name;
    const ui::dialog_template& (*get)();
    bool form; // a form view in the workspace (else a dialog of its own size)
};

const named_template templates[] = {
    {"shipin_caigou_form", shipin_caigou_form, true},
    {"shipin_caigou_dlg_form", shipin_caigou_dlg_form, false},
    {"shipin_ruku_form", shipin_ruku_form, true},
    {"shipin_ruku_dlg_form", shipin_ruku_dlg_form, false},
    {"shipin_chuku_form", shipin_chuku_form, true},
    {"shipin_chuku_dlg_form", shipin_chuku_dlg_form, false},
    {"shipin_ruku_add_dlg_form", shipin_ruku_add_dlg_form, false},
    {"shipin_chuku_add_dlg_form", shipin_chuku_add_dlg_form, false},
    {"user_type_dlg_template", user_type_dlg_template, false},
    {"user_quanxian_dlg_template", user_quanxian_dlg_template, false},
    {"user_info_dlg_template", user_info_dlg_template, false},
    {"xiugai_mima_dlg_template", xiugai_mima_dlg_template, false},
    {"caozuo_jilu_form", caozuo_jilu_form, true},
    {"wuzhi_leibie_form", wuzhi_leibie_form, true},
    {"jiliang_danwei_form", jiliang_danwei_form, true},
    {"guige_info_form", guige_info_form, true},
    {"chuku_xiangmu_form", chuku_xiangmu_form, true},
    {"xiangmu_info_form", xiangmu_info_form, true},
    {"gonghuoshang_info_form", gonghuoshang_info_form, true},
    {"shipin_info_form", shipin_info_form, true},
    {"shipin_info_dlg_form", shipin_info_dlg_form, false},
    {"select_shipin_dlg_form", select_shipin_dlg_form, false},
    {"about_dlg_template", res::about_dlg_template, false},
    {"sql_text_dlg_template", res::sql_text_dlg_template, false},
    {"user_denglu_dlg_template", res::user_denglu_dlg_template, false},
    {"first_admin_dlg_template", res::first_admin_dlg_template, false},
    {"piliang_dayin_dlg", piliang_dayin_dlg::dialog_template, false},
    {"caigou_dan_form", caigou_dan_form, true},
    {"caigou_taizhang_form", caigou_taizhang_form, true},
    {"ruku_taizhang_form", ruku_taizhang_form, true},
    {"chuku_taizhang_form", chuku_taizhang_form, true},
    {"caigou_sanlian_dan_form", caigou_sanlian_dan_form, true},
    {"ruku_sanlian_dan_form", ruku_sanlian_dan_form, true},
    {"chuku_sanlian_dan_form", chuku_sanlian_dan_form, true},
    {"yue_ruku_dan_form", yue_ruku_dan_form, true},
    {"yue_chuku_dan_form", yue_chuku_dan_form, true},
    {"meiri_taizhang_form", meiri_taizhang_form, true},
    {"tongji_mingxizhang_form", tongji_mingxizhang_form, true},
    {"tongji_yuemingxizhang_form", tongji_yuemingxizhang_form, true},
    {"wuzi_mingxizhang_form", wuzi_mingxizhang_form, true},
    {"wuzi_yuemingxizhang_form", wuzi_yuemingxizhang_form, true},
    {"chaoshi_pandian_form", chaoshi_pandian_form, true},
    {"kucun_mingxi_form", kucun_mingxi_form, true},
    {"tongji_zongzhang_form", tongji_zongzhang_form, true},
    {"tongji_zongzhang_mingxi_form", tongji_zongzhang_mingxi_form, true},
};

int points_of(const named_template& n)
{
    const ui::dialog_template& t = n.get();
    return n.form ? ui::fitting_points(t, ui::workspace_room(ui::available_screen_area(nullptr).size())) : t.font_points;
}

// The template's controls built in `host` as the screens build them: a dialog's within its
// client area, a form's on a page that scrolls.
ui::dialog_base_units build(QWidget& host, const named_template& n, const ui::dialog_template& t)
{
    return n.form ? ui::build_controls(host, t, points_of(n))
                  : ui::build_dialog_controls(host, t, points_of(n));
}

// Where each control of the template lands: a control with an id where the builder put it
// (a combo box is one line high there), the others at their converted rectangles.
std::vector<QRect> placed(const named_template& n)
{
    const ui::dialog_template& t = n.get();
    QWidget host;
    const ui::dialog_base_units units = build(host, n, t);
    std::vector<QRect> out;
    for (const ui::control_template& c : t.controls) {
        const QWidget* w = c.id == -1 ? nullptr : ui::find_control<QWidget>(&host, c.id);
        out.push_back(w ? w->geometry() : ui::dialog_rect_to_pixels(c.x, c.y, c.cx, c.cy, units));
    }
    return out;
}

QString describe(const ui::control_template& c)
{
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(c.id)
        .arg(c.caption)
        .arg(c.x)
        .arg(c.y)
        .arg(c.cx)
        .arg(c.cy);
}

TEST(TemplateLayout, TheOriginalFacesGiveTheBaseUnitsOfTheirTable)
{
    // 宋体 and the dialog faces the Chinese system draws in 宋体: half an em across, an em high.
    const struct {
        const char* face;
        int points, x, y;
    } rows[] = {
        {"宋体", 9, 6, 12},
        {"宋体", 12, 8, 16},
        {"MS Shell Dlg", 8, 6, 11},
        {"Microsoft Sans Serif", 12, 8, 16},
        {"Microsoft Sans Serif", 14, 10, 19},
        {"Tahoma", 8, 6, 11},
        {"黑体", 12, 8, 16},
        {"楷体_GB2312", 14, 10, 19},
        {"微软雅黑", 12, 9, 21},
    };
    for (const auto& r : rows) {
        const ui::dialog_base_units u = ui::template_base_units(QString::fromUtf8(r.face), r.points);
        EXPECT_EQ(u.x, r.x) << r.face << ' ' << r.points;
        EXPECT_EQ(u.y, r.y) << r.face << ' ' << r.points;
    }
    // The stocktaking form's 导 出 at 535 units lands well inside a 1280-pixel screen.
    const ui::dialog_base_units form = ui::template_base_units(QStringLiteral("Microsoft Sans Serif"), 12);
    EXPECT_EQ(ui::dialog_x_to_pixels(535 + 49, form), 1168);
    // A face the table does not know is measured in its stand-in.
    EXPECT_GT(ui::template_base_units(QStringLiteral("Courier"), 10).x, 0);
}

// The template in each stand-in face: a song face draws in the serif one, the dialog and hei
// faces in the sans one; the two give the same dialog units, so the layout is the same.
std::vector<ui::dialog_template> in_both_faces(const named_template& n)
{
    std::vector<ui::dialog_template> out;
    for (const QString& face : {QStringLiteral("宋体"), QStringLiteral("黑体")}) {
        ui::dialog_template t = n.get();
        const int points = points_of(n);
        const ui::dialog_base_units want = ui::template_base_units(t.font_face, points);
        const ui::dialog_base_units got = ui::template_base_units(face, points);
        if (got.x == want.x && got.y == want.y)
            t.font_face = face;
        out.push_back(std::move(t));
    }
    return out;
}

// The template's controls as the screens build them (hidden ones left out).
std::vector<QWidget*> built(QWidget& host, const named_template& n, const ui::dialog_template& t)
{
    build(host, n, t);
    std::vector<QWidget*> out;
    for (QWidget* w : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisibleTo(&host))
            out.push_back(w);
    }
    return out;
}

QString describe(const QWidget& w)
{
    QString text = w.property("text").toString();
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        text = box->title();
    const QRect r = w.geometry();
    return QStringLiteral("%1 %2 \"%3\" at %4,%5 %6x%7 in %8 px")
        .arg(w.objectName(), w.metaObject()->className(), text)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(QFontInfo(w.font()).pixelSize());
}

std::string where(const named_template& n, const ui::dialog_template& t, const QWidget& w)
{
    return (QString::fromLatin1(n.name) + u' ' + fonts::installed_face_for(t.font_face)
            + QStringLiteral(": ") + describe(w))
        .toStdString();
}

// Whether the control shows a caption of its own that a user reads.
bool shows_caption(const QWidget& w)
{
    if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w))
        return !w.property("text").toString().trimmed().isEmpty();
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        return !box->title().isEmpty();
    return false;
}

bool is_rule(const QString& text)
{
    return !text.isEmpty() && text.count(QChar(0x2500)) == text.size();
}

TEST(TemplateLayout, EveryCaptionFitsItsControl)
{
    for (const named_template& n : templates) {
        for (const ui::dialog_template& t : in_both_faces(n)) {
            QWidget host;
            for (const QWidget* w : built(host, n, t)) {
                EXPECT_TRUE(ui::caption_fits(*w)) << where(n, t, *w);
                if (!shows_caption(*w))
                    continue;
                // A dialog cuts off a caption past its edge, however well it fits its control.
                if (!n.form) {
                    EXPECT_TRUE(host.rect().contains(w->geometry())) << where(n, t, *w);
                }
                EXPECT_GE(QFontInfo(w->font()).pixelSize(), 10) << where(n, t, *w);
                // One text size within a dialog: captions in the template's, as its fields (a
                // button's may be smaller; a rule drawn with box-drawing dashes is no text).
                if (!qobject_cast<const QPushButton*>(w) && !is_rule(w->property("text").toString())) {
                    EXPECT_EQ(QFontInfo(w->font()).pixelSize(), QFontInfo(host.font()).pixelSize())
                        << where(n, t, *w);
                }
                // The face's whole line box, measured here on its own: a static text, check box or
                // radio button holds it in height; a title sits inside its box.
                const auto* label = qobject_cast<const QLabel*>(w);
                if ((label && !label->wordWrap()) || qobject_cast<const QCheckBox*>(w)
                    || qobject_cast<const QRadioButton*>(w) || qobject_cast<const QGroupBox*>(w)) {
                    EXPECT_LE(QFontMetrics(w->font()).height(), w->height()) << where(n, t, *w);
                }
            }
        }
    }
}

// A dialog's captions keep the platform's dialog margin (7 units) from its right edge: a title
// that runs up to the edge reads as cut off.
TEST(TemplateLayout, DialogCaptionsKeepTheMarginFromTheRightEdge)
{
    for (const named_template& n : templates) {
        if (n.form)
            continue;
        for (const ui::dialog_template& t : in_both_faces(n)) {
            QWidget host;
            const std::vector<QWidget*> controls = built(host, n, t);
            const int margin = ui::dialog_x_to_pixels(7, ui::template_base_units(t.font_face, points_of(n)));
            for (const QWidget* w : controls) {
                const QRect text = ui::caption_rect(*w);
                if (text.isEmpty())
                    continue;
                EXPECT_LE(text.right(), host.width() - 1 - margin) << where(n, t, *w);
            }
        }
    }
}

TEST(TemplateLayout, EveryReportScreenShowsItsPageCountWhole)
{
    // The label after the page number reads " / N" once a report is built, and is fitted again
    // as the screens' page navigation fits it.
    int screens = 0;
    for (const named_template& n : templates) {
        for (const ui::dialog_template& t : in_both_faces(n)) {
            QWidget host;
            built(host, n, t);
            auto* count = ui::find_control<QLabel>(&host, 1043);
            if (!count)
                continue;
            ++screens;
            count->setText(QStringLiteral(" / 999"));
            ui::refit_caption(*count);
            EXPECT_EQ(QFontInfo(count->font()).pixelSize(), QFontInfo(host.font()).pixelSize())
                << where(n, t, *count);
            const QFontMetrics fm(count->font());
            EXPECT_LE(fm.height(), count->height()) << where(n, t, *count);
            EXPECT_LE(fm.horizontalAdvance(count->text()), count->width()) << where(n, t, *count);
        }
    }
    EXPECT_GE(screens, 2 * 10);
}

// What a caption must keep off: a group box's frame lines and title, any other control whole.
std::vector<QRect> solid_parts(const QWidget& w)
{
    const auto* group = dynamic_cast<const ui::group_frame*>(&w);
    if (!group)
        return {w.geometry()};
    const QRect f = group->frame_rect().translated(group->pos());
    return {QRect(f.left(), f.top(), f.width(), 1), QRect(f.left(), f.bottom(), f.width(), 1),
            QRect(f.left(), f.top(), 1, f.height()), QRect(f.right(), f.top(), 1, f.height()),
            group->title_rect().translated(group->pos())};
}

TEST(TemplateLayout, NoControlLiesOverAnothersText)
{
    for (const named_template& n : templates) {
        for (const ui::dialog_template& t : in_both_faces(n)) {
            QWidget host;
            const std::vector<QWidget*> controls = built(host, n, t);
            for (const QWidget* w : controls) {
                const QRect text = ui::caption_rect(*w);
                if (text.isEmpty())
                    continue;
                for (const QWidget* other : controls) {
                    if (other == w)
                        continue;
                    for (const QRect& part : solid_parts(*other)) {
                        EXPECT_FALSE(part.intersects(text))
                            << where(n, t, *w) << " under " << describe(*other).toStdString();
                    }
                }
            }
        }
    }
}

TEST(TemplateLayout, NoControlLiesOverAnother)
{
    // Group boxes frame their neighbours and lines only decorate; hidden controls never show.
    auto counts = [](const ui::control_template& c) {
        return c.kind != ui::control_kind::group_box && c.kind != ui::control_kind::etched_line
               && !(c.style & ui::style_hidden);
    };
    for (const named_template& n : templates) {
        const auto& controls = n.get().controls;
        const std::vector<QRect> rects = placed(n);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (!counts(controls[i]) || !counts(controls[j]))
                    continue;
                EXPECT_FALSE(rects[i].intersects(rects[j]))
                    << n.name << ": " << describe(controls[i]).toStdString() << " and "
                    << describe(controls[j]).toStdString();
            }
        }
    }
}

QString dialog_shot_path(const QString& name)
{
    const QString dir = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots/dialogs");
    QDir().mkpath(dir);
    return dir + u'/' + name + QStringLiteral(".png");
}

QString shot_path(const QString& name)
{
    const QString dir = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots/screens");
    QDir().mkpath(dir);
    return dir + u'/' + name + QStringLiteral(".png");
}

// The date pickers under `root` whose field does not hold the whole date beside the edit's
// 2-pixel margins.
QStringList cut_dates(const QWidget& root)
{
    QStringList out;
    for (const QDateTimeEdit* picker : root.findChildren<QDateTimeEdit*>()) {
        const auto* field = picker->findChild<QLineEdit*>();
        if (!field || QFontMetrics(field->font()).horizontalAdvance(field->text()) + 4 > field->width())
            out << describe(*picker);
    }
    return out;
}

TEST(TemplateLayout, EveryDialogFitsA1024x768ScreenInAReadableSize)
{
    for (const QSize screen : {QSize(1280, 800), QSize(1024, 768)}) {
        const QRect area(QPoint(), screen);
        const ui::scoped_screen_area chosen(area);
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        for (const named_template& n : templates) {
            if (n.form)
                continue;
            const ui::dialog_template& t = n.get();
            const std::string name = n.name + (' ' + size.toStdString());
            ui::template_dialog dialog(t);
            if (screen.width() == 1280) {
                // The look the templates were made for stays as it was.
                const ui::dialog_base_units own = ui::template_base_units(t.font_face, t.font_points);
                EXPECT_EQ(dialog.base_units().x, own.x) << name;
                EXPECT_EQ(dialog.base_units().y, own.y) << name;
            }
            const ui::scoped_modal_runner runner([&](QDialog& d) {
                d.show();
                QApplication::processEvents();
                EXPECT_TRUE(save_shot(d.grab(), dialog_shot_path(QString::fromLatin1(n.name) + u'_' + size)));
                // With room for a window frame around it, and no page to scroll.
                EXPECT_TRUE(area.contains(d.geometry().marginsAdded(QMargins(8, 32, 8, 8))))
                    << name << ' ' << d.width() << 'x' << d.height();
                EXPECT_EQ(d.findChild<QScrollArea*>(QStringLiteral("fit_on_screen")), nullptr) << name;
                EXPECT_EQ(cut_dates(d), QStringList()) << name;
                for (const QWidget* w : d.findChildren<QWidget*>()) {
                    if (w->isVisibleTo(&d)) {
                        EXPECT_GE(QFontInfo(w->font()).pixelSize(), 11)
                            << name << ": " << w->objectName().toStdString() << ' '
                            << w->metaObject()->className();
                    }
                }
                return ui::id_cancel;
            });
            dialog.do_modal();
        }
    }
}

// The controls of the form that the view's viewport does not show whole.
QStringList hidden_controls(ui::form_view& view)
{
    QStringList out;
    const QRect shown = view.viewport()->rect();
    for (QWidget* w : view.form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(view.form()))
            continue;
        const auto* frame = qobject_cast<const QFrame*>(w);
        if (frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine))
            continue;
        const QRect r(w->mapTo(view.viewport(), QPoint()), w->size());
        if (!shown.contains(r))
            out << QStringLiteral("%1 %2 at %3,%4 %5x%6")
                       .arg(w->objectName(), w->metaObject()->className())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
    }
    return out;
}

// The program's main window, in Chinese, shown on a book of its own to a user with every right.
struct frame_with_every_right {
    struct signed_in {
        explicit signed_in(const program_dir& dir)
        {
            connect_globals(dir);
            current_user.quanxian = 0xFFFFFFFFu;
        }
    };
    frame_with_every_right() { frame.show(); }

    const chinese_interface_scope chinese;
    const program_dir dir;
    const signed_in user{dir};
    temp_dir home;
    CMainFrame frame{look_profile(home.file(QStringLiteral("profile.ini"))), 0xFFFFFFFFu, *data_doc};
};

TEST(ReportScreens, EveryControlShowsAt1280x800AndAt1024x768)
{
    frame_with_every_right shown;
    CMainFrame& frame = shown.frame;
    // A window filling its screen, and the first start's 1280 x 800 window on a larger screen.
    const struct {
        QSize screen, window;
    } sizes[] = {{{1280, 800}, {1280, 800}}, {{1024, 768}, {1024, 768}}, {{1920, 1080}, {1280, 800}}};
    for (const auto& [screen, window] : sizes) {
        // The forms are laid out for the window they open in.
        const ui::scoped_screen_area area(QRect(QPoint(), screen));
        frame.workspace()->closeAllSubWindows();
        frame.resize(window);
        QApplication::setActiveWindow(&frame);
        QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
        if (window != screen)
            size += QStringLiteral("_on_%1x%2").arg(screen.width()).arg(screen.height());
        for (const module_entry& m : module_table()) {
            if (!m.make_view)
                continue;
            frame.on_command(m.command_ids[0]);
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            QMdiSubWindow* sub = frame.workspace()->activeSubWindow();
            ASSERT_NE(sub, nullptr) << m.view_class.toStdString();
            auto* view = qobject_cast<ui::form_view*>(sub->widget());
            if (!view)
                continue;
            const std::string name = m.view_class.toStdString() + ' ' + size.toStdString();
            EXPECT_TRUE(save_shot(frame.grab(), shot_path(m.view_class + u'_' + size)));
            // The workspace gives the form the room the forms are laid out for.
            EXPECT_GE(view->width(), ui::workspace_room(window).width()) << name;
            EXPECT_GE(view->height(), ui::workspace_room(window).height()) << name;
            const QStringList hidden = hidden_controls(*view);
            EXPECT_TRUE(hidden.isEmpty()) << name << ": " << hidden.join(QStringLiteral("; ")).toStdString();
            EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << name;
            EXPECT_GE(QFontInfo(view->form()->font()).pixelSize(), 11) << name;
            // Every text drawn on the form, the fields' own included, in a readable size.
            for (const QWidget* w : view->form()->findChildren<QWidget*>()) {
                if (w->isVisibleTo(view->form())) {
                    EXPECT_GE(QFontInfo(w->font()).pixelSize(), 11)
                        << name << ": " << describe(*w).toStdString();
                }
            }
            EXPECT_EQ(cut_dates(*view->form()), QStringList()) << name;
        }
    }
}

// Where each control of the form lies and the size its text is drawn in, a line each.
std::string form_layout(const ui::form_view& view)
{
    QStringList out;
    for (const QWidget* w : view.form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        out << describe(*w);
    return out.join(u'\n').toStdString();
}

// A screen follows its window: opened in a 1280 x 800 window on a larger screen, then the window
// made 1024 x 768, it is laid out as one opened there, every control in view and none across
// the edge; made 1280 x 800 again, as it opened.
TEST(ReportScreens, FollowTheirWindowMadeSmallerAndLargerAgain)
{
    frame_with_every_right shown;
    CMainFrame& frame = shown.frame;
    const ui::scoped_screen_area area(QRect(0, 0, 1920, 1080));
    const auto resize_frame = [&](QSize size) {
        frame.resize(size);
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    };
    const auto open_in = [&](const module_entry& m, QSize window) {
        frame.workspace()->closeAllSubWindows();
        resize_frame(window);
        QApplication::setActiveWindow(&frame);
        frame.on_command(m.command_ids[0]);
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        return qobject_cast<ui::form_view*>(frame.workspace()->activeSubWindow()->widget());
    };
    const QSize small(1024, 768);
    const QSize large(1280, 800);
    for (const module_entry& m : module_table()) {
        if (!m.make_view)
            continue;
        const ui::form_view* view = open_in(m, small);
        if (!view)
            continue;
        const std::string name = m.view_class.toStdString();
        const std::string opened_small = form_layout(*view);
        ui::form_view* followed = open_in(m, large);
        const std::string opened_large = form_layout(*followed);

        resize_frame(small);
        EXPECT_TRUE(save_shot(frame.grab(), shot_path(m.view_class + QStringLiteral("_1280x800_made_1024x768"))));
        const QStringList hidden = hidden_controls(*followed);
        EXPECT_TRUE(hidden.isEmpty()) << name << ": " << hidden.join(QStringLiteral("; ")).toStdString();
        EXPECT_FALSE(followed->horizontalScrollBar()->isVisible()) << name;
        EXPECT_EQ(form_layout(*followed), opened_small) << name;

        resize_frame(large);
        EXPECT_EQ(form_layout(*followed), opened_large) << name;
    }
}

TEST(ReportScreens, TabbingOutOfTheZoomLeavesTheFormInPlace)
{
    frame_with_every_right shown;
    CMainFrame& frame = shown.frame;
    for (const QSize screen : {QSize(1280, 800), QSize(1024, 768)}) {
        const ui::scoped_screen_area area(QRect(QPoint(), screen));
        frame.workspace()->closeAllSubWindows();
        frame.resize(screen);
        for (const int command : {32784, 32879, 32824, 32880, 32866}) {
            QApplication::setActiveWindow(&frame);
            frame.on_command(command);
            auto* view = qobject_cast<ui::form_view*>(frame.workspace()->activeSubWindow()->widget());
            ASSERT_NE(view, nullptr) << command;
            auto* zoom = view->control<QLineEdit>(1000);
            ASSERT_NE(zoom, nullptr) << command;
            zoom->setFocus();
            zoom->setText(QStringLiteral("1.5"));
            QTest::keyClick(zoom, Qt::Key_Tab);
            EXPECT_EQ(view->horizontalScrollBar()->value(), 0) << command << ' ' << screen.width();
            EXPECT_EQ(view->verticalScrollBar()->value(), 0) << command << ' ' << screen.width();
        }
    }
}

} // namespace
