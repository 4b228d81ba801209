#pragma once

#include "data/lists/movement_list.h"
#include "data/records/jgshipin_ruku.h"

// The stock-in lots of a load: by_id by descending ruku_id, by_date by ascending ruku_riqi.
class shipin_ruku_list
    : public movement_list<jgshipin_ruku, &jgshipin_ruku::ruku_id, &jgshipin_ruku::ruku_riqi> {};
