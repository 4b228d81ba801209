#include "data/doc/day_spending.h"

#include "data/convert.h"
#include "data/doc/record_rows.h"
#include "data/doc/result_text.h"
#include "data/money.h"
#include "data/query/where_builders.h"
#include "data/stock_out_amounts.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

const QString text_day_beyond_holding = QStringLiteral(
    "删除失败：%1 %2的每日台账减去要删除的出库金额后超出可记录的范围，没有删除。");

std::vector<jgshipin_chuku> stock_outs(operation& op, const QString& where, const ado::variant& value)
{
    std::vector<jgshipin_chuku> out;
    ado::recordset rs = op.open(QStringLiteral("SELECT * FROM shipin_chuku WHERE ") + where, {value});
    if (rs.eof())
        return out;
    const stock_out_reader reader(rs);
    for (; !rs.eof(); rs.move_next())
        out.push_back(reader.read(rs));
    return out;
}

// Whether fen can be stored as an amount that reads back as them: no overflow, and inside the
// range a stored figure is read in.
bool holdable(std::int64_t fen)
{
    return fen != fen_overflow && fen::of(fen::to_amount(fen)) != fen_overflow;
}

stock_out_amounts amounts_of(const std::map<int, jgshipin_chuku>& rows)
{
    std::vector<stock_out_step> steps;
    steps.reserve(rows.size());
    for (const auto& [id, c] : rows)
        steps.push_back({c.chuku_id, c.ruku_id, c.chuku_riqi.day_number(), c.chuku_num, c.num,
                         c.price, c.chuku_price});
    stock_out_amounts out;
    out.take_lots(std::move(steps));
    return out;
}

} // namespace

QString take_off_day_spending(operation& op, const QString& where, const ado::variant& value,
                              bool whole_lots)
{
    const std::vector<jgshipin_chuku> doomed = stock_outs(op, where, value);
    if (doomed.empty())
        return result_ok;
    // The lots' other stock-outs stay, but the lot that loses one may value its last one anew;
    // a lot that goes whole has none left.
    std::map<int, jgshipin_chuku> before;
    if (!whole_lots) {
        std::set<int> lots;
        for (const jgshipin_chuku& c : doomed)
            lots.insert(c.ruku_id);
        for (const int lot : lots) {
            for (jgshipin_chuku& c :
                 stock_outs(op, QStringLiteral("ruku_id=?"), ado::variant(std::int32_t(lot))))
                before.emplace(c.chuku_id, std::move(c));
        }
    }
    std::map<int, jgshipin_chuku> after = before;
    for (const jgshipin_chuku& c : doomed) {
        before.emplace(c.chuku_id, c);
        after.erase(c.chuku_id);
    }
    const stock_out_amounts valued_before = amounts_of(before);
    const stock_out_amounts valued_after = amounts_of(after);

    std::map<std::pair<QString, double>, std::int64_t> by_day; // (project, day) -> fen
    for (const auto& [id, c] : before) {
        if (!c.chuku_riqi.is_valid())
            continue;
        std::int64_t& gone = by_day[{c.xiangmu, c.chuku_riqi.date_only().day_number()}];
        fen::add(gone, valued_before.at_price(c));
        if (after.count(id))
            gone = fen_difference(gone, valued_after.at_price(c));
    }
    for (const auto& [key, deleted_fen] : by_day) {
        if (deleted_fen == 0)
            continue;
        const ado::ole_date day(key.second);
        const sql_where days = build_days_sql(QStringLiteral("riqi"), day, day);
        std::vector<ado::variant> params{key.first};
        params.insert(params.end(), days.params.begin(), days.params.end());
        ado::recordset rows = op.open(
            QStringLiteral(" SELECT * FROM meiri_taizhang WHERE xiangmu=? AND ") + days.text, params);
        for (; !rows.eof(); rows.move_next()) {
            const std::int64_t spent = fen::of(variant_to_double(rows.collect_ref(u"shiji_zhichu_num")));
            const std::int64_t left = fen::of(variant_to_double(rows.collect_ref(u"shengyu_num")));
            const std::int64_t due =
                amount_fen(variant_to_int(rows.collect_ref(u"yinggai_renshu")),
                           variant_to_double(rows.collect_ref(u"price")));
            const std::int64_t spent_after = fen_difference(spent, deleted_fen);
            const bool left_follows = left != fen_overflow && left == fen_difference(due, spent);
            const std::int64_t left_after = left_follows ? fen_difference(due, spent_after) : left;
            // A day record takes no figure it cannot hold: the whole delete is refused, so the
            // record keeps what its last 统计 stored and the stock-outs stay with it.
            if (!holdable(spent_after) || (left_follows && !holdable(left_after)))
                return text_day_beyond_holding.arg(key.first, day.format(u"%Y-%m-%d"));
            rows.set_collect(u"shiji_zhichu_num", fen::to_amount(spent_after));
            if (left_follows)
                rows.set_collect(u"shengyu_num", fen::to_amount(left_after));
            rows.update();
        }
    }
    return result_ok;
}
