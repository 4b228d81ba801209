#include "platform/print/pdf_text_map.h"

#include "platform/print/glyph_copies.h"
#include "platform/print/pdf_objects.h"

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace print {
namespace {

// A ToUnicode stream's map: glyph code to the UTF-16 it reads as.
using glyph_map = std::map<uint, QString>;

QString from_hex_utf16(QStringView hex)
{
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return out;
}

QByteArray to_hex_utf16(const QString& s)
{
    QByteArray out;
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out;
}

// The bfchar and bfrange entries of a map, with the text before the first and after the last.
struct cmap_text {
    QByteArray head;
    QByteArray tail;
    glyph_map glyphs;
};

std::optional<cmap_text> read_cmap(const QByteArray& stream)
{
    static const QRegularExpression block(
        QStringLiteral("(\\d+)\\s+beginbf(char|range)\\s(.*?)endbf\\2\\s*"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range_entry(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression char_entry(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression hex_item(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const QString text = QString::fromLatin1(stream);
    cmap_text out;
    qsizetype first = -1;
    qsizetype end = -1;
    for (auto blocks = block.globalMatch(text); blocks.hasNext();) {
        const QRegularExpressionMatch b = blocks.next();
        if (first < 0)
            first = b.capturedStart();
        end = b.capturedEnd();
        const QString body = b.captured(3);
        if (b.captured(2) == QStringLiteral("char")) {
            for (auto e = char_entry.globalMatch(body); e.hasNext();) {
                const QRegularExpressionMatch m = e.next();
                out.glyphs[m.captured(1).toUInt(nullptr, 16)] = from_hex_utf16(m.captured(2));
            }
            continue;
        }
        for (auto e = range_entry.globalMatch(body); e.hasNext();) {
            const QRegularExpressionMatch m = e.next();
            const uint lo = m.captured(1).toUInt(nullptr, 16);
            const uint hi = m.captured(2).toUInt(nullptr, 16);
            if (hi < lo || hi - lo > 0xFFFF)
                return std::nullopt;
            if (m.capturedLength(3) > 0) {
                // Consecutive glyphs to consecutive characters: the last code unit counts on.
                QString s = from_hex_utf16(m.captured(3));
                if (s.isEmpty())
                    return std::nullopt;
                for (uint g = lo; g <= hi; ++g) {
                    out.glyphs[g] = s;
                    s.back() = QChar(char16_t(s.back().unicode() + 1));
                }
                continue;
            }
            uint g = lo;
            for (auto items = hex_item.globalMatch(m.captured(4)); items.hasNext() && g <= hi; ++g)
                out.glyphs[g] = from_hex_utf16(items.next().captured(1));
        }
    }
    if (first < 0)
        return std::nullopt;
    out.head = stream.left(first);
    out.tail = stream.mid(end);
    return out;
}

QByteArray write_cmap(const cmap_text& cmap)
{
    QByteArray out = cmap.head;
    std::vector<std::pair<uint, QString>> entries(cmap.glyphs.begin(), cmap.glyphs.end());
    // A block holds at most 100 entries.
    for (std::size_t i = 0; i < entries.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
        out += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (std::size_t k = i; k < i + n; ++k)
            out += '<' + QByteArray::number(entries[k].first, 16).toUpper().rightJustified(4, '0') + "> <"
                   + to_hex_utf16(entries[k].second) + ">\n";
        out += "endbfchar\n";
    }
    return out + cmap.tail;
}

// The glyph a map's entry names: the font's glyph for the one code point Qt wrote, if any.
std::optional<quint32> glyph_of(const drawn_face& face, const QString& text)
{
    const QList<uint> units = text.toUcs4();
    if (units.size() != 1 || units.front() == 0)
        return std::nullopt;
    const QList<quint32> glyphs = face.font.glyphIndexesForString(text);
    if (glyphs.size() != 1 || glyphs.front() == 0)
        return std::nullopt;
    return glyphs.front();
}

// Whether the map's own entries agree with the record's numbering of the font's glyphs (Qt
// numbers them in the order first drawn, which the record follows).
bool numbered_as_recorded(const cmap_text& cmap, const drawn_face& face)
{
    for (const auto& [code, text] : cmap.glyphs) {
        if (code == 0)
            continue;
        const std::optional<quint32> glyph = glyph_of(face, text);
        if (code >= face.order.size() || (glyph && *glyph != face.order[code]))
            return false;
    }
    return true;
}

// The map of a font the pages drew with, each glyph read as the text it was drawn for, and
// each code of `copies` as its text; nothing when that changes nothing. Where the map's own
// entries say otherwise than the record's numbering, only those entries are mended.
std::optional<QByteArray> mended_cmap(cmap_text cmap, const drawn_face& face, bool in_order,
                                      const std::map<uint, QString>& copies)
{
    glyph_map drawn = cmap.glyphs;
    const uint codes = in_order ? uint(face.order.size()) : 0;
    for (uint code = 1; code < codes; ++code)
        if (const auto t = face.text.constFind(face.order[code]); t != face.text.constEnd())
            drawn[code] = *t;
    if (!in_order) {
        for (auto& [code, text] : drawn)
            if (const std::optional<quint32> glyph = glyph_of(face, text))
                if (const auto t = face.text.constFind(*glyph); t != face.text.constEnd())
                    text = *t;
    }
    for (const auto& [code, text] : copies)
        drawn[code] = text;
    if (drawn == cmap.glyphs)
        return std::nullopt;
    cmap.glyphs = std::move(drawn);
    return write_cmap(cmap);
}

// A font's map in the file.
struct font_map {
    qint64 number = 0;
    const drawn_face* face = nullptr;
    cmap_text cmap;
    bool in_order = false;
};

// The objects to replace and add so that the file reads back as drawn (none: as it is).
glyph_copies mending_of(const QByteArray& pdf, const pdf::xref_table& xref, const drawn_glyphs& drawn)
{
    // The maps' objects, each once, with the font each belongs to (Qt writes the name and the
    // map in one dictionary).
    static const QRegularExpression reference(
        QStringLiteral("/BaseFont /([^\\s/<>\\[\\]()]+)[^>]*?/ToUnicode (\\d+) 0 R"),
        QRegularExpression::DotMatchesEverythingOption);
    std::map<qint64, font_map> maps;
    const QString names = QString::fromLatin1(pdf::outside_streams(pdf, xref));
    for (auto refs = reference.globalMatch(names); refs.hasNext();) {
        const QRegularExpressionMatch ref = refs.next();
        const drawn_face* face = drawn.face(ref.captured(1).toLatin1());
        const qint64 number = ref.captured(2).toLongLong();
        if (!face || maps.count(number))
            continue;
        const std::optional<pdf::stream_object> o = pdf::stream_at(pdf, xref, number);
        if (!o || o->dictionary.contains("/Filter"))
            continue;
        std::optional<cmap_text> cmap = read_cmap(pdf.mid(o->data_at, o->data_length));
        if (!cmap)
            continue;
        const bool in_order = numbered_as_recorded(*cmap, *face);
        maps[number] = {number, face, std::move(*cmap), in_order};
    }
    // A glyph drawn for several texts reads as the first; each place drawn for another gets
    // a copy of it that reads as that text.
    std::vector<numbered_font> numbered;
    for (const auto& [number, map] : maps)
        if (map.in_order)
            numbered.push_back({number, map.face,
                                map.cmap.glyphs.empty() ? 0u : map.cmap.glyphs.rbegin()->first + 1});
    glyph_copies copies = copies_of_shared_glyphs(pdf, xref, numbered);
    for (const auto& [number, map] : maps) {
        const auto extra = copies.codes.find(number);
        static const std::map<uint, QString> none;
        if (std::optional<QByteArray> cmap =
                mended_cmap(map.cmap, *map.face, map.in_order, extra == copies.codes.end() ? none : extra->second))
            copies.replaced[number] = pdf::stream_object_text(number, {}, *cmap);
    }
    return copies;
}

} // namespace

QByteArray with_drawn_characters(const QByteArray& pdf, const drawn_glyphs& drawn)
{
    const std::optional<pdf::xref_table> xref = pdf::read_xref(pdf);
    if (!xref)
        return pdf;
    const glyph_copies copies = mending_of(pdf, *xref, drawn);
    if (copies.replaced.empty() && copies.added.empty())
        return pdf;
    return pdf::rewritten(pdf, *xref, copies.replaced, copies.added);
}

bool write_with_drawn_characters(QIODevice& out, const QByteArray& pdf, const drawn_glyphs& drawn,
                                 const std::function<bool(qint64)>& written)
{
    const std::optional<pdf::xref_table> xref = pdf::read_xref(pdf);
    if (!xref)
        return out.write(pdf) == pdf.size() && (!written || written(pdf.size()));
    const glyph_copies copies = mending_of(pdf, *xref, drawn);
    return pdf::write_rewritten(out, pdf, *xref, copies.replaced, copies.added, written);
}


bool mend_pdf_text(const QString& path, const drawn_glyphs& drawn)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = in.readAll();
    in.close();
    const QByteArray mended = with_drawn_characters(pdf, drawn);
    if (mended == pdf)
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(mended) == mended.size() && out.commit();
}

} // namespace print
