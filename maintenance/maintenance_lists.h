#pragma once

#include "screen_kit/screen_list.h"

#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgxiangmu_info.h"

// The screen lists of the supplier and project screens (the name screens hold theirs in
// name_table_view).
using gonghuoshang_info_list = screen_list<jggonghuoshang_info>;
using xiangmu_info_list = screen_list<jgxiangmu_info>;
