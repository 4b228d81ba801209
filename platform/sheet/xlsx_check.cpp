/*
 * Reads a written workbook back through a memory map and checks it as a zip archive. It finds the
 * end-of-directory record, walks each central-directory entry to its local header, and passes each
 * member's bytes to member_reads_whole. That function inflates the member while summing its CRC-32
 * and length, and feeds members named .xml or .rels to an xml_check. The first problem found is
 * returned as a message; an empty string means every listed member read whole and all three
 * required parts are present.
 */
#include "platform/sheet/xlsx_check.h"

#include <QFile>
#include <QSet>

#include <expat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace sheet {

namespace {

using bytes = std::span<const uchar>;

// Little-endian reads, as zip stores its fields; callers keep every byte read inside b.
std::uint32_t u16_at(bytes b, std::size_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8; }
std::uint32_t u32_at(bytes b, std::size_t at) { return u16_at(b, at) | u16_at(b, at + 2) << 16; }

constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::uint32_t entry_signature = 0x02014b50;
constexpr std::uint32_t local_signature = 0x04034b50;
// Fixed byte lengths of the end record, a directory entry and a local header, before their
// variable-length name, extra and comment fields.
constexpr std::size_t end_size = 22;
constexpr std::size_t entry_size = 46;
constexpr std::size_t local_size = 30;

// The XML of a part read as it is inflated; complete when its document has ended. Expat
// checks that it is well-formed without building anything, which keeps the read-back of a
// workbook of hundreds of thousands of cells short.
class xml_check {
public:
    xml_check() : m_parser(XML_ParserCreate(nullptr)) {}
    ~xml_check()
    {
        if (m_parser)
            XML_ParserFree(m_parser);
    }
    xml_check(const xml_check&) = delete;
    xml_check& operator=(const xml_check&) = delete;

    void add(const char* data, std::size_t size)
    {
        // In pieces the parser's int length holds (a stored member comes whole).
        constexpr std::size_t piece = 1 << 20;
        // Pieces of 1 MiB keep the length within int; once m_ok is false, later data is skipped
        // rather than parsed.
        for (std::size_t at = 0; m_ok && at < size; at += piece)
            m_ok = m_parser
                   && XML_Parse(m_parser, data + at, int(std::min(piece, size - at)), XML_FALSE)
                          == XML_STATUS_OK;
    }
    // The document ends with the data: an element left open fails.
    bool complete()
    {
        if (m_ok && !m_ended) {
            // Only the final call, with XML_TRUE, makes expat report elements left open; m_ended
            // keeps a second complete() from parsing again after the end.
            m_ok = XML_Parse(m_parser, nullptr, 0, XML_TRUE) == XML_STATUS_OK;
            m_ended = true;
        }
        return m_ok;
    }

private:
    XML_Parser m_parser;
    bool m_ok = true;
    bool m_ended = false;
};

// Inflates (or copies) a member and checks its size, its checksum and, for XML, its document.
bool member_reads_whole(bytes data, std::uint32_t method, std::uint32_t size, std::uint32_t crc,
                        bool xml)
{
    xml_check document;
    // crc32 with a null buffer gives the checksum's starting value.
    uLong sum = crc32(0, nullptr, 0);
    std::uint64_t total = 0;
    const auto take = [&](const uchar* out, std::size_t n) {
        sum = crc32(sum, out, uInt(n));
        total += n;
        if (xml)
            document.add(reinterpret_cast<const char*>(out), n);
    };
    if (method == 0) {
        take(data.data(), data.size());
    } else if (method == Z_DEFLATED) {
        z_stream z{};
        // Negative window bits select raw deflate with no zlib header, which is how zip stores
        // members.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return false;
        z.next_in = const_cast<Bytef*>(data.data());
        z.avail_in = uInt(data.size());
        static constexpr std::size_t chunk = 1 << 16;
        std::vector<uchar> out(chunk);
        int status = Z_OK;
        // Each pass fills up to 64 KiB of output. A 150 KiB member takes three passes (64, 64 and
        // 22 KiB), the last ending in Z_STREAM_END. Truncated input ends the loop with Z_BUF_ERROR
        // instead.
        while (status == Z_OK) {
            z.next_out = out.data();
            z.avail_out = uInt(chunk);
            status = inflate(&z, Z_NO_FLUSH);
            if (status == Z_OK || status == Z_STREAM_END)
                take(out.data(), chunk - z.avail_out);
        }
        // Input left over after the stream's end means the stored size and the stream disagree.
        const bool ended = status == Z_STREAM_END && z.avail_in == 0;
        inflateEnd(&z);
        if (!ended)
            return false;
    } else {
        return false;
    }
    // The length and checksum must both match the directory entry, so a member that inflates short
    // or long fails.
    return total == size && sum == crc && (!xml || document.complete());
}

} // namespace

QString check_xlsx(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("写成的文件无法读回。");
    const qint64 length = file.size();
    const QString cut = QStringLiteral("写成的文件不完整。");
    if (length < qint64(end_size))
        return cut;
    const uchar* mapped = file.map(0, length);
    if (!mapped)
        return QStringLiteral("写成的文件无法读回。");
    const bytes all(mapped, std::size_t(length));

    // The directory's end record: the last one, before a comment of at most 64 KiB.
    std::size_t end_at = all.size() - end_size;
    // The archive comment is at most 0xffff bytes, so the search stops that far before the last
    // possible record position.
    const std::size_t lowest = all.size() > end_size + 0xffff ? all.size() - end_size - 0xffff : 0;
    while (u32_at(all, end_at) != end_signature) {
        if (end_at == lowest)
            return cut;
        --end_at;
    }
    const std::size_t count = u16_at(all, end_at + 10);
    const std::size_t directory_size = u32_at(all, end_at + 12);
    std::size_t at = u32_at(all, end_at + 16);
    // The directory must end exactly where the end record starts; for a file cut short, this
    // usually fails.
    if (at + directory_size != end_at)
        return cut;

    QSet<QString> names;
    for (std::size_t n = 0; n < count; ++n) {
        if (at + entry_size > end_at || u32_at(all, at) != entry_signature)
            return cut;
        const std::uint32_t method = u16_at(all, at + 10);
        const std::uint32_t crc = u32_at(all, at + 16);
        const std::size_t packed = u32_at(all, at + 20);
        const std::uint32_t size = u32_at(all, at + 24);
        const std::size_t name_length = u16_at(all, at + 28);
        const std::size_t local = u32_at(all, at + 42);
        // The next entry follows this one's name, extra field and comment, whose lengths sit at
        // offsets 28, 30 and 32.
        const std::size_t next = at + entry_size + name_length + u16_at(all, at + 30) + u16_at(all, at + 32);
        if (next > end_at)
            return cut;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(&all[at + entry_size]),
                                               qsizetype(name_length));
        if (local + local_size > all.size() || u32_at(all, local) != local_signature)
            return cut;
        // The data follows the local header's own name and extra lengths, which can differ from
        // the directory entry's.
        const std::size_t data_at = local + local_size + u16_at(all, local + 26) + u16_at(all, local + 28);
        if (data_at + packed > all.size())
            return cut;
        const bool xml = name.endsWith(QStringLiteral(".xml")) || name.endsWith(QStringLiteral(".rels"));
        if (!member_reads_whole(all.subspan(data_at, packed), method, size, crc, xml))
            return QStringLiteral("写成的文件不完整（%1）。").arg(name);
        names.insert(name);
        at = next;
    }
    // A valid zip still fails unless these three parts are all present.
    for (const char* part : {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml"})
        if (!names.contains(QString::fromLatin1(part)))
            return QStringLiteral("写成的文件不完整（缺少%1）。").arg(QString::fromLatin1(part));
    return {};
}

} // namespace sheet
