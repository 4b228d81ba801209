#pragma once

#include <QString>

// One user type (table user_type) with its permission word (bits: get_permission_name).
struct jguser_type {
    QString name;
    unsigned quanxian = 0;
    // The name as the row stores it, blanks and all: a change or delete finds the row so.
    QString stored_name = {};

    // Every field is of the row.
    friend bool operator==(const jguser_type&, const jguser_type&) = default;
};
