#pragma once

#include "data/records/jgshipin_ruku.h"

#include "platform/ado/ole_date.h"

#include <QString>

#include <vector>

class ClarquentDoc;

// The inputs of the stock detail list; the dates are calendar days.
struct kucun_mingxi_query {
    QString xiangmu;     // matched exactly
    QString type_filter; // empty: every category; else anywhere in the category column
    ado::ole_date date_from;
    ado::ole_date date_to;
    double threshold = 0.0; // lots with more remaining stock than this are listed
};

// The lots taken in from date_from to date_to whose remaining stock is above the threshold, by
// descending id. result is result_ok or the load's failure text, and then lots is empty.
struct kucun_mingxi_report {
    QString result;
    std::vector<jgshipin_ruku> lots;
};

kucun_mingxi_report compute_kucun_mingxi(ClarquentDoc& doc, const kucun_mingxi_query& query);

// The value of what is left of a lot: remaining quantity x planned stock-out price, in fen.
std::int64_t kucun_mingxi_value_fen(const jgshipin_ruku& lot);
