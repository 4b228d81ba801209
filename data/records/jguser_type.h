#pragma once

#include <QString>

#include <cstdint>

// One user type (table user_type) with its permission word (bits: get_permission_name).
struct jguser_type {
    QString name;
    unsigned quanxian = 0;
    // The name as the row stores it, blanks and all: the users of the type hold it so.
    QString stored_name = {};
    // The row's key (its id; on the file database its rowid): a change or delete finds the
    // row by it.
    std::int64_t id = -1;

    // Every field is of the row.
    friend bool operator==(const jguser_type&, const jguser_type&) = default;
};
