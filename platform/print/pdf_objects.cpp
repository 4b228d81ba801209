/*
 * Reads and rewrites a PDF indexed by one classic cross-reference table, a single subsection of
 * 20-byte entries. read_xref must come first: every other function finds objects through its
 * offsets, checks the "N 0 obj" header standing there, and treats anything at or past the table as
 * outside the body. object_at and stream_at give an object's byte span and a stream's data,
 * inflated and deflated wrap zlib, and outside_streams gives searchable text without stream bytes.
 * write_rewritten copies the file with objects swapped and appended, then writes a new table and
 * trailer.
 */
#include "platform/print/pdf_objects.h"

#include <QBuffer>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <iterator>

namespace print::pdf {
namespace {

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
    // At most 18 digits, so the value stays within qint64; a longer run stops early and the
    // returned position shows where.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - from < 18)
        n = n * 10 + (s[i++] - '0');
    if (i == from)
        return std::nullopt;
    return std::pair{n, i};
}

// A cross-reference entry: ten digits of offset, five of generation, n, two of line end.
QByteArray entry_for(qint64 offset)
{
    // Each entry is 20 bytes: offset 1234 gives "0000001234 00000 n " and a newline, with
    // generation always 0.
    return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
}

} // namespace

qint64 xref_table::offset_of(qint64 number) const
{
    // A number below first or past the table gives -1, as does a free entry, which read_xref
    // stores as -1.
    const qint64 index = number - first;
    return index < 0 || index >= qint64(offsets.size()) ? -1 : offsets[std::size_t(index)];
}

std::optional<xref_table> read_xref(const QByteArray& pdf)
{
    // Only the last startxref is read, and it must point at a plain "xref" table (9 skips the
    // keyword), before startxref itself.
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
    x.entries_at = skip_blanks(pdf, count->second);
    // All count entries, 20 bytes each, must fit before startxref.
    if (x.entries_at + count->first * 20 > start)
        return std::nullopt;
    for (qint64 i = 0; i < count->first; ++i) {
        const qsizetype e = x.entries_at + i * 20;
        const auto offset = number_at(pdf, e);
        // An offset that isn't exactly ten digits means the entries aren't in the fixed layout.
        // Byte 17, after ten digits, a blank, five digits and a blank, is the n or f flag; free
        // entries become -1.
        if (!offset || offset->second != e + 10)
            return std::nullopt;
        x.offsets.push_back(pdf[e + 17] == 'n' ? offset->first : -1);
    }
    return x;
}

std::optional<object_span> object_at(const QByteArray& pdf, const xref_table& xref, qint64 number)
{
    const qint64 offset = xref.offset_of(number);
    if (offset < 0 || offset >= xref.at)
        return std::nullopt;
    const QByteArray head = QByteArray::number(number) + " 0 obj";
    // Only generation 0 is matched, and the header must stand exactly at the recorded offset.
    if (pdf.mid(offset, head.size()) != head)
        return std::nullopt;
    // A stream's data may hold "endobj": the object ends after its stream's end.
    qsizetype from = offset;
    const qsizetype stream = pdf.indexOf("stream", offset);
    const qsizetype endobj = pdf.indexOf("endobj", offset);
    if (endobj < 0)
        return std::nullopt;
    // A stream keyword before the first endobj belongs to this object; its declared length steps
    // over the data.
    if (stream >= 0 && stream < endobj) {
        const std::optional<stream_object> s = stream_at(pdf, xref, number);
        if (!s)
            return std::nullopt;
        from = s->data_at + s->data_length;
    }
    const qsizetype end = pdf.indexOf("endobj", from);
    if (end < 0 || end > xref.at)
        return std::nullopt;
    return object_span{offset, end + 6};
}

std::optional<stream_object> stream_at(const QByteArray& pdf, const xref_table& xref, qint64 number)
{
    // The dictionary may hold no nested << >>, and the head must fit in the 400 bytes read. The
    // keyword ends with LF or CRLF, and the data starts right after.
    static const QRegularExpression head(
        QStringLiteral("^(\\d+) 0 obj\\s*<<([^<>]*)>>\\s*stream\\r?\\n"));
    static const QRegularExpression length(QStringLiteral("/Length (\\d+)( 0 R)?"));
    const qint64 offset = xref.offset_of(number);
    if (offset < 0 || offset >= xref.at)
        return std::nullopt;
    const QRegularExpressionMatch m = head.match(QString::fromLatin1(pdf.mid(offset, 400)));
    if (!m.hasMatch() || m.captured(1).toLongLong() != number)
        return std::nullopt;
    const QRegularExpressionMatch l = length.match(m.captured(2));
    if (!l.hasMatch())
        return std::nullopt;
    qint64 data_length = l.captured(1).toLongLong();
    if (l.capturedLength(2) > 0) {
        // "/Length M 0 R": the number is object M's whole text.
        const qint64 at = xref.offset_of(data_length);
        const QByteArray object = QByteArray::number(data_length) + " 0 obj";
        if (at < 0 || pdf.mid(at, object.size()) != object)
            return std::nullopt;
        const auto n = number_at(pdf, skip_blanks(pdf, at + object.size()));
        if (!n)
            return std::nullopt;
        data_length = n->first;
    }
    stream_object s;
    s.dictionary = m.captured(2).toLatin1();
    s.data_at = offset + m.capturedLength(0);
    s.data_length = data_length;
    const qsizetype after = s.data_at + s.data_length;
    // The data must end before the table, and the first endstream after it may be preceded only by
    // blanks, which checks /Length; the newline that stream_object_text writes before endstream
    // passes.
    if (after > xref.at || pdf.indexOf("endstream", after) != skip_blanks(pdf, after))
        return std::nullopt;
    const qsizetype end = pdf.indexOf("endobj", after);
    if (end < 0)
        return std::nullopt;
    s.span = {offset, end + 6};
    return s;
}

std::optional<QByteArray> inflated(QByteArrayView data)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    QByteArray out;
    static constexpr qsizetype chunk = 1 << 16;
    int status = Z_OK;
    // Grows the output by 64 KiB a round and trims the unused tail; any status other than Z_OK
    // ends the loop.
    while (status == Z_OK) {
        const qsizetype had = out.size();
        out.resize(had + chunk);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        z.avail_out = uInt(chunk);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(had + chunk - qsizetype(z.avail_out));
    }
    inflateEnd(&z);
    // Only a complete stream counts: truncated or corrupt data ends with another status and gives
    // nullopt.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

QByteArray deflated(QByteArrayView data)
{
    // compressBound is the worst case, so one call suffices and the buffer is cut to the real size
    // afterwards; on failure the result is empty.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), Z_BEST_SPEED)
        != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

QByteArray stream_object_text(qint64 number, const QByteArray& entries, const QByteArray& data)
{
    QByteArray out = QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(data.size());
    if (!entries.isEmpty())
        out += ' ' + entries;
    // /Length counts only the data, not the newline written before endstream.
    return out + " >>\nstream\n" + data + "\nendstream\nendobj";
}

QByteArray outside_streams(const QByteArray& pdf, const xref_table& xref)
{
    std::vector<std::pair<qint64, qint64>> objects; // (offset, number), in file order
    // Free entries and offsets at or past the table are left out; after sorting, each object runs
    // to the next one's start or to the table.
    for (std::size_t i = 0; i < xref.offsets.size(); ++i)
        if (xref.offsets[i] >= 0 && xref.offsets[i] < xref.at)
            objects.emplace_back(xref.offsets[i], xref.first + qint64(i));
    std::sort(objects.begin(), objects.end());
    QByteArray out;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto [offset, number] = objects[i];
        const qsizetype next = i + 1 < objects.size() ? objects[i + 1].first : xref.at;
        // A stream contributes only its head and a made-up endstream/endobj, so searches of the
        // result never see stream bytes.
        if (const std::optional<stream_object> s = stream_at(pdf, xref, number)) {
            out += QByteArrayView(pdf).sliced(offset, s->data_at - offset);
            out += "\nendstream\nendobj\n";
        } else {
            out += QByteArrayView(pdf).sliced(offset, next - offset);
        }
    }
    return out;
}

bool write_rewritten(QIODevice& out, const QByteArray& pdf, const xref_table& xref,
                     const std::map<qint64, QByteArray>& replaced, const std::vector<QByteArray>& added,
                     const std::function<bool(qint64)>& written)
{
    qint64 at = 0;         // bytes written
    bool line_ended = true; // the last byte written ends a line
    // Tracks the output offset and whether the last byte ended a line, for the objects appended
    // later.
    const auto put = [&](QByteArrayView bytes) {
        if (bytes.isEmpty())
            return true;
        if (out.write(bytes.data(), bytes.size()) != bytes.size())
            return false;
        at += bytes.size();
        line_ended = bytes.back() == '\n';
        return true;
    };
    // The file's own bytes in pieces, each heard.
    const auto copy = [&](qsizetype from, qsizetype to) {
        // Pieces are 4 MiB; after each, written gets the source offset reached, and false from it
        // stops the whole write.
        static constexpr qsizetype piece = 4 << 20;
        for (qsizetype i = from; i < to; i += piece)
            if (!put(QByteArrayView(pdf).sliced(i, std::min(piece, to - i)))
                || (written && !written(std::min(i + piece, to))))
                return false;
        return true;
    };
    // The replaced objects in the order they stand in the file; the file as it is when one is
    // not where its cross-reference says.
    std::vector<std::pair<object_span, const QByteArray*>> spans;
    for (const auto& [number, text] : replaced) {
        const std::optional<object_span> span = object_at(pdf, xref, number);
        // An object that can't be located, or spans that overlap below, make the whole file be
        // copied unchanged, old table included.
        if (!span)
            return copy(0, pdf.size());
        spans.emplace_back(*span, &text);
    }
    std::sort(spans.begin(), spans.end(),
              [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first.start < spans[i - 1].first.end)
            return copy(0, pdf.size());
    std::vector<std::pair<qsizetype, qsizetype>> shifts; // (old offset from, shift), offsets rising
    qsizetype copied = 0;
    qsizetype shift = 0;
    for (const auto& [span, text] : spans) {
        if (!copy(copied, span.start) || !put(*text))
            return false;
        copied = span.end;
        // A replacement shifts everything after the old object: 50 bytes at 100 replaced by 80
        // records (150, +30), so an object at 200 moves to 230.
        shift += text->size() - (span.end - span.start);
        shifts.emplace_back(span.end, shift);
    }
    // Stops at the old table; the old xref, trailer and startxref are rebuilt below.
    if (!copy(copied, xref.at))
        return false;
    std::vector<qint64> added_at;
    for (const QByteArray& object : added) {
        if (!line_ended && !put("\n"))
            return false;
        // Added objects take the numbers after the table's last, in order, and their offsets are
        // kept for the new entries.
        added_at.push_back(at);
        if (!put(object) || !put("\n"))
            return false;
    }
    const auto moved = [&](qint64 offset) {
        // Takes the last shift starting at or before the offset; an offset before every replaced
        // end, a replaced object's own start included, keeps its value.
        const auto after = std::upper_bound(shifts.begin(), shifts.end(), offset,
                                            [](qint64 o, const auto& s) { return o < s.first; });
        return offset + (after == shifts.begin() ? 0 : std::prev(after)->second);
    };
    const qint64 new_xref = at;
    const qint64 count = qint64(xref.offsets.size() + added.size());
    QByteArray table = "xref\n" + QByteArray::number(xref.first) + ' ' + QByteArray::number(count) + '\n';
    for (std::size_t i = 0; i < xref.offsets.size(); ++i) {
        const qsizetype e = xref.entries_at + qsizetype(i) * 20;
        // Free entries are copied as they stood; the others get their moved offsets.
        table += xref.offsets[i] < 0 ? pdf.mid(e, 20) : entry_for(moved(xref.offsets[i]));
    }
    for (const qint64 a : added_at)
        table += entry_for(a);
    const qsizetype after_entries = xref.entries_at + qsizetype(xref.offsets.size()) * 20;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    // The trailer is the bytes between the old entries and startxref; /Size is raised to cover the
    // added objects.
    QByteArray trailer = pdf.mid(after_entries, startxref - after_entries);
    if (!added.empty()) {
        static const QRegularExpression size(QStringLiteral("/Size \\d+"));
        QString t = QString::fromLatin1(trailer);
        t.replace(size, QStringLiteral("/Size %1").arg(xref.first + count));
        trailer = t.toLatin1();
    }
    table += trailer;
    table += "startxref\n" + QByteArray::number(new_xref) + "\n%%EOF\n";
    return put(table) && (!written || written(pdf.size()));
}

QByteArray rewritten(const QByteArray& pdf, const xref_table& xref,
                     const std::map<qint64, QByteArray>& replaced, const std::vector<QByteArray>& added)
{
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    QBuffer buffer(&out);
    // Writes into an in-memory buffer with no progress callback.
    buffer.open(QIODevice::WriteOnly);
    write_rewritten(buffer, pdf, xref, replaced, added);
    return out;
}

} // namespace print::pdf
