#pragma once

#include "platform/print/drawn_glyphs.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace print {

// Qt's PDF writer maps each glyph of an embedded font back to the lowest code point of the
// Basic Multilingual Plane the font gives it (the font's ToUnicode map), and leaves out glyphs
// no code point gives. Where a font draws several characters with one glyph that is often the
// wrong one (户 reads as 戶, 胶 as 㬵, 二 as the radical ⼆, ～ as 〜, the space as the tab), and
// the glyphs a font draws only in context (the proportional digits of "250ml") read as nothing.
// These rewrite the ToUnicode maps of a PDF as Qt writes them, so each glyph reads back as the
// text the pages drew with it (drawn_glyphs.h); a glyph drawn for several texts reads as the
// first, and each place drawn for another is given a code of its own that reads as that text
// (glyph_copies.h).

// The PDF with the map of every font the record knows rewritten so; as it was when it holds
// none or is not laid out as Qt writes it (one cross-reference table, each map a stream with its
// length in its dictionary, named with its font).
QByteArray with_drawn_characters(const QByteArray& pdf, const drawn_glyphs& drawn);

// The same written to `out` piece by piece, never held whole (pdf may be a file's mapping);
// `written` hears how far into pdf the copy has come (pdf::write_rewritten) and may say stop.
// False when a write failed or it said stop.
bool write_with_drawn_characters(QIODevice& out, const QByteArray& pdf, const drawn_glyphs& drawn,
                                 const std::function<bool(qint64)>& written = {});

// The same for a file, rewritten in place when anything changed. False when it could not be
// read or written.
bool mend_pdf_text(const QString& path, const drawn_glyphs& drawn);

} // namespace print
