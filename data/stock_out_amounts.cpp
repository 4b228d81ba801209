/*
 * Works out each stock-out's amount in fen at purchase and at stock-out price, giving the
 * stock-out that empties its lot the lot's rounding remainder. lot_steps queries every stock-out
 * of the lots involved, take_lots sorts and walks them lot by lot and stores a tail only for the
 * emptying one, and at_price and at_chuku_price look up that tail or fall back to the plain
 * rounded product.
 */
#include "data/stock_out_amounts.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/doc/record_rows.h"
#include "data/doc/operation.h"
#include "data/doc/result_text.h"
#include "data/money.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/records/jgshipin_chuku.h"

#include <algorithm>

std::int64_t stock_out_amounts::at_price(const jgshipin_chuku& c) const
{
    // Without a tail entry the amount is the plain rounded product; the lookup is by chuku_id
    // alone.
    const auto t = m_tails.find(c.chuku_id);
    return t != m_tails.end() ? t->second.at_price : amount_fen(c.chuku_num, c.price);
}

std::int64_t stock_out_amounts::at_chuku_price(const jgshipin_chuku& c) const
{
    const auto t = m_tails.find(c.chuku_id);
    return t != m_tails.end() ? t->second.at_chuku_price : amount_fen(c.chuku_num, c.chuku_price);
}

void stock_out_amounts::take_lots(std::vector<stock_out_step> steps)
{
    // Grouping needs each lot's steps adjacent, and within a lot the order decides which stock-out
    // is the emptying one: date first, then id for stock-outs of the same day.
    std::sort(steps.begin(), steps.end(), [](const stock_out_step& a, const stock_out_step& b) {
        if (a.ruku_id != b.ruku_id)
            return a.ruku_id < b.ruku_id;
        if (a.riqi != b.riqi)
            return a.riqi < b.riqi;
        return a.chuku_id < b.chuku_id;
    });
    std::size_t i = 0;
    while (i < steps.size()) {
        const std::int64_t lot = steps[i].ruku_id;
        decimal remaining;
        bool first = true;
        std::int64_t earlier_at_price = 0;
        std::int64_t earlier_at_chuku_price = 0;
        for (; i < steps.size() && steps[i].ruku_id == lot; ++i) {
            const stock_out_step& s = steps[i];
            if (first)
                remaining = decimal::of(s.num);
            first = false;
            const decimal quantity = decimal::of(s.chuku_num);
            remaining -= quantity;
            if (remaining.is_zero()) {
                const decimal num = decimal::of(s.num);
                // Example: num 3 at price 0.333 taken as three stock-outs of 1; the first two are
                // 33 fen each, and the third gets round(0.999) = 100 fen less 66, that is 34, so
                // the lot totals 100 fen.
                m_tails[s.chuku_id] = {
                    fen_difference((num * decimal::of(s.price)).fen(), earlier_at_price),
                    fen_difference((num * decimal::of(s.chuku_price)).fen(), earlier_at_chuku_price)};
            }
            // Accumulated after the zero test, so a tail subtracts only the earlier stock-outs'
            // rounded amounts.
            fen::add(earlier_at_price, (quantity * decimal::of(s.price)).fen());
            fen::add(earlier_at_chuku_price, (quantity * decimal::of(s.chuku_price)).fen());
        }
    }
}

namespace {

// Every stock-out of the lots the given stock-outs were issued from, as the lot rule reads them.
std::vector<stock_out_step> lot_steps(operation& op, const shipin_chuku_list& stock_outs)
{
    // Several stock-outs may share a lot; sorting and unique leave each lot id once, so no lot is
    // queried or counted twice.
    std::vector<std::int64_t> lots;
    lots.reserve(std::size_t(stock_outs.size()));
    for (const jgshipin_chuku& c : stock_outs.by_id())
        lots.push_back(c.ruku_id);
    std::sort(lots.begin(), lots.end());
    lots.erase(std::unique(lots.begin(), lots.end()), lots.end());

    constexpr std::size_t lots_per_query = 500; // well below SQL Server's 2100 parameters
    std::vector<stock_out_step> steps;
    for (std::size_t first = 0; first < lots.size(); first += lots_per_query) {
        const std::size_t n = std::min(lots_per_query, lots.size() - first);
        QString sql = QStringLiteral(
            "SELECT chuku_id,ruku_id,chuku_riqi,chuku_num,num,price,chuku_price "
            "FROM shipin_chuku WHERE ruku_id IN (?");
        std::vector<ado::variant> params;
        params.reserve(n);
        params.emplace_back(lots[first]);
        for (std::size_t i = 1; i < n; ++i) {
            sql += QStringLiteral(",?");
            params.emplace_back(lots[first + i]);
        }
        sql += u')';
        ado::recordset rs = op.execute(sql, params);
        // Each batch's rows add to steps; a batch with no rows is skipped before its column
        // positions are looked up.
        if (rs.eof())
            continue;
        const int chuku_id = column_at(rs, u"chuku_id");
        const int ruku_id = column_at(rs, u"ruku_id");
        const int riqi = column_at(rs, u"chuku_riqi");
        const int chuku_num = column_at(rs, u"chuku_num");
        const int num = column_at(rs, u"num");
        const int price = column_at(rs, u"price");
        const int chuku_price = column_at(rs, u"chuku_price");
        for (; !rs.eof(); rs.move_next())
            steps.push_back({variant_to_key(rs.collect_at(chuku_id)),
                             variant_to_key(rs.collect_at(ruku_id)),
                             variant_to_date(rs.collect_at(riqi)).day_number(),
                             variant_to_double(rs.collect_at(chuku_num)),
                             variant_to_double(rs.collect_at(num)),
                             variant_to_double(rs.collect_at(price)),
                             variant_to_double(rs.collect_at(chuku_price))});
    }
    return steps;
}

} // namespace

QString load_stock_out_amounts(ClarquentDoc& doc, const shipin_chuku_list& stock_outs,
                               stock_out_amounts& out)
{
    std::vector<stock_out_step> steps;
    const QString result = doc.run_load([&](operation& op) {
        steps = lot_steps(op, stock_outs);
        return result_ok;
    });
    // steps are taken only on success, so out is left untouched when the load fails.
    if (result == result_ok)
        out.take_lots(std::move(steps));
    return result;
}

void read_stock_out_amounts(operation& op, const shipin_chuku_list& stock_outs,
                            stock_out_amounts& out)
{
    // If the query throws, take_lots is never reached and out keeps its earlier entries.
    out.take_lots(lot_steps(op, stock_outs));
}
