#pragma once

#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_ruku.h"

// Fills a lot from a purchase: the whole material part, the purchase fields from caigou_id to
// pici, and chuku_price preset to the purchase price. ruku_id, ruku_user, ruku_riqi and
// kucun_num keep their values; the purchase status has no place in a lot.
void copy_caigou_to_ruku(jgshipin_ruku& ruku, const jgshipin_caigou& caigou);
