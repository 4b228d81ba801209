#pragma once

#include "platform/work_progress.h"
#include "reports/engine/qzv_table.h"
#include "reports/movement_ledgers/movement_reports.h"

#include <QString>

#include <array>

// What tells the purchase, stock-in and stock-out ledgers apart.
struct taizhang_layout {
    QString title_word; // after the organisation and the project
    std::array<double, 9> widths;
    QString last_heading;  // the heading of column 8
    QString subtotal;      // %1 page, %2 day
    QString last_subtotal; // the same on the ledger's last page
    QString total;         // %1 capitals in 20 characters, %2 figures
};

const taizhang_layout& caigou_taizhang_layout();
const taizhang_layout& ruku_taizhang_layout();
const taizhang_layout& chuku_taizhang_layout();

// The page model of a movement ledger: a title block repeated on every page, 24 lines to a
// ledger page (filled up with empty lines), and a footer of subtotals, the running total in
// figures and capitals, a signature line and the page number.
class taizhang_doc : public qzv_table {
public:
    explicit taizhang_doc(const taizhang_layout& layout);

    // Rebuilds the whole model from a computed ledger. org heads the title. The progress hears
    // the ledger pages built; false when it said stop (the model is then half built).
    bool build(const paged_report& report, const QString& org, work_progress* progress = nullptr);

    static constexpr int rows_per_page = 24;
    static constexpr int column_count = 9;
    static constexpr int footer_rows = 4;

private:
    void build_header(const QString& org, const QString& xiangmu);
    void append_footer(const ledger_page& page);

    const taizhang_layout* m_layout;
};
