#pragma once

#include "platform/ui/ribbon_model.h"

#include <QtGlobal>

namespace ui {

// The ribbon that a permission word grants: every permission bit the word lacks removes the
// category or panel bearing that permission's name, and a category whose panels are all gone
// goes too. Bit 0x80000000 does not concern the ribbon; the application menu is never pruned.
ribbon_definition prune_ribbon(const ribbon_definition& full, quint32 permission_word);

} // namespace ui
