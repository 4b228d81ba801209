/*
 * Lays out and fills one page of the detail ledger. build_layout draws the shared form with column
 * 6 headed 联系方式. fill copies the page's head and rows, writes the heading, each row from
 * first_data_row down, and the page number, leaving the page total to the caller.
 */
#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_doc.h"

#include "data/money.h"

void tongji_mingxizhang_doc::build_layout(const QString& org_name)
{
    ledger_form::build(*this, org_name, QStringLiteral("联系方式"));
}

void tongji_mingxizhang_doc::build(const detail_ledger_page& page, const QString& org_name)
{
    build_layout(org_name);
    fill(page);
}

void tongji_mingxizhang_doc::fill(const detail_ledger_page& page)
{
    // The members are stored before writing because write_rows and the heading read them.
    rows = page.rows;
    head = page.head;
    write_mingxizhang_heading(head, *this);
    write_rows();
    write_ledger_page_number(*this, page.number);
}

void tongji_mingxizhang_doc::write_rows()
{
    // Row i goes to grid row 10 + i.
    for (std::size_t i = 0; i < rows.size(); ++i)
        write_row(ledger_form::first_data_row + int(i), rows[i]);
}

void tongji_mingxizhang_doc::write_row(int r, const jgtongji_mingxizhang_data& row)
{
    set_cell_text(r, 2, row.riqi.format(u"%m"));
    set_cell_text(r, 3, row.riqi.format(u"%d"));
    set_cell_text(r, 4, row.pingzheng_bianhao);
    set_cell_text(r, 5, row.ghs_name);
    set_cell_text(r, 6, row.ghs_lianxi);
    const auto quantity = [this, r](int column, double value) {
        ledger_form::align_right(*this, r, column);
        ledger_form::write_quantity(*this, r, column, value);
    };
    // leixing 0 is a stock-in. Any other value is written as a stock-out, with no unit price. The
    // movement amount comes from movement_fen as fen digits.
    if (row.leixing == 0) {
        quantity(ledger_form::debit_quantity, row.ru_num);
        ledger_form::align_right(*this, r, ledger_form::unit_price);
        ledger_form::write_price(*this, r, row.ru_price);
        ledger_form::write_digits(*this, r, ledger_form::debit_digits, fen_digit_cells(movement_fen(row)));
    } else {
        quantity(ledger_form::credit_quantity, row.chu_num);
        ledger_form::write_digits(*this, r, ledger_form::credit_digits, fen_digit_cells(movement_fen(row)));
    }
    // The balance is written for every row, whichever side moved, from yu_jine as amount digits.
    quantity(ledger_form::balance_quantity, row.yu_num);
    ledger_form::write_digits(*this, r, ledger_form::balance_digits, amount_digit_cells(row.yu_jine));
    ledger_form::mark_figures(*this, r);
}
