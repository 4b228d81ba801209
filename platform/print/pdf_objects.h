#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// The objects of a PDF file as Qt's writer lays them out (one cross-reference table, no object
// streams), read and rewritten in place: what the mending of a printed file's text needs.
namespace print::pdf {

// The cross-reference section: the offsets of objects first, first + 1, ...
struct xref_table {
    qsizetype at = 0; // where "xref" starts
    qsizetype entries_at = 0;
    qint64 first = 0;
    std::vector<qint64> offsets; // -1: a free entry

    // The number the next object added gets.
    qint64 next_number() const { return first + qint64(offsets.size()); }
    qint64 offset_of(qint64 number) const;
};

std::optional<xref_table> read_xref(const QByteArray& pdf);

// Where object `number` stands: from "N 0 obj" to after its "endobj".
struct object_span {
    qsizetype start = 0;
    qsizetype end = 0;
};
std::optional<object_span> object_at(const QByteArray& pdf, const xref_table& xref, qint64 number);

// A stream object: its dictionary's text (without << >>) and where its data lies. Its length
// is a number in the dictionary or an object of its own.
struct stream_object {
    object_span span;
    QByteArray dictionary;
    qsizetype data_at = 0;
    qsizetype data_length = 0;
};
std::optional<stream_object> stream_at(const QByteArray& pdf, const xref_table& xref, qint64 number);

// Flate-compressed data as a stream holds it, and back; nothing when it does not inflate.
std::optional<QByteArray> inflated(QByteArrayView data);
QByteArray deflated(QByteArrayView data);

// The text of a stream object numbered `number` holding data, its dictionary the length and
// `entries` ("/Filter /FlateDecode").
QByteArray stream_object_text(qint64 number, const QByteArray& entries, const QByteArray& data);

// The file with the objects of `replaced` (by number: each object's whole text) put in the
// place of the ones there, and the objects of `added` appended, numbered from
// xref.next_number() on; the cross-references and the trailer's size follow.
QByteArray rewritten(const QByteArray& pdf, const xref_table& xref,
                     const std::map<qint64, QByteArray>& replaced,
                     const std::vector<QByteArray>& added = {});

// The same written to `out` piece by piece, never held whole: a long job's file is tens of
// megabytes. `written`, when given, hears how far into pdf the copy has come (pdf.size() at
// the end; the bytes before are not read again but for the cross-references' free entries)
// and may say stop. False when a write failed or it said stop.
bool write_rewritten(QIODevice& out, const QByteArray& pdf, const xref_table& xref,
                     const std::map<qint64, QByteArray>& replaced,
                     const std::vector<QByteArray>& added = {},
                     const std::function<bool(qint64)>& written = {});

// The file's objects with the data of their streams left out (each stream's dictionary kept,
// then "endstream"), in file order: the text the fonts and pages are found in without going
// through the pages' contents and the embedded fonts.
QByteArray outside_streams(const QByteArray& pdf, const xref_table& xref);

} // namespace print::pdf
