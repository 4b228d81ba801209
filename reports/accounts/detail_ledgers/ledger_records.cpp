/*
 * A movement's amount in fen is the computed one when it is set; otherwise it is quantity times
 * price on the side chosen by leixing.
 */
#include "reports/accounts/detail_ledgers/ledger_records.h"

#include "data/money.h"

std::int64_t movement_fen(const jgtongji_mingxizhang_data& row)
{
    if (row.amount_fen)
        return *row.amount_fen;
    return row.leixing == 0 ? amount_fen(row.ru_num, row.ru_price)
                            : amount_fen(row.chu_num, row.chu_price);
}
