#pragma once

#include <QString>

#include <cstdint>

// One material category (table shipin_type).
struct jgshipin_type {
    QString name;
    QString beizhu;
    // The row's key: guige_info's id; on the file database the rowid of the other two, which
    // have an id on SQL Server. A delete finds the row by it.
    std::int64_t id = -1;
};

// One unit of measure (table jiliangdanwei) or one specification (table guige_info): the same
// two columns, so the same record.
using jgjiliangdanwei = jgshipin_type;
