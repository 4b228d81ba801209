#include "platform/print/glyph_copies.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace print {
namespace {

// A font of the pages with glyphs drawn for other texts.
struct copied_font {
    qint64 object = 0; // the Type0 font
    const drawn_face* face = nullptr;
    qint64 descendant = 0;
    qint64 to_unicode = 0;
    uint next_code = 0; // the code the next copy gets: after every code of the font's own
    std::map<std::pair<uint, quint32>, uint> copy; // (the glyph's code, text) to the copy's code
};

// A glyph drawn for several texts: its texts (the first drawn first, then other_texts), and
// the one its own code reads as (the one drawn most).
struct shared_glyph {
    QStringList texts;
    quint32 read_as = 0;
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
// contents and its fonts. `text`: the file outside its streams (pdf::outside_streams), as Latin-1.
std::optional<std::vector<page_contents>> pages_of(const QByteArray& pdf, const pdf::xref_table& xref,
                                                   const QString& text)
{
    static const QRegularExpression tree(QStringLiteral("/Type /Pages\\s*/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression kid(QStringLiteral("(\\d+) 0 R"));
    static const QRegularExpression page(
        QStringLiteral("/Type /Page\\s[^>]*?/Contents (\\d+) 0 R\\s*/Resources (\\d+) 0 R"));
    static const QRegularExpression font_dict(QStringLiteral("/Font\\s*<<([^<>]*)>>"));
    static const QRegularExpression font_entry(QStringLiteral("/([^\\s/<>\\[\\]()]+)\\s+(\\d+) 0 R"));
    const QRegularExpressionMatch kids = tree.match(text);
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

bool is_blank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool is_delimiter(char c)
{
    return is_blank(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '('
           || c == ')' || c == '{' || c == '}' || c == '%';
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Whether the operator `op` stands at i (after blanks), ending there.
bool operator_at(const QByteArray& s, qsizetype i, const char (&op)[3])
{
    while (i < s.size() && is_blank(s[i]))
        ++i;
    return i + 1 < s.size() && s[i] == op[0] && s[i + 1] == op[1]
           && (i + 2 == s.size() || is_delimiter(s[i + 2]));
}

// Each glyph code a page's contents show in the fonts of `fonts`, in order: the font, the
// code and where its four hexadecimal digits stand. Qt shows each glyph as "<code> Tj" after
// a "/Fn size Tf". Read byte by byte: the contents of a long job are tens of megabytes.
void each_code(const QByteArray& s, const page_contents& page, std::map<qint64, copied_font>& fonts,
               const std::function<void(copied_font&, uint, qsizetype)>& take)
{
    copied_font* current = nullptr;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const char c = s[i];
        if (c == '/') {
            // "/name size Tf" selects a font.
            qsizetype end = i + 1;
            while (end < n && !is_delimiter(s[end]))
                ++end;
            qsizetype k = end;
            while (k < n && is_blank(s[k]))
                ++k;
            const qsizetype number = k;
            while (k < n && ((s[k] >= '0' && s[k] <= '9') || s[k] == '.' || s[k] == '-' || s[k] == '+'))
                ++k;
            if (k > number && operator_at(s, k, "Tf")) {
                const auto object = page.fonts.constFind(s.mid(i + 1, end - i - 1));
                const auto font = object == page.fonts.constEnd() ? fonts.end() : fonts.find(*object);
                current = font == fonts.end() ? nullptr : &font->second;
            }
            i = end;
            continue;
        }
        if (c == '<' && i + 1 < n && s[i + 1] == '<') {
            i += 2;
            continue;
        }
        if (c == '<') {
            qsizetype end = i + 1;
            while (end < n && hex_value(s[end]) >= 0)
                ++end;
            if (end < n && s[end] == '>' && current && (end - i - 1) % 4 == 0 && operator_at(s, end + 1, "Tj"))
                for (qsizetype at = i + 1; at < end; at += 4)
                    take(*current,
                         uint(hex_value(s[at]) << 12 | hex_value(s[at + 1]) << 8 | hex_value(s[at + 2]) << 4
                              | hex_value(s[at + 3])),
                         at);
            i = end;
            continue;
        }
        ++i;
    }
}

QByteArray hex4(uint code)
{
    return QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
}

// What a CIDFont's /W array says: "c [w w ...]" gives codes from c on a width each, "first
// last w" a run of codes one width.
struct width_entry {
    uint first = 0;
    uint last = 0;
    QList<QByteArray> widths; // one each, or one for the whole run
};

struct width_array {
    qsizetype end = -1; // where its items end in the dictionary; -1: it has none
    std::vector<width_entry> entries;
    std::size_t readable = 0; // the entries before a list out of place: those widths are read
};

width_array widths_of(const QByteArray& descendant)
{
    static const QRegularExpression w(QStringLiteral("/W \\[((?:[^\\[\\]]|\\[[^\\[\\]]*\\])*)\\]"));
    static const QRegularExpression item(QStringLiteral("\\[([^\\[\\]]*)\\]|([-+0-9.]+)"));
    width_array out;
    const QRegularExpressionMatch m = w.match(QString::fromLatin1(descendant));
    if (!m.hasMatch())
        return out;
    out.end = m.capturedEnd(1);
    bool in_place = true;
    std::vector<QString> numbers; // before a list or a run
    for (auto i = item.globalMatch(m.captured(1)); i.hasNext();) {
        const QRegularExpressionMatch t = i.next();
        if (t.capturedLength(2) > 0) {
            numbers.push_back(t.captured(2));
            if (numbers.size() == 3) {
                out.entries.push_back({numbers[0].toUInt(), numbers[1].toUInt(), {numbers[2].toLatin1()}});
                numbers.clear();
            }
            continue;
        }
        if (numbers.size() == 1) {
            const QStringList list = t.captured(1).split(u' ', Qt::SkipEmptyParts);
            if (!list.isEmpty()) {
                width_entry e;
                e.first = numbers[0].toUInt();
                e.last = e.first + uint(list.size()) - 1;
                for (const QString& width : list)
                    e.widths.push_back(width.toLatin1());
                out.entries.push_back(std::move(e));
            }
        } else if (std::exchange(in_place, false)) {
            out.readable = out.entries.size();
        }
        numbers.clear();
    }
    if (in_place)
        out.readable = out.entries.size();
    return out;
}

// The width the array gives code, if any.
std::optional<QByteArray> width_in(const width_array& widths, uint code)
{
    for (std::size_t i = 0; i < widths.readable; ++i) {
        const width_entry& e = widths.entries[i];
        if (code >= e.first && code <= e.last)
            return e.widths.size() == 1 ? e.widths.front() : e.widths[qsizetype(code - e.first)];
    }
    return std::nullopt;
}

// The CIDFont's dictionary with its own map of codes to glyphs, and each copy's code as wide
// as its glyph's.
QByteArray with_copies(QByteArray descendant, qint64 map, const std::map<uint, uint>& own_code_of)
{
    descendant.replace("/CIDToGIDMap /Identity", "/CIDToGIDMap " + QByteArray::number(map) + " 0 R");
    const width_array widths = widths_of(descendant);
    if (widths.end < 0)
        return descendant; // every code the default width
    QByteArray added;
    for (const auto& [code, glyph] : own_code_of)
        if (const std::optional<QByteArray> width = width_in(widths, glyph))
            added += QByteArray::number(code) + " [" + *width + "]\n";
    descendant.insert(widths.end, added);
    return descendant;
}

// The highest code a CIDFont's /W array gives a width, if any.
std::optional<uint> last_code_in(const QByteArray& descendant)
{
    std::optional<uint> last;
    for (const width_entry& e : widths_of(descendant).entries)
        last = std::max(last.value_or(0), e.last);
    return last;
}

} // namespace

glyph_copies copies_of_shared_glyphs(const QByteArray& pdf, const pdf::xref_table& xref,
                                     const std::vector<numbered_font>& numbered)
{
    glyph_copies out;
    std::map<qint64, const numbered_font*> wanted; // by map object
    for (const numbered_font& f : numbered)
        if (!f.face->other_places.isEmpty())
            wanted[f.to_unicode] = &f;
    if (wanted.empty())
        return out;

    // The Type0 fonts of those maps, each map of one font only, drawn through an identity map
    // of codes to glyphs that a map of its own can take the place of.
    static const QRegularExpression type0(QStringLiteral(
        "(\\d+) 0 obj\\s*<<\\s*/Type /Font\\s*/Subtype /Type0\\s[^>]*?/DescendantFonts \\[(\\d+) 0 R\\][^>]*?/ToUnicode (\\d+) 0 R"));
    std::map<qint64, copied_font> fonts; // by Type0 object
    std::map<qint64, int> uses;          // by map object
    const QString text = QString::fromLatin1(pdf::outside_streams(pdf, xref));
    for (auto m = type0.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch f = m.next();
        const qint64 map = f.captured(3).toLongLong();
        ++uses[map];
        const auto face = wanted.find(map);
        if (face == wanted.end())
            continue;
        copied_font font;
        font.object = f.captured(1).toLongLong();
        font.face = face->second->face;
        font.descendant = f.captured(2).toLongLong();
        font.to_unicode = map;
        font.next_code = std::max(uint(font.face->order.size()), face->second->codes);
        fonts[f.captured(1).toLongLong()] = std::move(font);
    }
    for (auto f = fonts.begin(); f != fonts.end();) {
        const QByteArray descendant = object_text(pdf, xref, f->second.descendant);
        // Qt's /W gives a width to every glyph of the font: copies' codes come after all.
        if (const std::optional<uint> last = last_code_in(descendant))
            f->second.next_code = std::max(f->second.next_code, *last + 1);
        const bool usable = uses[f->second.to_unicode] == 1 && descendant.contains("/CIDToGIDMap /Identity");
        f = usable ? std::next(f) : fonts.erase(f);
    }
    if (fonts.empty())
        return out;
    const std::optional<std::vector<page_contents>> pages = pages_of(pdf, xref, text);
    if (!pages)
        return out;

    // Each glyph's own code reads as the text drawn with it most; only the pages that drew it
    // for another text change. By page, by font and code: the text of each of its drawings.
    using drawings = std::vector<quint32>;
    std::map<int, std::map<std::pair<qint64, uint>, drawings>> changes;
    std::map<std::pair<qint64, uint>, shared_glyph> shared;
    for (auto& [object, f] : fonts) {
        const drawn_face& face = *f.face;
        for (uint code = 1; code < face.order.size(); ++code) {
            const quint32 glyph = face.order[code];
            const auto places = face.other_places.constFind(glyph);
            if (places == face.other_places.constEnd())
                continue;
            shared_glyph g;
            g.texts = QStringList{face.text.value(glyph)} + face.other_texts.value(glyph);
            std::vector<qint64> times(std::size_t(g.texts.size()), 0);
            for (const auto& [page, n] : face.pages.value(glyph))
                times[0] += n;
            for (const other_place& p : *places) {
                ++times[p.text + 1];
                --times[0];
            }
            g.read_as = quint32(std::max_element(times.begin(), times.end()) - times.begin());
            auto place = places->begin();
            for (const auto& [page, n] : face.pages.value(glyph)) {
                drawings texts(n, 0);
                for (; place != places->end() && place->page == page; ++place)
                    if (place->drawing < n)
                        texts[place->drawing] = place->text + 1;
                if (std::any_of(texts.begin(), texts.end(), [&](quint32 t) { return t != g.read_as; })
                    && page < int(pages->size()))
                    changes[page][{object, code}] = std::move(texts);
            }
            if (g.read_as != 0)
                out.codes[f.to_unicode][code] = g.texts[qsizetype(g.read_as)];
            shared[{object, code}] = std::move(g);
        }
    }

    for (auto& [page, wanted_changes] : changes) {
        const page_contents& contents = (*pages)[std::size_t(page)];
        const std::optional<pdf::stream_object> s = pdf::stream_at(pdf, xref, contents.contents);
        if (!s)
            continue;
        const QByteArray stored = pdf.mid(s->data_at, s->data_length);
        const bool flate = s->dictionary.contains("/FlateDecode");
        if (!flate && s->dictionary.contains("/Filter"))
            continue;
        std::optional<QByteArray> data = flate ? pdf::inflated(stored) : std::optional<QByteArray>(stored);
        if (!data)
            continue;
        // A code the page shows another number of times than the record drew its glyph there
        // is left as it is.
        std::map<std::pair<qint64, uint>, quint32> seen;
        const auto key = [](const copied_font& f, uint code) { return std::pair{f.object, code}; };
        each_code(*data, contents, fonts, [&](copied_font& f, uint code, qsizetype) { ++seen[key(f, code)]; });
        for (auto c = wanted_changes.begin(); c != wanted_changes.end();)
            c = seen[c->first] == c->second.size() ? std::next(c) : wanted_changes.erase(c);
        seen.clear();
        bool changed = false;
        each_code(*data, contents, fonts, [&](copied_font& f, uint code, qsizetype at) {
            const std::pair<qint64, uint> which = key(f, code);
            const quint32 drawing = seen[which]++;
            const auto wanted_change = wanted_changes.find(which);
            if (wanted_change == wanted_changes.end())
                return;
            const quint32 text = wanted_change->second[drawing];
            if (text == shared[which].read_as)
                return;
            auto copy = f.copy.find({code, text});
            if (copy == f.copy.end()) {
                if (f.next_code > 0xFFFF)
                    return;
                copy = f.copy.emplace(std::pair{code, text}, f.next_code++).first;
                out.codes[f.to_unicode][copy->second] = shared[which].texts[qsizetype(text)];
            }
            data->replace(at, 4, hex4(copy->second));
            changed = true;
        });
        if (changed)
            out.replaced[contents.contents] = pdf::stream_object_text(
                contents.contents, flate ? QByteArray("/Filter /FlateDecode") : QByteArray(),
                flate ? pdf::deflated(*data) : *data);
    }

    for (auto& [object, f] : fonts) {
        if (f.copy.empty())
            continue;
        // A code of the font's own is its glyph; each copy's code is its glyph's.
        const uint own = f.next_code - uint(f.copy.size());
        QByteArray map(qsizetype(f.next_code) * 2, '\0');
        for (uint code = 0; code < own; ++code) {
            map[2 * code] = char(code >> 8);
            map[2 * code + 1] = char(code & 0xFF);
        }
        std::map<uint, uint> code_of_copy;
        for (const auto& [copied, code] : f.copy) {
            const uint glyph_code = copied.first;
            code_of_copy[code] = glyph_code;
            map[2 * code] = char(glyph_code >> 8);
            map[2 * code + 1] = char(glyph_code & 0xFF);
        }
        const qint64 number = xref.next_number() + qint64(out.added.size());
        out.added.push_back(pdf::stream_object_text(number, {}, map));
        out.replaced[f.descendant] = with_copies(object_text(pdf, xref, f.descendant), number, code_of_copy);
    }
    return out;
}

} // namespace print
