#pragma once

#include "platform/ado/ole_date.h"

#include <QString>

#include <cstdint>

// One operation-log entry (table caozuo_jilu). id is 0 until a load or the log writer sets it.
struct jgcaozuo_jilu {
    std::int64_t id = 0;
    QString neirong;     // what was done, with the key of the row concerned
    QString fangshi;     // 增加, 修改 or 删除
    QString caozuo_user;
    ado::ole_date riqi;  // day 0 (1899-12-30 00:00:00), valid
    QString beizhu;
};
