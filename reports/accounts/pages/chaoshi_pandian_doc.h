#pragma once

#include "reports/accounts/model/chaoshi_pandian_records.h"
#include "reports/accounts/pages/movement_heading.h"

#include "reports/engine/qzv_table.h"

#include <vector>

// One material's pages of the stocktaking: four title rows repeated on every page, then 15
// movement rows a page (a short last page filled with empty rows), each page closed by its
// subtotal, the material's and the report's running totals, a signature line and the page
// number. A material with an opening balance starts with an opening line.
class chaoshi_pandian_doc : public qzv_table {
public:
    static constexpr int column_count = 15;
    static constexpr int rows_per_page = 15;

    // Copies the rows and the parameters in and rebuilds the table, its title block from
    // `heading`. params holds the material's opening balance, the report's running totals and
    // pages_before on entry; it leaves with the balance and the totals moved on over every row.
    void build_pages(const std::vector<jgchaoshi_pandian_data>& rows, jgchaoshi_pandian_params& params,
                     const movement_heading& heading);

    const jgchaoshi_pandian_params& params() const { return m_params; }
    const std::vector<jgchaoshi_pandian_data>& data_rows() const { return m_rows; }
    QString org_name; // the organisation name, set by the owner before building

private:
    std::vector<jgchaoshi_pandian_data> m_rows;
    jgchaoshi_pandian_params m_params;
};

// The period line of the title block.
QString chaoshi_pandian_period_line(const jgchaoshi_pandian_params& p);
