#pragma once

#include "movements/movement_columns.h"

#include <QStringList>

#include <variant>
#include <vector>

namespace ui {
class CQzvListCtrl;
}

// Sorting a list by a clicked column. The direction flag flips before every sort, so the first
// click sorts ascending and every later click, on any column, reverses.

// Leading blanks, an optional sign and digits, as a whole number ("0000000012" reads 12, no
// digits read 0).
long long leading_integer(const QString& text);
// The longest prefix of a text that reads as a number in the C locale ("12.5kg" reads 12.5,
// "abc" and "nan" read 0).
double leading_number(const QString& text);

// The key of a cell: integer cells by their leading whole number, number cells by their leading
// floating-point number (no number reads 0), text cells by their pinyin sort key, compared code
// unit by code unit (a prefix first).
using sort_key = std::variant<long long, double, QString>;
sort_key cell_key(sort_kind kind, const QString& cell);

// The positions of the cells in sorted order: a stable sort, so equal keys keep their order in
// both directions.
std::vector<int> sorted_order(sort_kind kind, const QStringList& cells, bool descending);

// The state of a list's sort.
struct list_sort_state {
    int column = 0;
    int descending = 1; // flipped before every sort: the first sort ascends

    // Flips the direction, remembers the column and reorders the rows on screen.
    void sort(ui::CQzvListCtrl& list, int clicked, sort_kind kind);
};
