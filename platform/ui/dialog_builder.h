#pragma once

#include "platform/ui/dialog_template.h"
#include "platform/ui/dialog_units.h"

#include <QString>
#include <QWidget>

#include <memory>

class QDialog;

namespace ui {

// Creates the controls of a template as children of `host`, each at its place converted from
// dialog units with the base units the original platform gives the template's face and size
// (original_face_metrics.h), and gives `host` that face's stand-in. A caption wider than its
// control is drawn a little smaller (caption_fit.h). A control's
// objectName is its id in decimal. Combo boxes are sorted_combo_box, date pickers
// QDateEdit / QDateTimeEdit, list controls CQzvListCtrl; radio buttons form one exclusive group
// from each button marked style_group up to the next control so marked. The tab order is the
// template's order; a read-only one-line edit takes the focus from a click only, not from Tab.
// Returns the base units used.
dialog_base_units build_controls(QWidget& host, const dialog_template& t);
// The same in another point size of the template's face.
dialog_base_units build_controls(QWidget& host, const dialog_template& t, int points);
// Lays the controls build_controls made in `host` out again in another point size of the
// template's face: each at its place and with its caption fitted as a build in that size would
// place and fit it, keeping what the program gave it since (its text, value, state, whether it
// shows). A control a screen shows in the place of one built, under that one's id (the built
// one kept, renamed), takes the built one's new place.
dialog_base_units relayout_controls(QWidget& host, const dialog_template& t, int points);
// The same for a dialog: fixes its size to the template's client size, and a caption grows no
// further than that client area's edge.
dialog_base_units build_dialog_controls(QWidget& dialog, const dialog_template& t, int points);

// A dialog of the template's caption and client size (fixed) holding its controls.
std::unique_ptr<QDialog> build_dialog(const dialog_template& t, QWidget* parent = nullptr);

// The control with the given id among the descendants of `parent`, or nullptr when there is
// none or it is not a T.
template <typename T>
T* find_control(const QWidget* parent, int id)
{
    if (!parent)
        return nullptr;
    return qobject_cast<T*>(parent->findChild<QWidget*>(QString::number(id)));
}

} // namespace ui
