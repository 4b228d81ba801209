#include "platform/print/glyph_copies.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

namespace print {
namespace {

// A font of the pages with glyphs drawn for other texts.
struct copied_font {
    const drawn_face* face = nullptr;
    qint64 descendant = 0;
    qint64 to_unicode = 0;
    QHash<uint, quint32> code_of;  // glyph to code, for the glyphs with other places
    QHash<uint, uint> seen;         // code to times the contents show it
    QHash<quint32, std::size_t> at; // glyph to its next other place
    std::map<std::pair<quint32, quint32>, uint> copy; // (glyph, other text) to its new code
    uint own_codes = 0; // the font's codes: copies take the ones after
    uint next_code = 0;
};

struct page_contents {
    qint64 contents = 0;
    QHash<QByteArray, qint64> fonts; // resource name to font object
};

QByteArray object_text(const QByteArray& pdf, const pdf::xref_table& xref, qint64 number)
{
    const std::optional<pdf::object_span> span = pdf::object_at(pdf, xref, number);
    return span ? pdf.mid(span->start, span->end - span->start) : QByteArray();
}

// The pages in order (the first /Pages tree's kids, as Qt writes a flat one), each with its
// contents and its fonts.
std::optional<std::vector<page_contents>> pages_of(const QByteArray& pdf, const pdf::xref_table& xref)
{
    static const QRegularExpression tree(QStringLiteral("/Type /Pages\\s*/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression kid(QStringLiteral("(\\d+) 0 R"));
    static const QRegularExpression page(
        QStringLiteral("/Type /Page\\s[^>]*?/Contents (\\d+) 0 R\\s*/Resources (\\d+) 0 R"));
    static const QRegularExpression font_dict(QStringLiteral("/Font\\s*<<([^<>]*)>>"));
    static const QRegularExpression font_entry(QStringLiteral("/([^\\s/<>\\[\\]()]+)\\s+(\\d+) 0 R"));
    const QRegularExpressionMatch kids = tree.match(QString::fromLatin1(pdf.left(xref.at)));
    if (!kids.hasMatch())
        return std::nullopt;
    std::vector<page_contents> pages;
    for (auto k = kid.globalMatch(kids.captured(1)); k.hasNext();) {
        const QRegularExpressionMatch p =
            page.match(QString::fromLatin1(object_text(pdf, xref, k.next().captured(1).toLongLong())));
        if (!p.hasMatch())
            return std::nullopt;
        page_contents out;
        out.contents = p.captured(1).toLongLong();
        const QString resources = QString::fromLatin1(object_text(pdf, xref, p.captured(2).toLongLong()));
        if (resources.isEmpty())
            return std::nullopt;
        if (const QRegularExpressionMatch f = font_dict.match(resources); f.hasMatch())
            for (auto e = font_entry.globalMatch(f.captured(1)); e.hasNext();) {
                const QRegularExpressionMatch entry = e.next();
                out.fonts.insert(entry.captured(1).toLatin1(), entry.captured(2).toLongLong());
            }
        pages.push_back(std::move(out));
    }
    return pages;
}

// Each glyph code a page's contents show in the fonts of `fonts`, in order: the font, the
// code and where its four hexadecimal digits stand. Qt shows each glyph as "<code> Tj" after
// a "/Fn size Tf".
void each_code(const QByteArray& contents, const page_contents& page,
               std::map<qint64, copied_font>& fonts,
               const std::function<void(copied_font&, uint, qsizetype)>& take)
{
    static const QRegularExpression token(
        QStringLiteral("/([^\\s/<>\\[\\]()]+)\\s+[-+0-9.]+\\s+Tf\\b|<([0-9A-Fa-f]*)>\\s*Tj\\b"));
    copied_font* current = nullptr;
    const QString text = QString::fromLatin1(contents);
    for (auto m = token.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch t = m.next();
        if (t.capturedLength(1) > 0) {
            const auto object = page.fonts.constFind(t.captured(1).toLatin1());
            const auto font = object == page.fonts.constEnd() ? fonts.end() : fonts.find(*object);
            current = font == fonts.end() ? nullptr : &font->second;
            continue;
        }
        if (!current)
            continue;
        const qsizetype digits = t.capturedStart(2);
        for (qsizetype i = 0; i + 4 <= t.capturedLength(2); i += 4)
            take(*current, t.captured(2).mid(i, 4).toUInt(nullptr, 16), digits + i);
    }
}

// The width a CIDFont's /W array gives code, if any: "c [w w ...]" gives codes from c on,
// "first last w" a run of codes one width.
std::optional<QByteArray> width_in(const QString& widths, uint code)
{
    static const QRegularExpression item(QStringLiteral("\\[([^\\[\\]]*)\\]|([-+0-9.]+)"));
    std::vector<QString> numbers; // before a list or a run
    for (auto m = item.globalMatch(widths); m.hasNext();) {
        const QRegularExpressionMatch i = m.next();
        if (i.capturedLength(2) > 0) {
            numbers.push_back(i.captured(2));
            if (numbers.size() == 3) {
                if (code >= numbers[0].toUInt() && code <= numbers[1].toUInt())
                    return numbers[2].toLatin1();
                numbers.clear();
            }
            continue;
        }
        if (numbers.size() != 1)
            return std::nullopt;
        const uint first = numbers[0].toUInt();
        const QStringList list = i.captured(1).split(u' ', Qt::SkipEmptyParts);
        if (code >= first && code - first < uint(list.size()))
            return list[qsizetype(code - first)].toLatin1();
        numbers.clear();
    }
    return std::nullopt;
}

// The CIDFont's dictionary with its own map of codes to glyphs, and each copy's code as wide
// as its glyph's.
QByteArray with_copies(QByteArray descendant, qint64 map, const std::map<uint, uint>& glyph_of_code)
{
    descendant.replace("/CIDToGIDMap /Identity", "/CIDToGIDMap " + QByteArray::number(map) + " 0 R");
    static const QRegularExpression w(QStringLiteral("/W \\[((?:[^\\[\\]]|\\[[^\\[\\]]*\\])*)\\]"));
    const QRegularExpressionMatch m = w.match(QString::fromLatin1(descendant));
    if (!m.hasMatch())
        return descendant; // every code the default width
    QByteArray added;
    for (const auto& [code, glyph] : glyph_of_code)
        if (const std::optional<QByteArray> width = width_in(m.captured(1), glyph))
            added += QByteArray::number(code) + " [" + *width + "]\n";
    descendant.insert(m.capturedEnd(1), added);
    return descendant;
}

QByteArray hex4(uint code)
{
    return QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
}

} // namespace

glyph_copies copies_of_shared_glyphs(const QByteArray& pdf, const pdf::xref_table& xref,
                                     const std::vector<numbered_font>& numbered)
{
    glyph_copies out;
    std::map<qint64, const drawn_face*> wanted; // by map object
    for (const numbered_font& f : numbered)
        if (!f.face->other_places.isEmpty())
            wanted[f.to_unicode] = f.face;
    if (wanted.empty())
        return out;

    // The Type0 fonts of those maps, each map of one font only, drawn through an identity map
    // of codes to glyphs that a map of its own can take the place of.
    static const QRegularExpression type0(QStringLiteral(
        "(\\d+) 0 obj\\s*<<\\s*/Type /Font\\s*/Subtype /Type0\\s[^>]*?/DescendantFonts \\[(\\d+) 0 R\\][^>]*?/ToUnicode (\\d+) 0 R"));
    std::map<qint64, copied_font> fonts; // by Type0 object
    std::map<qint64, int> uses;          // by map object
    const QString text = QString::fromLatin1(pdf.left(xref.at));
    for (auto m = type0.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch f = m.next();
        const qint64 map = f.captured(3).toLongLong();
        ++uses[map];
        const auto face = wanted.find(map);
        if (face == wanted.end())
            continue;
        copied_font font;
        font.face = face->second;
        font.descendant = f.captured(2).toLongLong();
        font.to_unicode = map;
        font.next_code = uint(font.face->order.size());
        for (uint code = 1; code < font.face->order.size(); ++code)
            if (font.face->other_places.contains(font.face->order[code]))
                font.code_of.insert(font.face->order[code], code);
        fonts[f.captured(1).toLongLong()] = std::move(font);
    }
    std::erase_if(fonts, [&](const auto& f) {
        return uses[f.second.to_unicode] != 1
               || !object_text(pdf, xref, f.second.descendant).contains("/CIDToGIDMap /Identity");
    });
    if (fonts.empty())
        return out;
    const std::optional<std::vector<page_contents>> pages = pages_of(pdf, xref);
    if (!pages)
        return out;
    std::vector<std::pair<pdf::stream_object, QByteArray>> contents;
    for (const page_contents& page : *pages) {
        const std::optional<pdf::stream_object> s = pdf::stream_at(pdf, xref, page.contents);
        if (!s)
            return out;
        const QByteArray data = pdf.mid(s->data_at, s->data_length);
        std::optional<QByteArray> plain =
            s->dictionary.contains("/FlateDecode") ? pdf::inflated(data) : std::optional<QByteArray>(data);
        if (!plain || (s->dictionary.contains("/Filter") && !s->dictionary.contains("/FlateDecode")))
            return out;
        contents.emplace_back(*s, std::move(*plain));
    }

    // Only glyphs the contents show as often as the record drew them are told apart: the
    // record's count of a glyph's drawings then names the same places.
    for (std::size_t i = 0; i < contents.size(); ++i)
        each_code(contents[i].second, (*pages)[i], fonts, [](copied_font& f, uint code, qsizetype) {
            ++f.seen[code];
            // A copy's code comes after every code the font shows, recorded or not.
            f.next_code = std::max(f.next_code, code + 1);
        });
    for (auto& [object, f] : fonts)
        for (auto g = f.code_of.begin(); g != f.code_of.end();) {
            if (f.seen.value(g.value()) != f.face->times.value(g.key()))
                g = f.code_of.erase(g);
            else
                ++g;
        }
    for (auto& [object, f] : fonts) {
        f.seen.clear();
        f.own_codes = f.next_code;
    }

    for (std::size_t i = 0; i < contents.size(); ++i) {
        QByteArray& data = contents[i].second;
        bool changed = false;
        each_code(data, (*pages)[i], fonts, [&](copied_font& f, uint code, qsizetype at) {
            const quint32 drawing = f.seen[code]++;
            if (code >= f.face->order.size())
                return;
            const quint32 glyph = f.face->order[code];
            if (!f.code_of.contains(glyph))
                return;
            const std::vector<std::pair<quint32, quint32>>& places = f.face->other_places[glyph];
            std::size_t& next = f.at[glyph];
            if (next >= places.size() || places[next].first != drawing)
                return;
            const quint32 which = places[next++].second;
            auto copy = f.copy.find({glyph, which});
            if (copy == f.copy.end()) {
                if (f.next_code > 0xFFFF)
                    return;
                copy = f.copy.emplace(std::pair{glyph, which}, f.next_code++).first;
            }
            data.replace(at, 4, hex4(copy->second));
            changed = true;
        });
        if (changed) {
            const qint64 number = (*pages)[i].contents;
            out.replaced[number] =
                pdf::stream_object_text(number, "/Filter /FlateDecode", pdf::deflated(data));
        }
    }

    for (auto& [object, f] : fonts) {
        if (f.copy.empty())
            continue;
        // Codes below the font's own count are its glyphs; each copy's code is its glyph's.
        QByteArray map(qsizetype(f.next_code) * 2, '\0');
        for (uint code = 0; code < f.own_codes; ++code) {
            map[2 * code] = char(code >> 8);
            map[2 * code + 1] = char(code & 0xFF);
        }
        std::map<uint, uint> glyph_of_code;
        for (const auto& [copied, code] : f.copy) {
            const uint glyph = f.code_of.value(copied.first);
            glyph_of_code[code] = glyph;
            map[2 * code] = char(glyph >> 8);
            map[2 * code + 1] = char(glyph & 0xFF);
            out.codes[f.to_unicode][code] = f.face->other_texts.value(copied.first).value(qsizetype(copied.second));
        }
        const qint64 number = xref.next_number() + qint64(out.added.size());
        out.added.push_back(pdf::stream_object_text(number, {}, map));
        out.replaced[f.descendant] = with_copies(object_text(pdf, xref, f.descendant), number, glyph_of_code);
    }
    return out;
}

} // namespace print
