/*
 * Fills a stock-out from its lot by copying their shared columns.
 */
#include "data/records/copy_ruku_to_chuku.h"

#include "data/records/record_copies.h"

void copy_ruku_to_chuku(jgshipin_chuku& chuku, const jgshipin_ruku& ruku)
{
    copy_columns<movement_part::lot_in_stock_out>(chuku, ruku);
}
