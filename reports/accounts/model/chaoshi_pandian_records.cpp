#include "reports/accounts/model/chaoshi_pandian_records.h"

#include "data/moment.h"

void insert_chaoshi_pandian_data(jgchaoshi_pandian_data row, std::vector<jgchaoshi_pandian_data>& rows)
{
    const std::size_t n = rows.size();
    std::size_t i = 0;
    // The first row at the same moment or later.
    while (i < n && !moment::same(rows[i].riqi, row.riqi) && !moment::earlier(row.riqi, rows[i].riqi))
        ++i;
    const auto same_day = [&](std::size_t k) { return moment::same(rows[k].riqi, row.riqi); };
    while (i < n && same_day(i) && rows[i].ruku_id < row.ruku_id)
        ++i;
    if (i < n && same_day(i) && rows[i].ruku_id == row.ruku_id) {
        while (i < n && same_day(i) && rows[i].ruku_id == row.ruku_id && rows[i].leixing < row.leixing)
            ++i;
        while (i < n && same_day(i) && rows[i].ruku_id == row.ruku_id &&
               rows[i].leixing == row.leixing && rows[i].chuku_id < row.chuku_id)
            ++i;
    }
    rows.insert(rows.begin() + std::ptrdiff_t(i), std::move(row));
}

jgchaoshi_pandian_data get_chaoshi_pandian_data_at(int index,
                                                   const std::vector<jgchaoshi_pandian_data>& rows)
{
    return index >= 0 && index < int(rows.size()) ? rows[std::size_t(index)]
                                                   : jgchaoshi_pandian_data{};
}
