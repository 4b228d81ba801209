/*
 * Builds and checks blocks of cells. Every constructor orders the corners, so the first row and
 * column are never after the last. parse splits A1 text at the colon, reads each side with
 * parse_corner and gives a default, all-zero block on any failure. is_valid checks only the
 * limits, since the ordering already holds. a1 writes the block back as A1 text, or as row and
 * column numbers when it is not valid.
 */
#include "platform/sheet/cell_range.h"

#include <algorithm>

namespace sheet {

cell_range::cell_range(int row, int column) : cell_range(row, column, row, column) {}

// (3, 16, 1, 1) gives first (1, 1) and last (3, 16), the same block as (1, 1, 3, 16).
cell_range::cell_range(int row1, int column1, int row2, int column2)
    : m_first_row(std::min(row1, row2)), m_first_column(std::min(column1, column2)),
      m_last_row(std::max(row1, row2)), m_last_column(std::max(column1, column2))
{
}

cell_range::cell_range(const char* a1) : cell_range(parse(QString::fromUtf8(a1))) {}

namespace {

// One "$A$1" corner; false when the text is not one.
bool parse_corner(QStringView text, int& row, int& column)
{
    qsizetype i = 0;
    const auto n = text.size();
    if (i < n && text[i] == u'$')
        ++i;
    long long c = 0;
    const auto letters = i;
    // At most four letters and eight digits are read, so the sums stay far inside long long before
    // the limit check; a fifth letter then fails as a non-digit.
    while (i < n && text[i].toUpper() >= u'A' && text[i].toUpper() <= u'Z' && i - letters < 4) {
        // Letters are base-26 digits from 1 to 26: "AA" gives 26 + 1 = 27, and "XFD" gives 24·676
        // + 6·26 + 4 = 16384.
        c = c * 26 + (text[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    if (i == letters)
        return false;
    if (i < n && text[i] == u'$')
        ++i;
    long long r = 0;
    const auto digits = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9' && i - digits < 8) {
        r = r * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    // Text left after the digits, as in "A1B", fails. Row 0 passes here and is left for is_valid
    // to refuse.
    if (i == digits || i != n || r > max_rows || c > max_columns)
        return false;
    row = int(r);
    column = int(c);
    return true;
}

} // namespace

cell_range cell_range::parse(QStringView a1)
{
    const QStringView text = a1.trimmed();
    const auto colon = text.indexOf(u':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (colon < 0) {
        if (!parse_corner(text, r1, c1))
            return {};
        return {r1, c1};
    }
    // Only the first colon splits, so a second colon lands in the right corner and fails it.
    if (!parse_corner(text.left(colon), r1, c1) || !parse_corner(text.mid(colon + 1), r2, c2))
        return {};
    return {r1, c1, r2, c2};
}

bool cell_range::is_valid() const
{
    return m_first_row >= 1 && m_first_column >= 1 && m_last_row <= max_rows &&
           m_last_column <= max_columns;
}

bool cell_range::contains(int row, int column) const
{
    return row >= m_first_row && row <= m_last_row && column >= m_first_column &&
           column <= m_last_column;
}

bool cell_range::intersects(const cell_range& other) const
{
    return m_first_row <= other.m_last_row && other.m_first_row <= m_last_row &&
           m_first_column <= other.m_last_column && other.m_first_column <= m_last_column;
}

QString column_letters(int column)
{
    QString letters;
    while (column > 0) {
        // Subtracting 1 makes a base-26 count with no zero digit: 27 gives 'A' and leaves 1, which
        // gives 'A' again, so the result is "AA".
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

QString cell_range::a1() const
{
    // Checked first, so column_letters never gets a column below 1.
    if (!is_valid())
        return QStringLiteral("R%1C%2:R%3C%4")
            .arg(m_first_row).arg(m_first_column).arg(m_last_row).arg(m_last_column);
    const QString first = column_letters(m_first_column) + QString::number(m_first_row);
    if (is_single_cell())
        return first;
    return first + u':' + column_letters(m_last_column) + QString::number(m_last_row);
}

} // namespace sheet
