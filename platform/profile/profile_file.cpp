/*
 * Reads and edits ini files as lists of lines. read_profile loads the whole file, notes a UTF-8
 * byte-order mark and whether the first line ends in CR LF, and splits the text into lines without
 * their ends. A lookup finds the first section of a name (find_section), then the first key line
 * in its body (find_key), both compared without case, and cuts the value to max_value_length.
 * write_string edits the line list in place and writes it back with the same mark and line end
 * through QSaveFile, so the file is replaced only once the whole text is written.
 */
#include "platform/profile/profile_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace profile {
namespace {

const QByteArray utf8_bom("\xEF\xBB\xBF");

struct profile_text {
    QStringList lines;
    bool bom = false;
    // The line end for every line written; it is taken from the first line only, so a file with
    // mixed ends is written back with one kind.
    QString eol = QStringLiteral("\n");
};

// nullopt when the file exists but cannot be read; a missing file is an empty profile.
std::optional<profile_text> read_profile(const QString& file_name)
{
    profile_text text;
    QFile file(file_name);
    // A missing file reads as an empty profile with no mark and "\n" ends, so a first write
    // creates it with those.
    if (!file.exists())
        return text;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.startsWith(utf8_bom)) {
        text.bom = true;
        bytes.remove(0, utf8_bom.size());
    }
    const qsizetype first_lf = bytes.indexOf('\n');
    // first_lf > 0 keeps a file that starts with "\n" from indexing before its start; a file with
    // no "\n" keeps "\n".
    if (first_lf > 0 && bytes[first_lf - 1] == '\r')
        text.eol = QStringLiteral("\r\n");
    // A file holding only the mark is empty once the mark is removed, so it has no lines.
    if (bytes.isEmpty())
        return text;
    text.lines = QString::fromUtf8(bytes).split(u'\n');
    // For example "a\nb\n" splits into "a", "b" and "", and the trailing "" is dropped; "a\nb" has
    // nothing to drop.
    if (text.lines.back().isEmpty())
        text.lines.removeLast(); // the final line end
    // Every line loses a trailing '\r', whatever eol was chosen, so the lines of a mixed file
    // still compare the same.
    for (QString& line : text.lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return text;
}

// The name of a section header line, or nullopt when the line is no header.
std::optional<QString> section_name(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(u']');
    // A header without ']' still names a section ("[abc" gives "abc"), and text after the last ']'
    // is dropped ("[a] x" gives "a").
    return (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
}

bool is_key_line(const QString& line)
{
    const QString t = line.trimmed();
    // Any other non-blank line is a key line, including one with no '=', whose value then reads as
    // empty.
    return !t.isEmpty() && !t.startsWith(u';') && !t.startsWith(u'[');
}

QString key_of(const QString& line)
{
    const QString t = line.trimmed();
    const qsizetype eq = t.indexOf(u'=');
    return (eq < 0 ? t : t.left(eq)).trimmed();
}

QString value_of(const QString& line)
{
    const QString t = line.trimmed();
    const qsizetype eq = t.indexOf(u'=');
    return eq < 0 ? QString() : t.mid(eq + 1).trimmed();
}

bool same_name(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line range [first, end) of the body of the first section of that name; first is -1 when the
// section is missing.
struct section_range {
    // header is the index of the header line; the body runs from header + 1 up to, but not
    // including, end.
    qsizetype header = -1;
    qsizetype end = -1;
};

section_range find_section(const QStringList& lines, const QString& section)
{
    section_range range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = section_name(lines[i]);
        if (!name)
            continue;
        // The first header after the matched one closes its body, so a later section of the same
        // name is never reached.
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (same_name(*name, section))
            range.header = i;
    }
    // With no header after it, the matched section runs to the end of the file.
    if (range.header >= 0)
        range.end = lines.size();
    return range;
}

qsizetype find_key(const QStringList& lines, const section_range& range, const QString& key)
{
    // Every range starts after a header, so key lines before the first header are never searched.
    for (qsizetype i = range.header + 1; i < range.end; ++i)
        if (is_key_line(lines[i]) && same_name(key_of(lines[i]), key))
            return i;
    return -1;
}

QString cut_value(QString value)
{
    if (value.size() <= max_value_length)
        return value;
    value.truncate(max_value_length);
    // If the 259th unit is the first half of a pair, the value keeps 258 units, so no half pair is
    // returned.
    if (value.back().isHighSurrogate())
        value.chop(1);
    return value;
}

std::optional<QString> find_value(const QString& file, const QString& section, const QString& key)
{
    const std::optional<profile_text> text = read_profile(file);
    if (!text)
        return std::nullopt;
    const section_range range = find_section(text->lines, section.trimmed());
    if (range.header < 0)
        return std::nullopt;
    const qsizetype line = find_key(text->lines, range, key.trimmed());
    if (line < 0)
        return std::nullopt;
    return cut_value(value_of(text->lines[line]));
}

bool has_line_break(const QString& s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

bool writable_names(const QString& section, const QString& key, const QString& value)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    if (has_line_break(section) || has_line_break(key) || has_line_break(value))
        return false;
    if (section.contains(u']') || key.contains(u'='))
        return false;
    return !key.startsWith(u'[') && !key.startsWith(u';');
}

} // namespace

QString get_string(const QString& file, const QString& section, const QString& key,
                   const QString& default_value)
{
    // The default is cut like a value read, so both paths return at most max_value_length units.
    return find_value(file, section, key).value_or(cut_value(default_value));
}

int get_int(const QString& file, const QString& section, const QString& key, int default_value)
{
    const std::optional<QString> value = find_value(file, section, key);
    if (!value || value->isEmpty())
        return default_value;
    const QString& v = *value;
    qsizetype i = 0;
    // Every code unit up to and including the space counts as a blank, tabs and other control
    // characters among them.
    while (i < v.size() && v[i].unicode() <= u' ')
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-'))
        negative = v[i++] == u'-';
    int base = 10;
    // "0x1F" gives 31, and "0x" alone gives 0, since no hexadecimal digit follows.
    if (i + 1 < v.size() && v[i] == u'0' && (v[i + 1] == u'x' || v[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic wraps like the 32-bit parse of the original functions.
    std::uint32_t result = 0;
    for (; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        // The first non-digit ends the parse: "12ab" gives 12.
        if (d < 0)
            break;
        result = result * std::uint32_t(base) + std::uint32_t(d);
    }
    if (negative)
        result = 0u - result;
    return static_cast<int>(result);
}

bool write_string(const QString& file, const QString& section_in, const QString& key_in,
                  const QString& value_in)
{
    const QString section = section_in.trimmed();
    const QString key = key_in.trimmed();
    // The names are checked before the file is read, so a refused name leaves the file untouched.
    // The value is not trimmed here, but a later read trims it.
    if (!writable_names(section, key, value_in))
        return false;
    std::optional<profile_text> text = read_profile(file);
    if (!text)
        return false;
    QStringList& lines = text->lines;

    const section_range range = find_section(lines, section);
    if (range.header < 0) {
        // A blank line separates the new section from the last non-blank line, so a file ending in
        // "x=1" gets "", "[b]", "k=v" after it.
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(key + u'=' + value_in);
    } else if (const qsizetype line = find_key(lines, range, key); line >= 0) {
        // A value the file holds already is not written again: a file that several accounts
        // share keeps its owner and mode until something in it changes.
        if (value_of(lines[line]) == value_in)
            return true;
        // Keep the key as it was spelt in the file.
        lines[line] = key_of(lines[line]) + u'=' + value_in;
    } else {
        // After the section's last non-blank line, so the blank line before the next
        // section stays where it is.
        qsizetype at = range.end;
        // at stops at header + 1, so a section whose body is all blank gets the key right below
        // its header.
        while (at > range.header + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, key + u'=' + value_in);
    }

    // The text is rebuilt with the mark and line end that were read, and every line ends with eol,
    // the last included.
    QByteArray bytes = text->bom ? utf8_bom : QByteArray();
    for (const QString& line : lines)
        bytes += (line + text->eol).toUtf8();
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the save, so the file on disk stays as it was.
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    // Only commit replaces the file, and its result is the call's result.
    return out.commit();
}

bool write_int(const QString& file, const QString& section, const QString& key, int value)
{
    return write_string(file, section, key, QString::number(value));
}

} // namespace profile
