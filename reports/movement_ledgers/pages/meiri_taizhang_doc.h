#pragma once

#include "reports/engine/qzv_table.h"
#include "reports/movement_ledgers/daily_ledger.h"

#include <QString>

// The page model of the daily usage ledger 日使用台账: the day's stock-outs of one project, a
// total line, then the diners, menu, remark, payment and signature lines. Only the column
// headings repeat on later pages.
class meiri_taizhang_doc : public qzv_table {
public:
    // The title and headings alone (the empty ledger shown before the first 统计).
    void build_header(const QString& org, const QString& xiangmu);
    // Rebuilds the whole ledger from a computed day.
    void build(const daily_ledger& day, const QString& org);

    static constexpr int column_count = 8;
};
