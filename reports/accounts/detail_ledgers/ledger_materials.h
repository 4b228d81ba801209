#pragma once

#include "reports/accounts/detail_ledgers/ledger_inputs.h"
#include "reports/accounts/detail_ledgers/ledger_records.h"

#include <QString>

#include <vector>

class ClarquentDoc;

// One material of a ledger: its heading with the opening balance, and its movement rows of the
// record period in ledger order (balances not yet filled).
struct ledger_material {
    jgtongji_mingxizhang_head head;
    std::vector<jgtongji_mingxizhang_data> rows;
};

struct ledger_materials {
    QString result;                        // result_ok or the first failure's message
    std::vector<ledger_material> materials; // only materials with rows, in the order found
};

// The materials both ledgers print, loaded and grouped as the account reports do
// (account_movements.h): the stock-in lots and the stock-outs of the project from the balance
// day to the last day (of one material when one is named), every category, grouped by exact
// material name in memory.
//
// Materials come in the order their names first appear among the stock-outs of the record
// period, then the lots of the record period, then every lot of the window (each walked from
// the highest id down); the heading takes category, storage place and unit from the record that
// brought the material in (empty when a material is named). The opening balance counts the
// lots of the opening period and their stock-outs in that period; the rows are the lots of the
// record period and the stock-outs of the record period issued from lots of the window. Amounts
// are valued at the lot's purchase price, each movement rounded to whole fen. A material
// without rows in the record period is left out, whatever its opening balance.
//
// Checks the inputs first; a refused input or a failed load stops the run with its message and
// no materials.
ledger_materials compute_ledger_materials(ClarquentDoc& doc, const ledger_inputs& in);
