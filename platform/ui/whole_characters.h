#pragma once

#include <QString>

class QLineEdit;

namespace ui {

// An edit with a length limit takes what is typed or pasted only up to the limit, counted in
// UTF-16 code units, so a character outside the basic plane (an emoji, a CJK Extension B
// character) that would end past the limit is cut in half. What is left of it is the unit
// before the cursor, in a text at the limit: it goes too, so the cut falls before the whole
// character. True when text and cursor were changed.
bool drop_half_cut_at_limit(QString& text, int& cursor, int limit);

// A one-line edit holds no line break: one typed or pasted goes (a name copied with the end of
// its line, from a list or a document, is the name). True when text and cursor were changed.
bool drop_line_breaks(QString& text, int& cursor);

// From now on the edit's own edits never end in half a character at its limit (maxLength,
// whatever it is at the time) and keep no line break. Texts the program sets into the edit are
// shown as they are. The edit must have no validator of its own; it owns the one it is given.
void keep_whole_characters(QLineEdit& edit);
// The same for an edit without a limit: the template's one-line edits, filter fields included.
void keep_one_line(QLineEdit& edit);

} // namespace ui
