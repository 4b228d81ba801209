#pragma once

#include "data/query/filters.h"

#include "data/records/record_now.h"

#include "platform/ado/ole_date.h"

#include <QString>

// What the filter row of a movement screen or selection dialog holds when 查询 reads it, and
// the filter record of each load built from it. Text conditions match anywhere in their column
// (the data layer binds the text as a value, so ' % _ [ are found literally); each date
// condition is on only when its 启用 box is ticked.
// Every date starts as the moment the row is made, as the pickers do.
struct date_range_field {
    bool on = false;
    ado::ole_date from = record_now();
    ado::ole_date to = record_now();
};

struct movement_filter_row {
    QString name, producer, supplier, project, category;
    date_range_field purchase;
    bool expiry_on = false;
    ado::ole_date expiry = record_now(); // expiry on or before this day
    date_range_field stock_in;
    date_range_field stock_out;
    QString reason;
    QString stock;      // the stock bound as typed
    int status = -1;    // the purchase status selected, -1 none
};

jgshipin_caigou_query purchase_query(const movement_filter_row& row);

// The stock-in screen: 库存<= when its text is not empty, dates as whole days.
jgshipin_ruku_query stock_in_query(const movement_filter_row& row);
// The stock-out selection: 库存 > always (an empty text or no number reads 0).
jgshipin_ruku_query lots_with_stock_query(const movement_filter_row& row);

jgshipin_chuku_query stock_out_query(const movement_filter_row& row);
