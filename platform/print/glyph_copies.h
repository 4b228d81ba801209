#pragma once

#include "platform/print/drawn_glyphs.h"
#include "platform/print/pdf_objects.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace print {

// A font of the file whose codes are the record's numbering of its glyphs (code c is glyph
// face.order[c]), with its ToUnicode map's object.
struct numbered_font {
    qint64 to_unicode = 0;
    const drawn_face* face = nullptr;
};

// What the file needs so that each place a glyph was drawn for another text than its first
// reads back as that text: the places' codes changed to new codes of the same font (its
// CIDToGIDMap sends each new code to the shared glyph, so the page looks the same), the new
// codes with the text each reads as, by map object.
struct glyph_copies {
    std::map<qint64, std::map<uint, QString>> codes;
    std::map<qint64, QByteArray> replaced; // objects by number: the changed pages and fonts
    std::vector<QByteArray> added;         // the fonts' new maps of codes to glyphs
};

// The copies for the fonts given, counted through the pages' contents in the order drawn.
// A glyph the contents show another number of times than the record drew it gets none (it
// reads as its first text, as before), and so does every glyph where the file is not laid
// out as Qt writes it.
glyph_copies copies_of_shared_glyphs(const QByteArray& pdf, const pdf::xref_table& xref,
                                     const std::vector<numbered_font>& fonts);

} // namespace print
