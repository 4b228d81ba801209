#pragma once

#include "reports/accounts/model/tongji_zongzhang_records.h"

#include "reports/engine/qzv_table.h"

#include <vector>

// The general ledger as one table: three heading rows repeated on every page, then up to 29
// day rows a page, each page closed by its income and expense, the running totals, a signature
// line and its page number.
class tongji_zongzhang_doc : public qzv_table {
public:
    // The heading alone, from the current parameters; org heads the title.
    void build_heading();
    // Replaces the parameters and rebuilds the whole table from the rows (read only).
    void build_pages(const jgtongji_zongzhang_params& params,
                     const std::vector<jgtongji_zongzhang>& rows);

    const jgtongji_zongzhang_params& params() const { return m_params; }
    QString org_name; // the organisation name, set by the owner before building

private:
    jgtongji_zongzhang_params m_params;
};

// The heading line of both general-ledger reports.
QString tongji_zongzhang_period_line(const jgtongji_zongzhang_params& p);
