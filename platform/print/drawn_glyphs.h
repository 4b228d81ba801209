#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <utility>
#include <vector>

class QFont;
class QPaintDevice;

namespace print {

// A drawing of a glyph for another text than its first: the page, which of the glyph's
// drawings on that page it was (from 0, in the order drawn), and the index of the text in
// `other_texts`.
struct other_place {
    int page = 0;
    quint32 drawing = 0;
    quint32 text = 0;
};

// The glyphs of one font face that a job drew, in the order a PDF writer first meets them
// (glyph 0 first, as Qt's font subsets number them), each with the text it was drawn for.
struct drawn_face {
    QRawFont font;
    std::vector<quint32> order;
    // The text each glyph was first drawn for: a glyph of the file reads back as one text.
    QHash<quint32, QString> text;
    // How often each page drew each glyph: (page, drawings), pages in order.
    QHash<quint32, std::vector<std::pair<int, quint32>>> pages;
    // Glyphs the face draws for several characters (户 and the radical ⼾) drawn for another
    // text than their first: those texts, in the order first drawn, and each such drawing.
    QHash<quint32, QStringList> other_texts;
    QHash<quint32, std::vector<other_place>> other_places;
};

// What the pages of a job drew, face by face (by PostScript name, as a PDF's fonts name them).
class drawn_glyphs {
public:
    // Shapes text in font as a painter on device draws it and records each glyph it gives.
    void add(const QString& text, const QFont& font, const QPaintDevice* device);
    // What is added from now on is drawn on page `page` (0-based; 0 at first).
    void start_page(int page) { m_page = page; }
    // The face of that PostScript name, or nullptr when nothing was drawn with it.
    const drawn_face* face(const QByteArray& postscript_name) const;

private:
    void add_glyph(drawn_face& face, quint32 glyph, const QString& text);
    quint32 count_drawing(drawn_face& face, quint32 glyph) const;
    static void add_first_text(drawn_face& face, quint32 glyph, const QString& text);
    drawn_face& face_of(const QRawFont& font);

    QHash<QByteArray, drawn_face> m_faces;
    QHash<QString, QByteArray> m_names; // family and style to PostScript name
    int m_page = 0;
};

// A font's PostScript name (its name table's sixth name), spaces as '_' as a PDF's fonts have it.
QByteArray postscript_name(const QRawFont& font);

} // namespace print
