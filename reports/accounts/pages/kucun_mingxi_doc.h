#pragma once

#include "data/records/jgreport_params.h"
#include "data/records/jgshipin_ruku.h"

#include "reports/engine/qzv_table.h"

#include "platform/ado/ole_date.h"

#include <vector>

// The stock detail list as one table: three heading rows repeated on every page, then 24 lots
// a page (short pages filled with empty rows), each page closed by its value, the running value
// in figures and in capitals, a signature line and its page number.
class kucun_mingxi_doc : public qzv_table {
public:
    // Replaces the lots (by descending id) and the parameters and rebuilds the table.
    void build_pages(const std::vector<jgshipin_ruku>& lots, const jgreport_params& params);
    void build_heading();

    QString org_name; // the organisation name, set by the owner before building

private:
    std::vector<jgshipin_ruku> m_lots;
    jgreport_params m_params;
};
