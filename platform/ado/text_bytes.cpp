/*
 * Converts texts to the UTF-8 bytes the file database stores and back, using Qt's converters when
 * no lone surrogate is present and a hand-written coder otherwise. The coder writes each code
 * point, surrogates included, in its shortest UTF-8 form and reads it back to the same value.
 */
#include "platform/ado/text_bytes.h"

namespace ado {
namespace {

// Example: the lone unit U+D800 takes the three-byte branch and comes out as ED A0 80.
void append_code_point(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Only the three-byte form of a surrogate (ED A0..BF xx) is beyond strict UTF-8 here.
bool holds_surrogate_bytes(const char* bytes, std::size_t size)
{
    // ED followed by A0 or more is the lead of U+D800..U+DFFF, and a single hit sends the whole
    // text down the slow path.
    for (std::size_t i = 0; i + 1 < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) == 0xED &&
            static_cast<unsigned char>(bytes[i + 1]) >= 0xA0)
            return true;
    return false;
}

} // namespace

QByteArray text_to_bytes(QStringView text)
{
    if (text.isValidUtf16())
        return text.toUtf8();
    QByteArray out;
    // Each UTF-16 unit gives at most three bytes and a pair of units four, so this room is always
    // enough.
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Only a high unit directly followed by a low one is joined; any other surrogate is
        // written as its own code point.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            append_code_point(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            append_code_point(out, unit);
        }
    }
    return out;
}

void code_points_of(const char* bytes, std::size_t size, std::vector<char32_t>& out)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = b[i];
        // The lead byte alone sets the length, and the bytes after it are taken as its
        // continuation: ED A0 80 gives two extra bytes, so 0x0D, then 0x360, then 0xD800.
        std::size_t extra = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // A stray or cut-off sequence (bytes this layer never writes) stands for itself.
        if (i + extra >= size)
            extra = 0;
        static const unsigned char lead_bits[] = {0xFF, 0x1F, 0x0F, 0x07};
        char32_t c = lead & lead_bits[extra];
        for (std::size_t k = 1; k <= extra; ++k)
            c = (c << 6) | (b[i + k] & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
}

QString text_from_bytes(const char* bytes, std::size_t size)
{
    if (!holds_surrogate_bytes(bytes, size))
        return QString::fromUtf8(bytes, qsizetype(size));
    std::vector<char32_t> points;
    code_points_of(bytes, size, points);
    QString out;
    out.reserve(qsizetype(points.size()));
    for (const char32_t c : points) {
        if (c >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}

} // namespace ado
