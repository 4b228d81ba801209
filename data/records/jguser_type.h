#pragma once

#include <QString>

// One user type (table user_type) with its permission word (bits: get_permission_name).
struct jguser_type {
    QString name;
    unsigned quanxian = 0;

    // Every field is a column: a change checks the stored row against the list's record so.
    friend bool operator==(const jguser_type&, const jguser_type&) = default;
};
