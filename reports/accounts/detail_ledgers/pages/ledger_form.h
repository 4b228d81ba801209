#pragma once

#include "reports/accounts/detail_ledgers/ledger_records.h"

#include <QString>

#include <array>

class qzv_table;

// The printed form 进销存明细帐 that both ledgers share: 29 rows by 43 columns, 714 x 477
// reference pixels, the heading in rows 0 to 9 and the movement rows from row 10.
namespace ledger_form {

constexpr int grid_rows = 29;
constexpr int columns = 43;
constexpr int first_data_row = 10;
// The first of the eight digit columns (十 万 千 百 十 元 角 分) of each block.
constexpr int debit_digits = 12;
constexpr int credit_digits = 23;
constexpr int balance_digits = 34;
// Ledger pages are drawn, and exported, this much larger than their grid.
constexpr double page_scale = 1.4;

// Lays out the empty form: sizes, fonts, borders, merges and fixed texts; the title is org_name
// followed by 进销存明细帐, the heading of column 6 is column6_heading (联系方式 or 摘 要).
void build(qzv_table& page, const QString& org_name, const QString& column6_heading);

// The eight digit cells of an amount (fen_digit_cells, amount_digit_cells), starting at column
// first_column of the row.
void write_digits(qzv_table& page, int row, int first_column, const std::array<QString, 8>& cells);

// Makes the cell right-aligned (and shrinking) before a number is written into it.
void align_right(qzv_table& page, int row, int column);

// The quantity and unit price columns of a movement row.
constexpr int debit_quantity = 9;
constexpr int unit_price = 10;
constexpr int credit_quantity = 22;
constexpr int balance_quantity = 33;
// Writes a quantity as the form shows it, two decimals at most, keeping the exact one for the
// export (qzv_table::set_exact_number).
void write_quantity(qzv_table& page, int row, int column, double quantity);
// Writes the unit price as the form shows it, to the fen, keeping the stored one for the export.
void write_price(qzv_table& page, int row, double price);
// The export's kinds of a movement row: its quantities and unit price are figures; the month,
// the day and the digit cells stay text as the form lays them out.
void mark_figures(qzv_table& page, int row);

} // namespace ledger_form

// The three heading cells: 明细科目, the material line and the year of the page's movements.
void write_mingxizhang_heading(const jgtongji_mingxizhang_head& head, qzv_table& page);
// "%d" of n under 分页码 and under 总页码.
void write_ledger_page_number(qzv_table& page, int n);
void write_ledger_page_total(qzv_table& page, int n);
