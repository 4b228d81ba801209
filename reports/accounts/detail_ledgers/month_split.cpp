/*
 * Splits one material's ordered rows into settlement months and adds their totals.
 * settlement_position_of places a day in its calendar month and marks it late when it falls after
 * the settlement day. settlement_boundary compares neighbouring positions. with_settlement_totals
 * walks the rows once, keeping the balance, the month's sums and the sums since the start, and
 * emits the two total rows at each boundary and after the last row.
 */
#include "reports/accounts/detail_ledgers/month_split.h"

#include "data/money.h"

#include <cstdint>

int normalized_jiesuanri(int day)
{
    return day >= 1 && day <= 31 ? day : 31;
}

settlement_position settlement_position_of(const ado::ole_date& day, int jiesuanri)
{
    ado::ole_date::parts p;
    day.get_parts(p);
    // With settlement day 25, 26 March is late and belongs to April's settlement month; 25 March
    // does not.
    return {p.year, p.month, p.day > normalized_jiesuanri(jiesuanri)};
}

bool settlement_boundary(const settlement_position& previous, const settlement_position& current)
{
    // Within the same calendar month, there is a boundary only where the rows cross the settlement
    // day.
    if (previous.year == current.year && previous.month == current.month)
        return previous.late != current.late;
    const bool next_month = (current.year == previous.year && current.month == previous.month + 1) ||
                            (current.year == previous.year + 1 && previous.month == 12 &&
                             current.month == 1);
    // Moving into the next calendar month, a late day followed by an early day shares one
    // settlement month (28 March, then 3 April, with day 25). Any other pair is split.
    if (next_month)
        return !(previous.late && !current.late);
    // Months further apart, or dates out of order, always end a settlement month.
    return true;
}

namespace {

struct sums {
    double ru_num = 0;
    std::int64_t ru_fen = 0;
    double chu_num = 0;
    std::int64_t chu_fen = 0;
};

jgtongji_yuemingxizhang_data total_row(const QString& zhaiyao, const sums& s,
                                       const jgtongji_yuemingxizhang_data& after)
{
    jgtongji_yuemingxizhang_data t;
    t.riqi = after.riqi;
    t.hang_leixing = 0;
    t.zhaiyao = zhaiyao;
    t.ru_num = s.ru_num;
    t.ru_jine = fen::to_amount(s.ru_fen);
    t.chu_num = s.chu_num;
    t.chu_jine = fen::to_amount(s.chu_fen);
    t.yu_num = after.yu_num;
    t.yu_jine = after.yu_jine;
    return t;
}

} // namespace

std::vector<jgtongji_yuemingxizhang_data> with_settlement_totals(
    const jgtongji_yuemingxizhang_head& head, const std::vector<jgtongji_mingxizhang_data>& rows)
{
    std::vector<jgtongji_yuemingxizhang_data> out;
    if (rows.empty())
        return out;
    double num = head.qichu_num;
    std::int64_t fen = fen::of(head.qichu_jine);
    sums month;
    sums running;
    settlement_position previous;
    const auto emit_totals = [&]() {
        // This is a copy, because a reference into out could dangle once push_back grows the
        // vector.
        const jgtongji_yuemingxizhang_data last = out.back();
        out.push_back(total_row(QStringLiteral("本月合计"), month, last));
        out.push_back(total_row(QStringLiteral("累计"), running, last));
        // Only the month's sums reset; running keeps adding across months.
        month = {};
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        jgtongji_yuemingxizhang_data r{rows[i], QString(), 0};
        const settlement_position here = settlement_position_of(r.riqi, head.jiesuanri);
        // The first row only sets previous, so totals never come before a movement.
        if (i > 0 && settlement_boundary(previous, here))
            emit_totals();
        previous = here;
        if (r.leixing == 0) {
            const std::int64_t amount = movement_fen(r);
            r.hang_leixing = 1;
            r.zhaiyao = QStringLiteral("入库");
            num = exact_sum(num, r.ru_num);
            fen::add(fen, amount);
            month.ru_num = exact_sum(month.ru_num, r.ru_num);
            fen::add(month.ru_fen, amount);
            running.ru_num = exact_sum(running.ru_num, r.ru_num);
            fen::add(running.ru_fen, amount);
        } else if (r.leixing == 1) {
            const std::int64_t amount = movement_fen(r);
            r.hang_leixing = 2;
            r.zhaiyao = QStringLiteral("出库");
            num = exact_difference(num, r.chu_num);
            fen = fen_difference(fen, amount);
            month.chu_num = exact_sum(month.chu_num, r.chu_num);
            fen::add(month.chu_fen, amount);
            running.chu_num = exact_sum(running.chu_num, r.chu_num);
            fen::add(running.chu_fen, amount);
        }
        r.yu_num = num;
        r.yu_jine = fen::to_amount(fen);
        out.push_back(std::move(r));
    }
    emit_totals();
    return out;
}
