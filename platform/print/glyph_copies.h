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
    uint codes = 0; // one past the highest code its map names
};

// What the file needs so that each place a glyph was drawn reads back as the text drawn
// there: the glyph's own code reads as the text drawn with it most, and the places drawn for
// another text get new codes of the same font (its CIDToGIDMap sends each new code to the
// shared glyph, so the page looks the same), each reading as its text. `codes`: by map
// object, the codes to read otherwise than the record's first text and the new codes.
struct glyph_copies {
    std::map<qint64, std::map<uint, QString>> codes;
    std::map<qint64, QByteArray> replaced; // objects by number: the changed pages and fonts
    std::vector<QByteArray> added;         // the fonts' new maps of codes to glyphs
};

// The copies for the fonts given. Only the pages that drew a glyph for another text than the
// one its code reads as are rewritten; on such a page, a code the contents show another number
// of times than the record drew its glyph there is left as it is, and so is every glyph where
// the file is not laid out as Qt writes it. The pages are the record's pages in order.
glyph_copies copies_of_shared_glyphs(const QByteArray& pdf, const pdf::xref_table& xref,
                                     const std::vector<numbered_font>& fonts);

} // namespace print
