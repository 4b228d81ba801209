#pragma once

#include "data/lists/movement_list.h"
#include "data/records/jgshipin_chuku.h"

// The stock-outs of a load: by_id by descending chuku_id, by_date by ascending chuku_riqi.
class shipin_chuku_list
    : public movement_list<jgshipin_chuku, &jgshipin_chuku::chuku_id,
                           &jgshipin_chuku::chuku_riqi> {};
