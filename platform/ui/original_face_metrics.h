#pragma once

#include "platform/ui/dialog_units.h"

#include <QString>

namespace ui {

// The base units the original platform gives a template's face and size, or {0, 0} when the
// table has no row for them.
dialog_base_units original_base_units_for(const QString& face, int points);

// The base units a template is laid out in: the original platform's where the table knows the
// face and size, else those of the stand-in face.
dialog_base_units template_base_units(const QString& face, int points);

} // namespace ui
