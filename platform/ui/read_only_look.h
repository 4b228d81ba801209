#pragma once

class QLineEdit;

namespace ui {

// A read-only edit is drawn on the window's colour with the window's text colour, as the
// platform draws it, so that the user sees at once which fields take typing. The edit keeps
// following its read-only flag and every palette change (a new look) from then on; a text set
// into it while it is read-only shows from its start.
void follow_read_only_look(QLineEdit& edit);

} // namespace ui
