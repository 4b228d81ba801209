#pragma once

#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_ruku.h"

// Fills a lot from a purchase: every column of the parts a lot shares with its purchase
// (movement_part::purchase_in_lot: the material part, the purchase fields with caigou_id, the
// 规格), and chuku_price preset to the purchase price. ruku_id, ruku_user, ruku_riqi and
// kucun_num keep their values; the purchase status has no place in a lot.
void copy_caigou_to_ruku(jgshipin_ruku& ruku, const jgshipin_caigou& caigou);
