#pragma once

#include <QString>
#include <QStringView>

namespace sheet {

// The sheet's limits, as the spreadsheet file format has them.
constexpr int max_rows = 1048576;
constexpr int max_columns = 16384;

// A block of cells: rows and columns counted from 1 (column 1 = A, column 16 = P), both
// corners included. Built from a cell (row, column), from two corners in any order (the
// block they span, as the automation's Range(cell, cell) takes them), or from A1 text
// ("B2", "A1:P1", "$A$1:$P$3"). A block outside the sheet's limits, or text that is not an
// A1 address, gives a block that is not valid; the worksheet's verbs refuse it (see
// worksheet::fault) rather than guess.
class cell_range {
public:
    cell_range() = default; // not valid
    cell_range(int row, int column);
    cell_range(int row1, int column1, int row2, int column2);
    // A1 text, for literal addresses in exporters: s.merge("A1:P1").
    cell_range(const char* a1);
    static cell_range parse(QStringView a1);

    bool is_valid() const;
    int first_row() const { return m_first_row; }
    int first_column() const { return m_first_column; }
    int last_row() const { return m_last_row; }
    int last_column() const { return m_last_column; }
    int row_count() const { return m_last_row - m_first_row + 1; }
    int column_count() const { return m_last_column - m_first_column + 1; }
    bool is_single_cell() const { return row_count() == 1 && column_count() == 1; }
    bool contains(int row, int column) const;
    bool intersects(const cell_range& other) const;

    // "B2" or "A1:P1"; an invalid block gives its corner numbers, as "R0C1:R3C16", so a
    // message can name it.
    QString a1() const;

    friend bool operator==(const cell_range&, const cell_range&) = default;

private:
    int m_first_row = 0, m_first_column = 0, m_last_row = 0, m_last_column = 0;
};

// 1 -> "A", 26 -> "Z", 27 -> "AA", 16384 -> "XFD"; empty below 1.
QString column_letters(int column);

} // namespace sheet
