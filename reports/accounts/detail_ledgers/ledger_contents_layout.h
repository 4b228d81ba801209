#pragma once

#include <QString>

// Where the table of contents (明细账目录) puts its entries: two title rows repeated on every
// page, then per page 23 entry rows and one footer row; entries run down the first of four
// groups of three columns (编号, 科目, 起讫页次), then down the second, third and fourth.
namespace ledger_contents {

constexpr int title_rows = 2;
constexpr int rows_per_group = 23;
constexpr int groups = 4;
constexpr int entries_per_page = rows_per_group * groups; // 92
constexpr int rows_per_page = rows_per_group + 1;         // the entry rows and the footer
constexpr int columns = 15;

struct cell {
    int row = 0;
    int column = 0;
};

// Contents pages for a number of entries (0 for none).
int page_count(int entries);
// The 编号 cell of entry i (0-based); 科目 and 起讫页次 are the next two columns.
cell entry_cell(int i);
// The footer row of contents page p (0-based).
int footer_row(int page);
// Texts of the entry cells and of a footer: " 7", "12", "100"; "3-5"; "1/2".
QString entry_number(int i);
QString page_span(int qi_ye, int zhi_ye);
QString footer_text(int page, int pages);

} // namespace ledger_contents
