#pragma once

#include <QFont>
#include <QString>

namespace fonts {

// The installed face that stands in for a face named by a template or a report page ("MS Shell Dlg",
// "Microsoft Sans Serif", 宋体 ...). Always a family that exists on this machine; unknown
// names fall back to the sans CJK face, then to the default sans face.
QString installed_face_for(const QString& template_face);

// The template font: the mapped face at the given point size.
QFont template_font(const QString& template_face, int points);

// The font of the texts that no template names (message boxes, standard dialogs, the tabs of the
// workspace) and of the lists' rows and headings: the dialog face at 12 pixels. Lists get their
// column widths in pixels, made for a font of that size: at 12 pixels a column of 100 holds a
// heading of seven hanzi.
QFont screen_font();

} // namespace fonts
