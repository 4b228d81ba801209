#pragma once

#include <QString>

// One user type (table user_type) with its permission word (bits: get_permission_name).
struct jguser_type {
    QString name;
    unsigned quanxian = 0;
};
