#pragma once

#include "reports/accounts/model/chaoshi_pandian_records.h"
#include "reports/accounts/pages/movement_heading.h"

#include "reports/engine/qzv_table.h"

#include <vector>

// One material's pages of the material statement (物资进出货明细单): four title rows repeated on
// every page, then 15 movement lines a page (a short last page filled with empty lines), each
// page closed by its subtotal, the material's and the report's running totals, a signature
// line and the page number.
class wuzi_mingxizhang_doc : public qzv_table {
public:
    static constexpr int column_count = 14;
    static constexpr int rows_per_page = 15;

    // Copies the parameters in and rebuilds the table from the rows, its title block from
    // `heading`. params holds the material's opening balance, the report's running totals and
    // pages_before on entry; it leaves with the balance and the totals moved on over every line.
    void build_pages(const std::vector<jgchaoshi_pandian_data>& rows, jgchaoshi_pandian_params& params,
                     const movement_heading& heading);

    // The title of a set's documents.
    static QString title(const QString& org, const QString& xiangmu);
    // The pages a document of `lines` movement lines under `title` has under `setup`, counted
    // from the rows build_pages lays out, without building it.
    static int page_count_for(int lines, const QString& title, const movement_heading& heading,
                              const jgpage_setup& setup);

    const jgchaoshi_pandian_params& params() const { return m_params; }
    QString org_name; // the organisation name, set by the owner before building

private:
    jgchaoshi_pandian_params m_params;
};
