#pragma once

namespace ui {

// Puts the look of a look command into effect for the whole application (style and palette)
// and returns the id it applied. Remembers the last Office 2007 colour style for the ids
// without a look of their own. Storing the id is the caller's business.
int apply_look(int id);

} // namespace ui
