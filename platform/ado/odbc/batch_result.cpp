/*
 * Keeps only the latest row set and the latest row count. take hands both over and resets them, so
 * a second take returns an empty table with -1.
 */
#include "platform/ado/odbc/batch_result.h"

#include <utility>

namespace ado::odbc {

void batch_result::add_rows(result_table rows)
{
    m_rows = std::move(rows);
}

void batch_result::add_count(long long rows_affected)
{
    m_affected = rows_affected;
}

result_table batch_result::take()
{
    result_table out = std::exchange(m_rows, result_table{});
    out.rows_affected = std::exchange(m_affected, -1);
    return out;
}

} // namespace ado::odbc
