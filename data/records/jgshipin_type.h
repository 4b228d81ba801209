#pragma once

#include <QString>

// One material category (table shipin_type).
struct jgshipin_type {
    QString name;
    QString beizhu;
};

// One unit of measure (table jiliangdanwei) or one specification (table guige_info): the same
// two columns, so the same record.
using jgjiliangdanwei = jgshipin_type;
