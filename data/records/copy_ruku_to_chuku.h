#pragma once

#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

// Fills a stock-out from a lot: the whole material part, the purchase fields from caigou_id to
// pici and the lot's fields (ruku_id, ruku_user, ruku_riqi, kucun_num, chuku_price), so the
// lot's planned stock-out price becomes the stock-out's unit price. The stock-out's own fields
// keep their values.
void copy_ruku_to_chuku(jgshipin_chuku& chuku, const jgshipin_ruku& ruku);
