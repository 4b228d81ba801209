#include "platform/ui/dialog_builder.h"

#include "platform/ui/caption_fit.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/group_frame.h"
#include "platform/ui/original_face_metrics.h"
#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/read_only_look.h"
#include "platform/ui/sorted_combo_box.h"
#include "platform/ui/template_fit.h"
#include "platform/ui/whole_characters.h"
#include "platform/fonts/face_map.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>
#include <vector>

namespace ui {
namespace {

// Static texts show "&x" as an underlined x and "&&" as "&"; a label shows it literally.
QString label_text(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

QWidget* make_control(QWidget& host, const control_template& c)
{
    switch (c.kind) {
    case control_kind::static_text: {
        auto* label = new QLabel(label_text(c.caption), &host);
        Qt::Alignment h = Qt::AlignLeft;
        if (c.style & style_center)
            h = Qt::AlignHCenter;
        else if (c.style & style_right)
            h = Qt::AlignRight;
        label->setAlignment(h | Qt::AlignTop);
        return label;
    }
    case control_kind::edit: {
        if (c.style & style_multiline) {
            auto* edit = new QPlainTextEdit(&host);
            edit->setReadOnly(c.style & style_read_only);
            // Tab leaves a box of several lines as it leaves any field; Enter breaks a line.
            edit->setTabChangesFocus(true);
            return edit;
        }
        auto* edit = new QLineEdit(&host);
        if (c.style & style_password)
            edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(c.style & style_read_only);
        // A field nobody types in is no stop for Tab; a click still focuses it, to copy its text.
        if (edit->isReadOnly())
            edit->setFocusPolicy(Qt::ClickFocus);
        follow_read_only_look(*edit);
        keep_one_line(*edit);
        return edit;
    }
    case control_kind::push_button: {
        auto* button = new QPushButton(c.caption, &host);
        if (c.style & style_default_button)
            button->setDefault(true);
        return button;
    }
    case control_kind::check_box:
        return new QCheckBox(c.caption, &host);
    case control_kind::radio_button:
        return new QRadioButton(c.caption, &host);
    case control_kind::group_box:
        return new group_frame(label_text(c.caption), &host);
    case control_kind::combo_box: {
        auto* combo = new sorted_combo_box(&host);
        combo->setEditable(!(c.style & style_drop_list));
        combo->set_sorted(c.style & style_sorted);
        return combo;
    }
    case control_kind::date_time_picker:
        return make_date_picker(host, c.style & style_show_time);
    case control_kind::list_control: {
        auto* list = new CQzvListCtrl(&host);
        list->set_single_selection(c.style & style_single_selection);
        return list;
    }
    case control_kind::etched_line: {
        auto* line = new QFrame(&host);
        line->setFrameShape(c.cx >= c.cy ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    }
    return new QWidget(&host);
}

// A picker narrower than its date (the template widths were made for narrower digits) draws
// the date in a smaller font rather than cut it off; below a readable size only once its
// drop-down button has given the date all the room it can.
void fit_picker_text(QDateTimeEdit& picker, int width)
{
    narrow_drop_down(picker, false);
    QFont font = picker.font();
    int pixels = QFontInfo(font).pixelSize();
    const auto shrink_to = [&](int floor) {
        while (picker.sizeHint().width() > width && pixels > floor) {
            font.setPixelSize(--pixels);
            picker.setFont(font);
        }
    };
    shrink_to(min_readable_pixels);
    if (picker.sizeHint().width() > width && picker.calendarPopup()) {
        narrow_drop_down(picker);
        shrink_to(9);
    }
}

// The template's index of each control the builder makes, for a layout in another size.
constexpr const char* template_index_property = "storeroom_template_index";

// Puts a control at its place in the template for the base units, in its host's font.
void place_control(QWidget& w, const control_template& c, const dialog_base_units& units)
{
    QRect r = dialog_rect_to_pixels(c.x, c.y, c.cx, c.cy, units);
    if (auto* combo = qobject_cast<QComboBox*>(&w)) {
        // The template height includes the drop-down list; the closed box is one line of
        // the template's face and its frame, as on the original platform (the stand-in
        // face's taller lines would reach into the control below).
        r.setHeight(std::min({r.height(), combo->sizeHint().height(), units.y + 8}));
    }
    w.setGeometry(r);
    if (auto* picker = qobject_cast<QDateTimeEdit*>(&w))
        fit_picker_text(*picker, r.width());
    // A static text given room for several lines of the template's face wraps, as the
    // platform's static does.
    if (auto* label = qobject_cast<QLabel*>(&w))
        label->setWordWrap(r.height() >= 2 * units.y);
}

// The control built for the template's control at `index`; null when a screen deleted it.
QWidget* built_control(const QWidget& host, int index)
{
    for (QWidget* w : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->property(template_index_property) == index)
            return w;
    }
    return nullptr;
}

// Builds the controls; in a dialog, whose client area is the template's size, a caption grows no
// further than its edge (a form scrolls).
dialog_base_units build_in(QWidget& host, const dialog_template& t, int points, bool dialog)
{
    host.setFont(fonts::template_font(t.font_face, points));
    const dialog_base_units units = template_base_units(t.font_face, points);
    QRect client;
    if (dialog) {
        client.setSize(QSize(dialog_x_to_pixels(t.cx, units), dialog_y_to_pixels(t.cy, units)));
        host.setFixedSize(client.size());
    }

    QButtonGroup* radio_group = nullptr;
    std::vector<QWidget*> group_boxes;
    std::vector<QWidget*> controls;
    for (const control_template& c : t.controls) {
        // Any control with the group mark ends the radio group before it.
        if (c.style & style_group)
            radio_group = nullptr;
        QWidget* w = make_control(host, c);
        if (c.id != -1)
            w->setObjectName(QString::number(c.id));
        w->setProperty(template_index_property, int(controls.size()));
        place_control(*w, c, units);
        controls.push_back(w);
        if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            if (!radio_group) {
                radio_group = new QButtonGroup(&host);
                radio_group->setExclusive(true);
            }
            radio->setAutoExclusive(false);
            radio_group->addButton(radio);
        }
        if (c.kind == control_kind::group_box)
            group_boxes.push_back(w);
        if (c.style & style_disabled)
            w->setEnabled(false);
        if (c.style & style_hidden)
            w->hide();
    }
    // A caption keeps the platform's dialog margin (7 units) from the right edge where it can.
    fit_captions(controls, client, dialog ? dialog_x_to_pixels(7, units) : 0);
    // A group box is only a frame drawn around its neighbours: keep it under them.
    for (QWidget* box : group_boxes)
        box->lower();
    return units;
}

} // namespace

dialog_base_units build_controls(QWidget& host, const dialog_template& t)
{
    return build_controls(host, t, t.font_points);
}

dialog_base_units build_controls(QWidget& host, const dialog_template& t, int points)
{
    return build_in(host, t, points, false);
}

dialog_base_units build_dialog_controls(QWidget& dialog, const dialog_template& t, int points)
{
    return build_in(dialog, t, points, true);
}

dialog_base_units relayout_controls(QWidget& host, const dialog_template& t, int points)
{
    host.setFont(fonts::template_font(t.font_face, points));
    const dialog_base_units units = template_base_units(t.font_face, points);
    std::vector<QWidget*> controls;
    std::vector<std::pair<QWidget*, QString>> stood_in;
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const control_template& c = t.controls[i];
        QWidget* w = built_control(host, int(i));
        if (!w)
            continue;
        // A caption or date drawn smaller is fitted again from the host's font; a list keeps
        // the screen font it sets itself.
        if (c.kind != control_kind::list_control)
            w->setFont(QFont());
        place_control(*w, c, units);
        controls.push_back(w);
        if (c.id != -1 && w->objectName() != QString::number(c.id))
            stood_in.emplace_back(w, QString::number(c.id));
    }
    fit_captions(controls, QRect(), 0);
    // A control a screen shows in the place of one built (a report's page preview, under the
    // id of the placeholder it keeps hidden) takes that place again.
    for (const auto& [built, id] : stood_in) {
        if (auto* stand_in = host.findChild<QWidget*>(id, Qt::FindDirectChildrenOnly))
            stand_in->setGeometry(built->geometry());
    }
    return units;
}

std::unique_ptr<QDialog> build_dialog(const dialog_template& t, QWidget* parent)
{
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(t.caption);
    build_dialog_controls(*dialog, t, t.font_points);
    return dialog;
}

} // namespace ui
