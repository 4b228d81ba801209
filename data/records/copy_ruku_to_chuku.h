#pragma once

#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

// Fills a stock-out from a lot: every column of the parts a stock-out shares with its lot
// (movement_part::lot_in_stock_out: what the lot took from its purchase, and the lot's fields
// with ruku_id), so the lot's planned stock-out price becomes the stock-out's unit price. The
// stock-out's own fields keep their values.
void copy_ruku_to_chuku(jgshipin_chuku& chuku, const jgshipin_ruku& ruku);
