#pragma once

#include "platform/ado/ole_date.h"

#include <QString>

// What a report screen hands to its page model or page set with each build: the period, the
// project and a category text (empty on the screens that do not group by category).
struct jgreport_params {
    ado::ole_date date_from; // day 0, valid
    ado::ole_date date_to;
    QString xiangmu;
    QString type;
};
