#pragma once

#include <QByteArray>
#include <QString>

namespace print {

// Qt's PDF writer maps each glyph of an embedded font back to the lowest code point the font
// gives it (the font's ToUnicode map). Where a font draws two characters with one glyph, that
// is the wrong one: 二 and the radical ⼆ (U+2F06), 食 and ⻝ (U+2EDD), 一 and the stroke ㇐, the
// space and the tab. A page read back or searched then holds look-alikes, and "二食堂" is not
// found. These rewrite the ToUnicode maps of a PDF as Qt writes them, so each glyph maps to the
// character a page draws with it: a radical or stroke to its unified ideograph (Unicode's
// EquivalentUnifiedIdeograph), a control character to the space.

// The character a page draws with the glyph a font also gives to c.
char32_t drawn_character(char32_t c);

// The PDF with every such map mended; as it was when it holds none or is not laid out as Qt
// writes it (one cross-reference table, each map a stream with its length in its dictionary).
QByteArray with_drawn_characters(const QByteArray& pdf);

// The same for a file, rewritten in place when anything changed. False when it could not be
// read or written.
bool mend_pdf_text(const QString& path);

} // namespace print
