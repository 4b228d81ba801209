#include "reports/accounts/detail_ledgers/ledger_row_order.h"

#include "data/moment.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

auto sub_keys(const jgtongji_mingxizhang_data& r)
{
    return std::tie(r.ruku_id, r.leixing, r.chuku_id);
}

// A linear scan from the start: past every row that is neither at nor after the new row's
// moment (rows without a valid date are neither), then past the rows of that moment whose ids
// come before the new row's. Half-second moments do not chain, so no binary search.
template <class Row>
void insert_ordered(const Row& row, std::vector<Row>& rows)
{
    const auto at_or_after = [&row](const Row& x) {
        return moment::same(x.riqi, row.riqi) || moment::earlier(row.riqi, x.riqi);
    };
    std::size_t i = 0;
    while (i < rows.size() && !at_or_after(rows[i]))
        ++i;
    while (i < rows.size() && moment::same(rows[i].riqi, row.riqi) && sub_keys(rows[i]) < sub_keys(row))
        ++i;
    rows.insert(rows.begin() + std::ptrdiff_t(i), row);
}

template <class Row>
Row row_at(int index, const std::vector<Row>& rows)
{
    return index >= 0 && std::size_t(index) < rows.size() ? rows[std::size_t(index)] : Row{};
}

} // namespace

bool ledger_row_before(const jgtongji_mingxizhang_data& a, const jgtongji_mingxizhang_data& b)
{
    if (!moment::same(a.riqi, b.riqi))
        return moment::earlier(a.riqi, b.riqi);
    return sub_keys(a) < sub_keys(b);
}

void insert_tongji_mingxizhang_data(const jgtongji_mingxizhang_data& row,
                                    std::vector<jgtongji_mingxizhang_data>& rows)
{
    insert_ordered(row, rows);
}

void insert_tongji_yuemingxizhang_data(const jgtongji_yuemingxizhang_data& row,
                                       std::vector<jgtongji_yuemingxizhang_data>& rows)
{
    insert_ordered(row, rows);
}

jgtongji_mingxizhang_data get_tongji_mingxizhang_data_at(
    int index, const std::vector<jgtongji_mingxizhang_data>& rows)
{
    return row_at(index, rows);
}

jgtongji_yuemingxizhang_data get_tongji_yuemingxizhang_data_at(
    int index, const std::vector<jgtongji_yuemingxizhang_data>& rows)
{
    return row_at(index, rows);
}

void sort_ledger_rows(std::vector<jgtongji_mingxizhang_data>& rows)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&rows](std::size_t i, std::size_t j) {
        const auto& a = rows[i];
        const auto& b = rows[j];
        const bool va = a.riqi.is_valid();
        const bool vb = b.riqi.is_valid();
        if (va != vb)
            return va;
        if (!va)
            return false; // insertion order
        if (ledger_row_before(a, b))
            return true;
        if (ledger_row_before(b, a))
            return false;
        return i > j; // a later insertion goes before an equal row
    });
    std::vector<jgtongji_mingxizhang_data> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}
