#pragma once

#include <QString>

class QComboBox;

namespace ui {

// The first entry whose text begins with `text`, ignoring case, searching from the entry after
// `start_after` to the last and then from the first; -1 searches the whole list from the first
// entry. Returns the index or -1. An empty text matches the first entry searched.
int find_string_prefix(const QComboBox& combo, int start_after, const QString& text);

// Selects that entry (an editable box then shows its full text) and returns its index; when
// there is none, returns -1 and leaves the selection as it was.
int select_string(QComboBox& combo, int start_after, const QString& text);

} // namespace ui
