#pragma once

#include "reports/engine/qzv_table.h"
#include "reports/movement_ledgers/movement_reports.h"

#include <QString>

// What tells the monthly stock-in and stock-out forms apart.
struct yue_dan_layout {
    QString form_name;      // after the organisation and the project
    QString last_heading;   // the heading of column 6
    QString total;          // %1 capitals in 20 characters, %2 figures
    QString signature;      // after a full form page
    QString last_signature; // in the final footer
};

const yue_dan_layout& yue_ruku_dan_layout();
const yue_dan_layout& yue_chuku_dan_layout();

// The monthly form of one material category: 24 lines to a form page, each closed by its
// subtotal, the running total in figures and capitals, a signature line and "page/pages".
class yue_dan_doc : public qzv_table {
public:
    explicit yue_dan_doc(const yue_dan_layout& layout)
        : m_layout(layout)
    {
    }

    // params: the period and project; category: this document's category and its pages.
    void build(const jgreport_params& params, const category_pages& category, const QString& org);

    static constexpr int rows_per_page = 24;
    static constexpr int column_count = 7;

private:
    const yue_dan_layout& m_layout;
};
