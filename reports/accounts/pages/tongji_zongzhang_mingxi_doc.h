#pragma once

#include "reports/accounts/model/tongji_zongzhang_records.h"

#include "reports/engine/qzv_table.h"

#include <vector>

// The general-ledger detail as one table: the general ledger's three heading rows over nine
// columns, then up to 29 rows a page (one lot or stock-out each), each page closed by four rows.
class tongji_zongzhang_mingxi_doc : public qzv_table {
public:
    void build_heading();
    void build_pages(const std::vector<jgtongji_zongzhang_mingxi>& rows,
                     const jgtongji_zongzhang_params& params);

    const jgtongji_zongzhang_params& params() const { return m_params; }
    QString org_name; // the organisation name, set by the owner before building

private:
    jgtongji_zongzhang_params m_params;
};
