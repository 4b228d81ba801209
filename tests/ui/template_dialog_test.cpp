/*
 * Tests ui::template_dialog, built from a ui::dialog_template whose control ids the tests find
 * again as object names. Each test installs a scoped_modal_runner whose callback gets the dialog
 * and returns a result code. The tests expect each do_modal call to run that callback once and to
 * return what it returned. Together they check four things: where focus starts on each opening,
 * centring on the owner on each opening, scrolling when the template is larger than the available
 * screen area, and smaller base units when a scoped_screen_area makes the screen too small.
 */
#include "platform/ui/modal_runner.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/template_dialog.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A read-only field before the ones the user types in, as in the password dialog.
ui::dialog_template fields_template()
{
    ui::dialog_template t;
    t.caption = QStringLiteral("字段");
    t.cx = 200;
    t.cy = 100;
    // Each row is id, kind, text, x, y, width, height and style in dialog units. Ids 1000 and 1001
    // are read-only and disabled, so 1002 is the first field the user can type in. Button id 1 is
    // the control the scroll test looks up as ui::id_ok.
    t.controls = {
        {1000, ui::control_kind::edit, {}, 40, 7, 66, 14, ui::style_read_only},
        {1001, ui::control_kind::edit, {}, 40, 24, 66, 14, ui::style_disabled},
        {1002, ui::control_kind::edit, {}, 40, 41, 66, 14, ui::style_password},
        {1003, ui::control_kind::edit, {}, 40, 58, 66, 14},
        {1, ui::control_kind::push_button, QStringLiteral("确定"), 40, 80, 50, 14, ui::style_default_button},
    };
    return t;
}

TEST(TemplateDialog, FocusStartsOnTheFirstFieldTheUserTypesIn)
{
    ui::template_dialog dialog(fields_template());
    QStringList focused;
    const ui::scoped_modal_runner runner([&](QDialog& d) {
        focused << (d.focusWidget() ? d.focusWidget()->objectName() : QStringLiteral("none"));
        // The focus is moved away before cancelling, so the second opening shows that focus is
        // reset rather than restored.
        d.findChild<QWidget*>(QStringLiteral("1003"))->setFocus(); // left in the last field
        return ui::id_cancel;
    });
    dialog.do_modal();
    dialog.do_modal(); // opened again: back in the first field
    EXPECT_EQ(focused, (QStringList{QStringLiteral("1002"), QStringLiteral("1002")}));
}

// The owner's centre is (599, 419). After the first opening the callback moves the dialog by
// (-140, 75), which is 215 pixels in Manhattan distance. A second centre within 4 of the owner's
// therefore shows the dialog was centred again, not left where it was dragged.
TEST(TemplateDialog, EveryOpeningIsCentredOnTheOwner)
{
    QWidget owner;
    owner.setGeometry(150, 120, 900, 600);
    owner.show();
    ui::template_dialog dialog(fields_template(), &owner);
    std::vector<QPoint> centres;
    const ui::scoped_modal_runner runner([&](QDialog& d) {
        d.show();
        centres.push_back(d.geometry().center());
        d.move(d.pos() + QPoint(-140, 75)); // the user drags it aside before closing
        d.hide();
        return ui::id_cancel;
    });
    dialog.do_modal();
    dialog.do_modal();
    ASSERT_EQ(centres.size(), 2u);
    // Within the few pixels of a window frame that is known only once the dialog was shown.
    for (const QPoint& c : centres) {
        EXPECT_LE((c - owner.geometry().center()).manhattanLength(), 4)
            << c.x() << "," << c.y();
    }
}

TEST(TemplateDialog, ADialogLargerThanTheScreenScrollsAndKeepsEveryControl)
{
    // The real available area with no owner: the limit a scrolling dialog must stay within.
    const QRect avail = ui::available_screen_area(nullptr);
    const struct {
        int cx, cy;
        bool scrolls;
        const char* why;
    } cases[] = {
        {200, 100, false, "fits: left alone"},
        {2000, 100, true, "wider than the screen"},
        {200, 2000, true, "taller than the screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ui::dialog_template t = fields_template();
        t.cx = c.cx;
        t.cy = c.cy;
        // The OK button in the far corner.
        t.controls.back().x = c.cx - 60;
        t.controls.back().y = c.cy - 20;
        ui::template_dialog dialog(t);
        // Taken before showing, so the case that fits can check that showing did not resize it.
        const QSize full = dialog.size();
        QWidget* ok = dialog.control<QWidget>(ui::id_ok);
        ASSERT_NE(ok, nullptr);
        QString focused;
        int result = 0;
        const ui::scoped_modal_runner runner([&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
            auto* scroll = d.findChild<QScrollArea*>();
            EXPECT_EQ(scroll != nullptr, c.scrolls);
            if (c.scrolls) {
                EXPECT_LE(d.width(), avail.width());
                EXPECT_LE(d.height(), avail.height());
                scroll->ensureWidgetVisible(ok);
                QApplication::processEvents();
                // The viewport's origin mapped into the scrolled widget gives the rectangle of
                // that widget now in view. It must contain the button after ensureWidgetVisible.
                const QRect seen(scroll->widget()->mapFrom(scroll->viewport(), QPoint(0, 0)),
                                 scroll->viewport()->size());
                EXPECT_TRUE(seen.contains(ok->geometry())) << "the far button can be reached";
            } else {
                EXPECT_EQ(d.size(), full);
            }
            static_cast<QPushButton*>(ok)->click();
            // The dialog's result after the button's click, which do_modal must pass back as
            // id_ok.
            return d.result();
        });
        result = dialog.do_modal();
        EXPECT_EQ(focused, QStringLiteral("1002")) << "the focus still starts in the first field";
        EXPECT_EQ(result, ui::id_ok) << "the buttons still work";
    }
}

TEST(TemplateDialog, IsLaidOutSmallerOnAScreenTooSmallForIt)
{
    // 600 units across: 1200 pixels in 宋体 12.
    ui::dialog_template t = fields_template();
    t.font_face = QStringLiteral("宋体");
    t.font_points = 12;
    t.cx = 600;
    const struct {
        QSize screen;
        int units_x; // 12 points: 8, 9 points: 6, 8 points: 6 (and an em of 11)
        int units_y;
        bool scrolls;
        const char* why;
    } cases[] = {
        {{1280, 800}, 8, 16, false, "room enough: the template's own size"},
        {{1024, 768}, 6, 12, false, "the largest size that fits"},
        {{640, 480}, 6, 11, true, "never below 11 pixels: the page scrolls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QRect area(QPoint(), c.screen);
        // Replaces the screen area the dialog measures itself against, for the scope of this case
        // only.
        const ui::scoped_screen_area chosen(area);
        ui::template_dialog dialog(t);
        EXPECT_EQ(dialog.base_units().x, c.units_x);
        EXPECT_EQ(dialog.base_units().y, c.units_y);
        // In every case, including the one that scrolls, the font stays at least 11 pixels.
        EXPECT_GE(QFontInfo(dialog.font()).pixelSize(), 11);
        const ui::scoped_modal_runner runner([&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            EXPECT_EQ(d.findChild<QScrollArea*>() != nullptr, c.scrolls);
            EXPECT_TRUE(area.contains(d.geometry()));
            return ui::id_cancel;
        });
        dialog.do_modal();
    }
}

} // namespace
