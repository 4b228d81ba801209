/*
 * Loads a binary file of code units with their pinyin into the global hanzi_table and offers
 * look-ups and conversions over it. The table is cleared first, and it is only replaced when the
 * whole file reads without fault, so a failed load leaves it empty. Each entry is a little-endian
 * code unit followed by units up to ';', of which only ASCII letters are kept. Entries must rise
 * strictly by code unit, because find_hanzi does a binary search that the conversion functions
 * rely on.
 */
#include "data/hanzi_table.h"

#include "platform/ui/message_sink.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

std::vector<HANZITOYINJIE> hanzi_table;

namespace {

// The count is a 4-byte little-endian integer at count_offset, and entries start at
// entries_offset.
constexpr qsizetype count_offset = 11;
constexpr qsizetype entries_offset = 15;
// The shortest entry is a code unit and the terminator.
constexpr qsizetype min_entry_size = 4;
constexpr char16_t terminator = u';';

bool is_ascii_letter(char16_t u)
{
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

class unit_reader {
public:
    // m_bytes is a reference, so the array must outlive the reader.
    explicit unit_reader(const QByteArray& bytes, qsizetype pos) : m_bytes(bytes), m_pos(pos) {}

    bool at_end() const { return m_pos >= m_bytes.size(); }

    // False when no whole code unit is left (a stray last byte counts as none).
    bool read(char16_t& unit)
    {
        if (m_bytes.size() - m_pos < 2)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData() + m_pos);
        // Little-endian: bytes 0x2D then 0x4E give the unit 0x4E2D.
        unit = char16_t(p[0] | (p[1] << 8));
        m_pos += 2;
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos;
};

qint32 read_count(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + count_offset);
    // load_hanzi_table has already checked that the file holds at least entries_offset bytes, so
    // bytes 11 to 14 exist.
    return qint32(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16)
                  | (quint32(p[3]) << 24));
}

void report_unterminated_pinyin()
{
    ui::show_message(QStringLiteral("出现错误,一般是到达文件尾部了还没遇上="),
                     QStringLiteral("文件有错误!"), ui::icon_none, ui::buttons_ok, nullptr);
}

// Reads the entries into out; false on any fault of the file.
bool read_entries(const QByteArray& bytes, qint32 count, std::vector<HANZITOYINJIE>& out)
{
    unit_reader reader(bytes, entries_offset);
    while (!reader.at_end()) {
        HANZITOYINJIE entry;
        // A zero code unit is refused, as is a file that ends before a unit.
        if (!reader.read(entry.hanzi) || entry.hanzi == 0)
            return false;

        bool terminated = false;
        char16_t unit = 0;
        while (reader.read(unit)) {
            if (unit == terminator) {
                terminated = true;
                break;
            }
            // Units that are not ASCII letters, such as digits or blanks, are dropped from the
            // pinyin.
            if (is_ascii_letter(unit))
                entry.pinyin.append(QChar(unit));
        }
        // Only a missing terminator shows a message; every other fault fails silently.
        if (!terminated) {
            report_unterminated_pinyin();
            return false;
        }

        // The look-up is a binary search, so the order is part of the format.
        if (!out.empty() && entry.hanzi <= out.back().hanzi)
            return false;
        // More entries than the count is a fault, and fewer is caught by the final comparison. A
        // count of zero with no entries reads as an empty table that loaded.
        if (out.size() >= std::size_t(count))
            return false;
        out.push_back(std::move(entry));
    }
    return out.size() == std::size_t(count);
}

} // namespace

int load_hanzi_table(const QString& path)
{
    // Cleared before any check, so every early return leaves an empty table.
    hanzi_table.clear();

    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return 0;
    file.close();

    if (bytes.size() < entries_offset)
        return 0;
    const qint32 count = read_count(bytes);
    if (count < 0)
        return 0;

    std::vector<HANZITOYINJIE> entries;
    // A count beyond what the file can hold must not size the table; the read then fails.
    entries.reserve(std::size_t(std::min<qsizetype>(
        count, (bytes.size() - entries_offset) / min_entry_size)));
    if (!read_entries(bytes, count, entries))
        return 0;
    hanzi_table = std::move(entries);
    return 1;
}

int find_hanzi(char16_t c)
{
    int low = 0;
    int high = int(hanzi_table.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const char16_t here = hanzi_table[std::size_t(middle)].hanzi;
        if (here == c)
            return middle;
        if (c < here)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

QString pinyin_of_char(char16_t c)
{
    const int index = find_hanzi(c);
    // A unit not in the table maps to itself.
    return index < 0 ? QString(QChar(c)) : hanzi_table[std::size_t(index)].pinyin;
}

QString convert_to_pinyin(const QString& text)
{
    QString result;
    result.reserve(text.size() * 3);
    for (const QChar ch : text) {
        // Each UTF-16 unit is looked up on its own, so a surrogate pair is never matched and is
        // copied as it is.
        const int index = find_hanzi(ch.unicode());
        if (index < 0)
            result.append(ch);
        else
            result.append(hanzi_table[std::size_t(index)].pinyin);
    }
    return result;
}

QString convert_to_pinyin_initials(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const int index = find_hanzi(ch.unicode());
        // The initial is the pinyin's first letter. An entry with empty pinyin, or a unit not in
        // the table, keeps the original character.
        if (index >= 0 && !hanzi_table[std::size_t(index)].pinyin.isEmpty())
            result.append(hanzi_table[std::size_t(index)].pinyin.front());
        else
            result.append(ch);
    }
    return result;
}
