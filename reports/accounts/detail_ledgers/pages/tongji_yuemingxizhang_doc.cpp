/*
 * Lays out and fills one page of the monthly detail ledger. It uses the same form as the detail
 * ledger, with column 6 headed 摘 要. Rows are read through get_tongji_yuemingxizhang_data_at, and
 * only as many as the grid holds below the heading are written. Each row is written as a stock-in,
 * a stock-out or a total, according to hang_leixing.
 */
#include "reports/accounts/detail_ledgers/pages/tongji_yuemingxizhang_doc.h"

#include "reports/accounts/detail_ledgers/ledger_row_order.h"

#include "data/money.h"

void tongji_yuemingxizhang_doc::build_layout(const QString& org_name)
{
    ledger_form::build(*this, org_name, QStringLiteral("摘 要"));
}

void tongji_yuemingxizhang_doc::build(const monthly_ledger_page& page, const QString& org_name)
{
    build_layout(org_name);
    fill(page);
}

void tongji_yuemingxizhang_doc::fill(const monthly_ledger_page& page)
{
    rows = page.rows;
    head = page.head;
    write_mingxizhang_heading(head, *this);
    write_rows();
    write_ledger_page_number(*this, page.number);
}

void tongji_yuemingxizhang_doc::write_rows()
{
    // 29 - 10 = 19 rows fit; a page holding 25 rows writes only its first 19.
    const int room = grid_rows - ledger_form::first_data_row;
    for (int i = 0; i < int(rows.size()) && i < room; ++i)
        write_row(ledger_form::first_data_row + i, get_tongji_yuemingxizhang_data_at(i, rows));
}

void tongji_yuemingxizhang_doc::write_row(int r, const jgtongji_yuemingxizhang_data& row)
{
    // Only movement rows carry a date, voucher and supplier; total rows leave those cells empty.
    const bool movement = row.hang_leixing == 1 || row.hang_leixing == 2;
    if (movement) {
        set_cell_text(r, 2, row.riqi.format(u"%m"));
        set_cell_text(r, 3, row.riqi.format(u"%d"));
        set_cell_text(r, 4, row.pingzheng_bianhao);
        set_cell_text(r, 5, row.ghs_name);
    }
    // The summary is written for every kind of row.
    set_cell_text(r, 6, row.zhaiyao);
    using ledger_form::write_quantity;
    if (row.hang_leixing == 1) {
        write_quantity(*this, r, ledger_form::debit_quantity, row.ru_num);
        ledger_form::write_price(*this, r, row.ru_price);
        ledger_form::write_digits(*this, r, ledger_form::debit_digits, fen_digit_cells(movement_fen(row)));
    } else if (row.hang_leixing == 2) {
        write_quantity(*this, r, ledger_form::credit_quantity, row.chu_num);
        ledger_form::write_digits(*this, r, ledger_form::credit_digits, fen_digit_cells(movement_fen(row)));
    } else {
        write_quantity(*this, r, ledger_form::debit_quantity, row.ru_num);
        ledger_form::write_digits(*this, r, ledger_form::debit_digits, amount_digit_cells(row.ru_jine));
        write_quantity(*this, r, ledger_form::credit_quantity, row.chu_num);
        ledger_form::write_digits(*this, r, ledger_form::credit_digits, amount_digit_cells(row.chu_jine));
    }
    // Every row ends with the balance quantity and amount.
    write_quantity(*this, r, ledger_form::balance_quantity, row.yu_num);
    ledger_form::write_digits(*this, r, ledger_form::balance_digits, amount_digit_cells(row.yu_jine));
    ledger_form::mark_figures(*this, r);
}
