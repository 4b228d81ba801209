/*
 * Maps 0-based contents entries to sheet cells and formats their texts. Every page repeats below
 * the two title rows.
 */
#include "reports/accounts/detail_ledgers/ledger_contents_layout.h"

namespace ledger_contents {

int page_count(int entries)
{
    return entries <= 0 ? 0 : (entries + entries_per_page - 1) / entries_per_page;
}

cell entry_cell(int i)
{
    const int page = i / entries_per_page;
    const int k = i % entries_per_page;
    // Entry 100: page 1 and k 8, so row 2 + 24 + 8 = 34, column 0.
    return {title_rows + page * rows_per_page + k % rows_per_group, 4 * (k / rows_per_group)};
}

int footer_row(int page)
{
    return title_rows + page * rows_per_page + rows_per_group;
}

QString entry_number(int i)
{
    return QString::number(i + 1).rightJustified(2, u' ');
}

QString page_span(int qi_ye, int zhi_ye)
{
    return QStringLiteral("%1-%2").arg(qi_ye).arg(zhi_ye);
}

QString footer_text(int page, int pages)
{
    return QStringLiteral("%1/%2").arg(page + 1).arg(pages);
}

} // namespace ledger_contents
