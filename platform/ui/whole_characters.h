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

// From now on the edit's own edits never end in half a character at its limit (maxLength,
// whatever it is at the time). Texts the program sets into the edit are shown as they are.
// The edit must have no validator of its own; it owns the one it is given.
void keep_whole_characters(QLineEdit& edit);

} // namespace ui
