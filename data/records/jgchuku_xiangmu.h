#pragma once

#include <QString>

// One stock-out project (table chuku_xiangmu).
struct jgchuku_xiangmu {
    int id = -1;
    QString name;
    QString beizhu;
};
