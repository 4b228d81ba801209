#pragma once

#include "data/lists/movement_list.h"
#include "data/records/jgshipin_caigou.h"

// The purchases of a load: by_id by descending caigou_id, by_date by ascending caigou_riqi.
class shipin_caigou_list
    : public movement_list<jgshipin_caigou, &jgshipin_caigou::caigou_id,
                           &jgshipin_caigou::caigou_riqi> {};
