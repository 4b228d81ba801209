#pragma once

#include <QString>

// text left-justified in a field of width characters (a printf "%-20s" counted in characters,
// not bytes); longer texts stay whole.
inline QString pad_right(const QString& text, int width) { return text.leftJustified(width, u' '); }
