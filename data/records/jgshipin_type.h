#pragma once

#include <QString>

// One material category (table shipin_type).
struct jgshipin_type {
    QString name;
    QString beizhu;
    // The name as the row stores it, blanks and all: a delete finds the row so where the table
    // has no id.
    QString stored_name = {};
    int id = -1; // guige_info's rows have one
};

// One unit of measure (table jiliangdanwei) or one specification (table guige_info): the same
// two columns, so the same record.
using jgjiliangdanwei = jgshipin_type;
