#pragma once

#include <QString>

#include <cstdint>

// One stock-out project (table chuku_xiangmu).
struct jgchuku_xiangmu {
    std::int64_t id = -1;
    QString name;
    QString beizhu;

    // Every field is a column: a change checks the stored row against the list's record so.
    friend bool operator==(const jgchuku_xiangmu&, const jgchuku_xiangmu&) = default;
};
