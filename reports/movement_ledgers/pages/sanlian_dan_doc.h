#pragma once

#include "reports/engine/qzv_table.h"
#include "reports/movement_ledgers/line_paging.h"

#include <QString>
#include <QStringList>

#include <vector>

// What tells the three triplicate forms apart.
struct sanlian_layout {
    QString form_name;          // after the project in the title
    std::vector<double> widths; // every column, the strip of copy names last
    QStringList headings;       // every column but the strip
    int data_columns;           // columns filled from a record (date .. amount [.. expiry])
    int quantity_format;
    QString total; // %1 figures, %2 capitals in 20 characters
    QString strip; // the copy names, one character a line
};

const sanlian_layout& caigou_sanlian_layout();
const sanlian_layout& chuku_sanlian_layout();
const sanlian_layout& ruku_sanlian_layout();

// One triplicate form: six records by date under a three-row heading, a total row in figures
// and capitals, signature columns left empty and the strip of copy names at the right.
class sanlian_dan_doc : public qzv_table {
public:
    explicit sanlian_dan_doc(const sanlian_layout& layout)
        : m_layout(layout)
    {
    }

    void build(const ledger_page& form, const QString& xiangmu, const QString& org);

    static constexpr int rows_per_form = 6;

private:
    const sanlian_layout& m_layout;
};
