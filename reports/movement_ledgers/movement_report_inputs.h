#pragma once

#include "data/query/filters.h"
#include "data/records/jgreport_params.h"

#include <QString>

// The query inputs of the movement reports as a screen reads them from its controls.
struct movement_report_inputs {
    QString xiangmu;         // the project chosen from the list; matched exactly
    ado::ole_date date_from; // first and last day, both included; the time of day is ignored
    ado::ole_date date_to;
    QString name;      // material name, producer, supplier and category: matched
    QString qiye_name; // anywhere in the column when not empty
    QString gonghuoshang;
    QString type;
    QString ck_xiangmu; // stock-out reports: the stock-out project, matched exactly
};

// The filters of the three movement loads. The project is compared for equality (a project
// whose name contains another's is not picked up with it); values are bound, never pasted.
jgshipin_caigou_query purchase_filter(const movement_report_inputs& in);
jgshipin_ruku_query stock_in_filter(const movement_report_inputs& in);
jgshipin_chuku_query stock_out_filter(const movement_report_inputs& in);

// The parameters a page model prints: both days at 00:00:00 and the project; no category.
jgreport_params report_params(const movement_report_inputs& in);

// The refusal of a period whose first day comes after its last, or empty: the days compared
// as days, the time of day ignored.
QString period_refusal(const movement_report_inputs& in);
