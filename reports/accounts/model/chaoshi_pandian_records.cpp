/*
 * Keeps the stocktaking's rows in key order as each row is inserted, and reads a row by index
 * without failing on an index outside the vector.
 */
#include "reports/accounts/model/chaoshi_pandian_records.h"

void insert_chaoshi_pandian_data(jgchaoshi_pandian_data row, std::vector<jgchaoshi_pandian_data>& rows)
{
    const auto at = [&](std::size_t i) -> const jgchaoshi_pandian_data& { return rows[i]; };
    // A row whose whole key equals existing rows' goes before them, so rows with equal keys end up
    // in reverse insertion order.
    const std::size_t i = chaoshi_pandian_position(row, rows.size(), at);
    rows.insert(rows.begin() + std::ptrdiff_t(i), std::move(row));
}

jgchaoshi_pandian_data get_chaoshi_pandian_data_at(int index,
                                                   const std::vector<jgchaoshi_pandian_data>& rows)
{
    return index >= 0 && index < int(rows.size()) ? rows[std::size_t(index)]
                                                   : jgchaoshi_pandian_data{};
}
