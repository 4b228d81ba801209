#pragma once

#include "reports/accounts/model/chaoshi_pandian_records.h"

#include "reports/engine/qzv_table.h"

#include <vector>

// One category's pages of the monthly consumption (物资月消耗情况): four title rows repeated on
// every page, then 16 material rows a full page and 15 on the last, each page closed by the
// page's, the category's and the report's totals (the last page also by a signature line) and
// the page number.
class wuzi_yuemingxizhang_doc : public qzv_table {
public:
    static constexpr int column_count = 12;
    static constexpr int rows_per_page = 16;
    static constexpr int rows_on_last_page = 15;

    // Copies the parameters in and rebuilds the table from the rows. The report's sums run on in
    // params.pandian_row (yu_num, fu_jine, ru_num, ru_jine, chu_num, chu_jine); pages are
    // numbered on from params.pages_before.
    void build_pages(const std::vector<jgchaoshi_pandian_data>& rows, jgchaoshi_pandian_params& params);
    void build_heading();

    const jgchaoshi_pandian_params& params() const { return m_params; }
    QString org_name; // the organisation name, set by the owner before building

private:
    jgchaoshi_pandian_params m_params;
};
