#pragma once

#include <QString>

#include <cstdint>

// One project, a group of diners (table xiangmu_info).
struct jgxiangmu_info {
    QString name;
    int xuesheng_num = 0; // head count
    double price = 0.0;   // subsidy per person and day
    // The row's key (its id; on the file database its rowid): a change or delete finds the
    // row by it, and so does a day's preset of the project listed twice under one name.
    std::int64_t id = -1;

    // Every field is of the row.
    friend bool operator==(const jgxiangmu_info&, const jgxiangmu_info&) = default;
};
