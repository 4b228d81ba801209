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

} // namespace fonts
