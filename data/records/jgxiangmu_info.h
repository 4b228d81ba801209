#pragma once

#include <QString>

// One project, a group of diners (table xiangmu_info).
struct jgxiangmu_info {
    QString name;
    int xuesheng_num = 0; // head count
    double price = 0.0;   // subsidy per person and day
    // The name as the row stores it, blanks and all: a change or delete finds the row so.
    QString stored_name = {};

    // Every field is of the row.
    friend bool operator==(const jgxiangmu_info&, const jgxiangmu_info&) = default;
};
