/*
 * Keeps general-ledger rows in (day, paixu, leixing) order by inserting each row at its place, and
 * reads rows by index with a default row for a bad index. One template serves both row types.
 */
#include "reports/accounts/model/tongji_zongzhang_records.h"

#include "data/moment.h"

namespace {

template <typename Row>
void insert_sorted(std::vector<Row>& rows, const Row& row)
{
    std::size_t i = 0;
    const std::size_t n = rows.size();
    // Skips the rows on earlier days; the scan stops at the first row on the same day or a later
    // one.
    while (i < n && !moment::same(rows[i].riqi, row.riqi) && !moment::earlier(row.riqi, rows[i].riqi))
        ++i;
    while (i < n && moment::same(rows[i].riqi, row.riqi)) {
        // paixu compares by UTF-16 code unit, so e.g. "B" sorts before "a".
        const int order = QString::compare(row.paixu, rows[i].paixu, Qt::CaseSensitive);
        if (order < 0)
            break;
        // Stopping at an equal leixing puts the new row before its equals, e.g. a second stock-in
        // with the same day and paixu goes ahead of the first.
        if (order == 0 && row.leixing <= rows[i].leixing)
            break;
        ++i;
    }
    rows.insert(rows.begin() + std::ptrdiff_t(i), row);
}

template <typename Row>
Row get_at(int index, const std::vector<Row>& rows)
{
    return index >= 0 && index < int(rows.size()) ? rows[std::size_t(index)] : Row{};
}

} // namespace

void insert_tongji_zongzhang_sorted(std::vector<jgtongji_zongzhang>& rows,
                                    const jgtongji_zongzhang& row)
{
    insert_sorted(rows, row);
}

void insert_tongji_zongzhang_mingxi_sorted(std::vector<jgtongji_zongzhang_mingxi>& rows,
                                           const jgtongji_zongzhang_mingxi& row)
{
    insert_sorted(rows, row);
}

jgtongji_zongzhang get_tongji_zongzhang_at(int index, const std::vector<jgtongji_zongzhang>& rows)
{
    return get_at(index, rows);
}

jgtongji_zongzhang_mingxi get_tongji_zongzhang_mingxi_at(
    int index, const std::vector<jgtongji_zongzhang_mingxi>& rows)
{
    return get_at(index, rows);
}
