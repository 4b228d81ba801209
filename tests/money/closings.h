#pragma once

// What every report shows as a material's opening and closing value, read from its computed
// records the way its pages read them, in fen.

#include "data/money.h"
#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/monthly_ledger.h"
#include "reports/accounts/model/chaoshi_pandian_compute.h"
#include "reports/accounts/model/chaoshi_pandian_totals.h"
#include "reports/accounts/model/wuzi_mingxizhang_compute.h"
#include "reports/accounts/model/wuzi_yuemingxizhang_compute.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace closings {

// A balance at both prices, in fen.
struct balance {
    std::int64_t jinjia = 0;
    std::int64_t shoujia = 0;
    double num = 0;
};

// The params a page starts from, carried through the rows as the pages apply them.
inline balance applied(jgchaoshi_pandian_params p, const std::vector<jgchaoshi_pandian_data>& rows)
{
    for (const jgchaoshi_pandian_data& r : rows)
        apply_chaoshi_pandian_row(p, r);
    return {fen::of(p.yu_jinjia), fen::of(p.yu_shoujia), p.yu_num};
}

inline std::optional<balance> stocktaking(const chaoshi_pandian_report& r, const QString& name,
                                          bool opening = false)
{
    for (const chaoshi_pandian_material& m : r.materials)
        if (m.params.shipin_name == name)
            return applied(m.params, opening ? std::vector<jgchaoshi_pandian_data>{} : m.rows);
    return std::nullopt;
}

inline std::optional<balance> statement(const wuzi_mingxizhang_report& r, const QString& name,
                                        bool opening = false)
{
    for (const wuzi_mingxizhang_material& m : r.materials)
        if (m.params.shipin_name == name)
            return applied(m.params, opening ? std::vector<jgchaoshi_pandian_data>{} : m.rows);
    return std::nullopt;
}

// 上月结存 and 本月结存 of the monthly consumption.
inline std::optional<std::pair<std::int64_t, std::int64_t>> consumption(
    const wuzi_yuemingxizhang_report& r, const QString& name)
{
    for (const wuzi_yuemingxizhang_category& c : r.categories)
        for (const jgchaoshi_pandian_data& row : c.rows)
            if (row.yu_wenben == name)
                return std::pair{fen::of(row.fu_jine),
                                 fen::of(row.fu_jine) + fen::of(row.ru_jine) - fen::of(row.chu_jine)};
    return std::nullopt;
}

// The opening (期初) and the last row's balance of a material on a ledger.
template <class Book>
std::optional<std::pair<std::int64_t, std::int64_t>> ledger(const Book& book, const QString& name)
{
    std::optional<std::pair<std::int64_t, std::int64_t>> found;
    for (const auto& page : book.pages) {
        if (page.head.shipin_name != name)
            continue;
        if (!found)
            found = std::pair{fen::of(page.head.qichu_jine), std::int64_t(0)};
        found->second = fen::of(page.rows.back().yu_jine);
    }
    return found;
}

} // namespace closings
