#pragma once

#include "reports/accounts/model/chaoshi_pandian_records.h"
#include "reports/accounts/model/chaoshi_pandian_totals.h"

#include "reports/engine/qzv_page_set.h"
#include "reports/engine/qzv_table.h"

#include <QString>

#include <vector>

// What the stocktaking and the material statement share: one document per
// material whose movement lines sit under the same four title rows, and a page
// set that carries the report's grand totals from each material's document to
// the next.

struct movement_column {
    const char16_t* heading;
    double width;
};

// The four title rows over `columns`: the title, the period line, the 进货 /
// 余货 / 出货 groups (出货 runs to the last column) and the column headings.
// A set's documents differ in their period line at most, which names the
// category: the block is built once for a title and columns, and each document
// starts from a copy with its own period line.
class movement_heading {
public:
    // Clears `t` to the title block with room for `more_rows` rows to follow; t keeps its page
    // setup. `columns` outlives the heading.
    void build(qzv_table& t, const QString& title, const jgchaoshi_pandian_params& p,
               const std::vector<movement_column>& columns, int more_rows) const;
    // The block for a title and columns, with an empty period line.
    const qzv_table& block(const QString& title, const std::vector<movement_column>& columns) const;

private:
    // Made for the first title and columns asked for, and again when they change.
    mutable qzv_table m_block;
    mutable QString m_title;
    mutable const std::vector<movement_column>* m_columns = nullptr;
};

// The columns a movement line starts alike in both: day, material, supplier, unit and the
// purchase and stock-out prices (their stored figures kept for the export).
void put_line_start(qzv_table& t, int row, const jgchaoshi_pandian_data& r,
                    const qzv_table::cell_look& centred, const qzv_table::cell_look& right);

// What the stocktaking and the material statement sets carry from one material's
// document to the next: the grand totals, the pages so far and the title block.
struct running_documents {
    chaoshi_pandian_grand_totals totals;
    int pages = 0;
    movement_heading heading;
};

// Adds the next material's document to `set`: its pages numbered on from the
// documents before it, its totals starting from the running totals plus its own
// opening stock; `running` moves on over it.
template <class Doc>
Doc& add_running_document(qzv_page_set& set, running_documents& running,
                          const jgchaoshi_pandian_params& params,
                          const std::vector<jgchaoshi_pandian_data>& rows, const QString& org)
{
    jgchaoshi_pandian_params p = params;
    hand_grand_totals(running.totals, p);
    p.pages_before = running.pages;
    Doc& doc = set.add_document<Doc>();
    doc.org_name = org;
    doc.build_pages(rows, p, running.heading);
    take_grand_totals(running.totals, p);
    running.pages += doc.page_count();
    return doc;
}
