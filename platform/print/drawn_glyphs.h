#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <vector>

class QFont;
class QPaintDevice;

namespace print {

// The glyphs of one font face that a job drew, in the order a PDF writer first meets them
// (glyph 0 first, as Qt's font subsets number them), each with the text it was drawn for.
struct drawn_face {
    QRawFont font;
    std::vector<quint32> order;
    // A glyph drawn for two texts keeps the first: one glyph can read back as one text only.
    QHash<quint32, QString> text;
};

// What the pages of a job drew, face by face (by PostScript name, as a PDF's fonts name them).
class drawn_glyphs {
public:
    // Shapes text in font as a painter on device draws it and records each glyph it gives.
    void add(const QString& text, const QFont& font, const QPaintDevice* device);
    // The face of that PostScript name, or nullptr when nothing was drawn with it.
    const drawn_face* face(const QByteArray& postscript_name) const;

private:
    void add_glyph(drawn_face& face, quint32 glyph, const QString& text);
    drawn_face& face_of(const QRawFont& font);

    QHash<QByteArray, drawn_face> m_faces;
    QHash<QString, QByteArray> m_names; // family and style to PostScript name
};

// A font's PostScript name (its name table's sixth name), spaces as '_' as a PDF's fonts have it.
QByteArray postscript_name(const QRawFont& font);

} // namespace print
