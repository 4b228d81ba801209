/*
 * Records, per font face and keyed by PostScript name, which glyphs a job's text was shaped into
 * and which text each glyph stood for. add shapes a string with QTextLayout: when there are as
 * many glyphs as code points they pair up in order, otherwise each glyph takes the text of the
 * code points that share it. A glyph keeps the first text it gets; a later, different text goes to
 * other_texts, with its page and drawing in other_places. The per-page counts are right only when
 * start_page is called before each page's text is added.
 */
#include "platform/print/drawn_glyphs.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QtEndian>

namespace print {
namespace {

// Reads a big-endian 16-bit value at `at`, giving 0 past the end, so a short or missing name table
// yields zero counts and lengths instead of reading out of bounds.
quint16 be16(const QByteArray& table, qsizetype at)
{
    return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
}

// The positions of each code point of text, surrogate pairs as one.
std::vector<std::pair<int, int>> code_points(const QString& text)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const int n = pair ? 2 : 1;
        out.emplace_back(i, n);
        i += n;
    }
    return out;
}

} // namespace

// The name table holds a count at byte 2 and a string-storage offset at byte 4, then 12-byte
// records from byte 6 (record 2 starts at 30) with platform at +0, name ID at +6, length at +8 and
// offset at +10. The first ID 6 on platform 0 or 3, read as UTF-16BE, wins; a platform 1 one is
// only the fallback.
QByteArray postscript_name(const QRawFont& font)
{
    const QByteArray name = font.fontTable("name");
    const quint16 count = be16(name, 2);
    const quint16 strings = be16(name, 4);
    QByteArray mac;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (be16(name, record + 6) != 6)
            continue;
        const quint16 platform = be16(name, record);
        const qsizetype at = strings + be16(name, record + 10);
        const QByteArray bytes = name.mid(at, be16(name, record + 8));
        if (platform == 3 || platform == 0) {
            QString s;
            for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
                s += QChar(char16_t(be16(bytes, k)));
            return s.toLatin1().replace(' ', '_');
        }
        if (platform == 1 && mac.isEmpty())
            mac = bytes;
    }
    return mac.replace(' ', '_');
}

drawn_face& drawn_glyphs::face_of(const QRawFont& font)
{
    // Family and style, joined by a newline, key a cache so each face's name table is parsed once.
    const QString key = font.familyName() + u'\n' + font.styleName();
    auto name = m_names.constFind(key);
    if (name == m_names.constEnd())
        name = m_names.insert(key, postscript_name(font));
    auto face = m_faces.find(*name);
    if (face == m_faces.end()) {
        drawn_face added;
        added.font = font;
        face = m_faces.insert(*name, std::move(added));
        // Code 0 stands for glyph 0, so a glyph's code is its index in order.
        face->order.push_back(0);
    }
    return *face;
}

void drawn_glyphs::add_first_text(drawn_face& face, quint32 glyph, const QString& text)
{
    if (glyph != 0 && !face.text.contains(glyph)) {
        face.text.insert(glyph, text);
        face.order.push_back(glyph);
    }
}

quint32 drawn_glyphs::count_drawing(drawn_face& face, quint32 glyph) const
{
    // Entries are (page, drawings so far). A page other than the last entry's opens a new entry,
    // so two drawings on page 0 and one on page 1 give (0,2),(1,1) and return 0, 1, then 0.
    std::vector<std::pair<int, quint32>>& pages = face.pages[glyph];
    if (pages.empty() || pages.back().first != m_page)
        pages.emplace_back(m_page, 0);
    return pages.back().second++;
}

void drawn_glyphs::add_glyph(drawn_face& face, quint32 glyph, const QString& text)
{
    if (glyph == 0)
        return;
    // Counted before the text checks, so drawings of the first text also take an index and an
    // other_places entry can name the n-th drawing on its page.
    const quint32 drawing = count_drawing(face, glyph);
    const auto first = face.text.constFind(glyph);
    if (first == face.text.constEnd()) {
        face.text.insert(glyph, text);
        face.order.push_back(glyph);
        return;
    }
    if (*first == text)
        return;
    QStringList& others = face.other_texts[glyph];
    qsizetype which = others.indexOf(text);
    if (which < 0) {
        others << text;
        which = others.size() - 1;
    }
    face.other_places[glyph].push_back({m_page, drawing, quint32(which)});
}

void drawn_glyphs::add(const QString& text, const QFont& font, const QPaintDevice* device)
{
    if (text.isEmpty())
        return;
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    // Lays out every line, so glyphRuns covers the whole text.
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const std::vector<std::pair<int, int>> points = code_points(text);
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : runs)
        glyphs += run.glyphIndexes().size();
    if (glyphs == qsizetype(points.size())) {
        // One glyph a character, in the order drawn.
        std::size_t p = 0;
        for (const QGlyphRun& run : runs) {
            drawn_face& face = face_of(run.rawFont());
            for (const quint32 g : run.glyphIndexes()) {
                add_glyph(face, g, text.mid(points[p].first, points[p].second));
                ++p;
            }
        }
        return;
    }
    // Ligatures or marks: the glyphs of each character, a glyph shared by neighbours read as
    // all of them. Each reads as its first text.
    for (const QGlyphRun& run : runs) {
        // Drawings are counted here because add_first_text only assigns texts; glyphs met in this
        // branch never record an other place.
        drawn_face& face = face_of(run.rawFont());
        for (const quint32 g : run.glyphIndexes())
            if (g != 0)
                count_drawing(face, g);
    }
    for (std::size_t p = 0; p < points.size(); ++p) {
        for (const QGlyphRun& run : layout.glyphRuns(points[p].first, points[p].second)) {
            drawn_face& face = face_of(run.rawFont());
            for (const quint32 g : run.glyphIndexes()) {
                if (face.text.contains(g))
                    continue;
                QString drawn = text.mid(points[p].first, points[p].second);
                // Extends the text over the following code points whose runs show the same glyph
                // in the same font: an ffi ligature glyph met at the first f reads as "ffi".
                for (std::size_t q = p + 1; q < points.size(); ++q) {
                    bool same = false;
                    for (const QGlyphRun& next : layout.glyphRuns(points[q].first, points[q].second))
                        same = same || (next.rawFont() == run.rawFont() && next.glyphIndexes().contains(g));
                    if (!same)
                        break;
                    drawn += text.mid(points[q].first, points[q].second);
                }
                add_first_text(face, g, drawn);
            }
        }
    }
}

const drawn_face* drawn_glyphs::face(const QByteArray& postscript_name) const
{
    const auto it = m_faces.constFind(postscript_name);
    return it == m_faces.constEnd() ? nullptr : &*it;
}

} // namespace print
