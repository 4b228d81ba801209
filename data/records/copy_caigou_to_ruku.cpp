/*
 * Fills a lot from its purchase by copying the columns both tables share.
 */
#include "data/records/copy_caigou_to_ruku.h"

#include "data/records/record_copies.h"

void copy_caigou_to_ruku(jgshipin_ruku& ruku, const jgshipin_caigou& caigou)
{
    copy_columns<movement_part::purchase_in_lot>(ruku, caigou);
    ruku.chuku_price = caigou.price;
}
