#include "platform/print/pdf_text_map.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace print {
namespace {

// One cross-reference section, as Qt writes it: the offsets of objects first, first + 1, ...
struct xref_table {
    qsizetype at = 0; // where "xref" starts
    qsizetype entries_at = 0;
    qint64 first = 0;
    std::vector<qint64> offsets;
};

qsizetype skip_blanks(const QByteArray& s, qsizetype i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
        ++i;
    return i;
}

// The decimal number at i, with the position after it.
std::optional<std::pair<qint64, qsizetype>> number_at(const QByteArray& s, qsizetype i)
{
    const qsizetype from = i;
    qint64 n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - from < 18)
        n = n * 10 + (s[i++] - '0');
    if (i == from)
        return std::nullopt;
    return std::pair{n, i};
}

std::optional<xref_table> read_xref(const QByteArray& pdf)
{
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return std::nullopt;
    const auto at = number_at(pdf, skip_blanks(pdf, start + 9));
    if (!at || at->first >= start || !pdf.mid(at->first).startsWith("xref"))
        return std::nullopt;
    xref_table x;
    x.at = at->first;
    const auto first = number_at(pdf, skip_blanks(pdf, x.at + 4));
    if (!first)
        return std::nullopt;
    const auto count = number_at(pdf, skip_blanks(pdf, first->second + 1));
    if (!count)
        return std::nullopt;
    x.first = first->first;
    // Each entry is 20 bytes: ten digits of offset, five of generation, n or f, two of line end.
    x.entries_at = skip_blanks(pdf, count->second);
    if (x.entries_at + count->first * 20 > start)
        return std::nullopt;
    for (qint64 i = 0; i < count->first; ++i) {
        const qsizetype e = x.entries_at + i * 20;
        const auto offset = number_at(pdf, e);
        if (!offset || offset->second != e + 10)
            return std::nullopt;
        x.offsets.push_back(pdf[e + 17] == 'n' ? offset->first : -1);
    }
    return x;
}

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

// The map of a font the pages drew with, each glyph read as the text it was drawn for;
// nothing when that changes nothing. Qt numbers a font's glyphs in the order first drawn, which
// the record follows; where the map's own entries say otherwise, only those entries are mended.
std::optional<QByteArray> mended_cmap(const QByteArray& stream, const drawn_face& face)
{
    std::optional<cmap_text> cmap = read_cmap(stream);
    if (!cmap)
        return std::nullopt;
    bool in_order = true;
    for (const auto& [code, text] : cmap->glyphs) {
        if (code == 0)
            continue;
        const std::optional<quint32> glyph = glyph_of(face, text);
        if (code >= face.order.size() || (glyph && *glyph != face.order[code]))
            in_order = false;
    }
    glyph_map drawn = cmap->glyphs;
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
    if (drawn == cmap->glyphs)
        return std::nullopt;
    cmap->glyphs = std::move(drawn);
    return write_cmap(*cmap);
}

// A stream object as Qt writes it: "N 0 obj\n<< /Length L >>\nstream\n" data "...endobj".
struct stream_object {
    qsizetype start = 0;
    qsizetype data_at = 0;
    qsizetype data_length = 0;
    qsizetype end = 0; // after "endobj"
};

std::optional<stream_object> stream_object_at(const QByteArray& pdf, qint64 number, qint64 offset)
{
    static const QRegularExpression head(
        QStringLiteral("^(\\d+) 0 obj\\s*<<\\s*/Length (\\d+)\\s*>>\\s*stream\\r?\\n"));
    if (offset < 0 || offset >= pdf.size())
        return std::nullopt;
    const QString start = QString::fromLatin1(pdf.mid(offset, 80));
    const QRegularExpressionMatch m = head.match(start);
    if (!m.hasMatch() || m.captured(1).toLongLong() != number)
        return std::nullopt;
    stream_object o;
    o.start = offset;
    o.data_at = offset + m.capturedLength(0);
    o.data_length = m.captured(2).toLongLong();
    const qsizetype after = o.data_at + o.data_length;
    const qsizetype endobj = pdf.indexOf("endobj", after);
    if (after > pdf.size() || endobj < 0 || pdf.indexOf("endstream", after) != skip_blanks(pdf, after))
        return std::nullopt;
    o.end = endobj + 6;
    return o;
}

} // namespace

QByteArray with_drawn_characters(const QByteArray& pdf, const drawn_glyphs& drawn)
{
    const std::optional<xref_table> xref = read_xref(pdf);
    if (!xref)
        return pdf;
    // The maps' objects, each once, in the order they stand in the file, with the font each
    // belongs to (Qt writes the name and the map in one dictionary).
    static const QRegularExpression reference(
        QStringLiteral("/BaseFont /([^\\s/<>\\[\\]()]+)[^>]*?/ToUnicode (\\d+) 0 R"),
        QRegularExpression::DotMatchesEverythingOption);
    std::map<qsizetype, std::pair<stream_object, QByteArray>> mended;
    const QString names = QString::fromLatin1(pdf.left(xref->at));
    for (auto refs = reference.globalMatch(names); refs.hasNext();) {
        const QRegularExpressionMatch ref = refs.next();
        const drawn_face* face = drawn.face(ref.captured(1).toLatin1());
        const qint64 number = ref.captured(2).toLongLong();
        if (!face)
            continue;
        const qint64 index = number - xref->first;
        if (index < 0 || index >= qint64(xref->offsets.size()))
            continue;
        const std::optional<stream_object> o = stream_object_at(pdf, number, xref->offsets[index]);
        if (!o || mended.count(o->start))
            continue;
        if (std::optional<QByteArray> cmap = mended_cmap(pdf.mid(o->data_at, o->data_length), *face))
            mended[o->start] = {*o, QByteArray::number(number) + " 0 obj\n<< /Length "
                                        + QByteArray::number(cmap->size()) + " >>\nstream\n" + *cmap
                                        + pdf.mid(o->data_at + o->data_length, o->end - o->data_at - o->data_length)};
    }
    if (mended.empty())
        return pdf;
    // The file again with the maps replaced, each object after one moved by what it grew.
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    std::vector<std::pair<qsizetype, qsizetype>> shifts; // (old offset from, shift)
    qsizetype copied = 0;
    qsizetype shift = 0;
    for (const auto& [start, replaced] : mended) {
        const auto& [o, bytes] = replaced;
        out += pdf.mid(copied, o.start - copied);
        out += bytes;
        copied = o.end;
        shift += bytes.size() - (o.end - o.start);
        shifts.emplace_back(o.end, shift);
    }
    out += pdf.mid(copied, xref->at - copied);
    const auto moved = [&](qint64 offset) {
        qint64 by = 0;
        for (const auto& [from, s] : shifts)
            if (offset >= from)
                by = s;
        return offset + by;
    };
    const qsizetype new_xref = out.size();
    out += pdf.mid(xref->at, xref->entries_at - xref->at);
    for (std::size_t i = 0; i < xref->offsets.size(); ++i) {
        const qsizetype e = xref->entries_at + qsizetype(i) * 20;
        if (xref->offsets[i] < 0) {
            out += pdf.mid(e, 20);
            continue;
        }
        out += QByteArray::number(moved(xref->offsets[i])).rightJustified(10, '0');
        out += pdf.mid(e + 10, 10);
    }
    const qsizetype after_entries = xref->entries_at + qsizetype(xref->offsets.size()) * 20;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    out += pdf.mid(after_entries, startxref - after_entries);
    out += "startxref\n" + QByteArray::number(new_xref) + "\n%%EOF\n";
    return out;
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
