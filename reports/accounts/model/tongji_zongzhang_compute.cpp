/*
 * Computes the general ledger and its detail for a project over a day range. Both reports load the
 * period's lots by purchase day and its stock-outs by issue day, filtered the same way, together
 * with the stock-outs' lot-rule amounts. load_period groups the records by day in a std::map, so
 * walking the map gives ascending days. The ledger sums each day into at most two rows, while the
 * detail gives one row per record. params_of adds the remaining value of the lots bought in the
 * period.
 */
#include "reports/accounts/model/tongji_zongzhang_compute.h"

#include "reports/accounts/model/account_query.h"
#include "data/money.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/stock_out_amounts.h"

#include <deque>
#include <map>

namespace {

template <typename Filter>
void set_filter(Filter& f, jgquery_date_range_item& range, const QString& column,
                const tongji_zongzhang_query& q)
{
    // The project is always a condition; category and material name join only when non-empty, so
    // an empty text means no filter on that column.
    f.xiangmu = conditions::text(QStringLiteral("xiangmu"), q.xiangmu, 1);
    if (!q.type_filter.isEmpty())
        f.type = conditions::text(QStringLiteral("type"), q.type_filter, 7);
    if (!q.shipin_name.isEmpty())
        f.name = conditions::text(QStringLiteral("name"), q.shipin_name, 7);
    // The day range goes on the column the caller names, so lots filter by purchase day and
    // stock-outs by issue day.
    range = conditions::days(column, q.date_from, q.date_to);
}

// The movements of the period by calendar day, each day's records by ascending id.
struct day_movements {
    std::vector<const jgshipin_ruku*> lots;
    std::vector<const jgshipin_chuku*> outs;
};

struct period_load {
    QString result;
    shipin_ruku_list lots;
    shipin_chuku_list outs;
    stock_out_amounts amounts;
    // The records the days point to (the lists give copies).
    std::deque<jgshipin_ruku> lot_records;
    // Deques keep each record at one address while more are appended, so the pointers held in days
    // stay valid as the lists are copied in.
    std::deque<jgshipin_chuku> out_records;
    std::map<int, day_movements> days;
};

void load_period(ClarquentDoc& doc, const tongji_zongzhang_query& q, period_load& out)
{
    jgshipin_ruku_query lots;
    set_filter(lots, lots.caigou_riqi, QStringLiteral("caigou_riqi"), q);
    out.result = doc.load_shipin_ruku(lots, out.lots);
    // Each later load runs only after the earlier one succeeded, so result holds the first
    // failure's text and days stays empty.
    if (out.result != result_ok)
        return;
    jgshipin_chuku_query outs;
    set_filter(outs, outs.chuku_riqi, QStringLiteral("chuku_riqi"), q);
    out.result = doc.load_shipin_chuku(outs, out.outs);
    if (out.result != result_ok)
        return;
    out.result = load_stock_out_amounts(doc, out.outs, out.amounts);
    if (out.result != result_ok)
        return;
    // by_id runs from the highest id down.
    const auto listed_lots = out.lots.by_id();
    // Walking by_id backwards pushes each day's records in ascending id order.
    for (auto it = listed_lots.rbegin(); it != listed_lots.rend(); ++it) {
        const jgshipin_ruku& lot = out.lot_records.emplace_back(*it);
        out.days[day_of(lot.caigou_riqi)].lots.push_back(&lot);
    }
    const auto listed_outs = out.outs.by_id();
    for (auto it = listed_outs.rbegin(); it != listed_outs.rend(); ++it) {
        const jgshipin_chuku& c = out.out_records.emplace_back(*it);
        out.days[day_of(c.chuku_riqi)].outs.push_back(&c);
    }
}

jgtongji_zongzhang_params params_of(const tongji_zongzhang_query& q, const period_load& load)
{
    jgtongji_zongzhang_params p;
    p.xiangmu = q.xiangmu;
    p.riqi_from = q.date_from;
    p.riqi_to = q.date_to;
    std::int64_t stock = 0;
    // Only the lots loaded for the period count, each at remaining quantity x purchase price, e.g.
    // 4 left at 2.50 adds 1000 fen.
    for (const jgshipin_ruku& lot : load.lots.by_id())
        fen::add(stock, amount_fen(lot.kucun_num, lot.price));
    p.kucun_jine = fen::to_amount(stock);
    return p;
}

ado::ole_date day_date(int day) { return ado::ole_date(double(day)); }

} // namespace

tongji_zongzhang_report compute_tongji_zongzhang(ClarquentDoc& doc,
                                                 const tongji_zongzhang_query& query)
{
    tongji_zongzhang_report report;
    period_load load;
    load_period(doc, query, load);
    report.result = load.result;
    if (report.result != result_ok)
        return report;
    report.params = params_of(query, load);
    // A day with only stock-outs gives only its stock-out row, so no day yields an empty row.
    for (const auto& [day, moves] : load.days) {
        if (!moves.lots.empty()) {
            std::int64_t sum = 0;
            // Each lot is rounded to the fen before it is added, e.g. 3 x 1.333 gives 400 fen, so
            // two such lots make 800.
            for (const jgshipin_ruku* lot : moves.lots)
                fen::add(sum, amount_fen(lot->num, lot->price));
            jgtongji_zongzhang row;
            row.riqi = day_date(day);
            row.leixing = 0;
            row.jine = fen::to_amount(sum);
            report.rows.push_back(row);
        }
        if (!moves.outs.empty()) {
            std::int64_t sum = 0;
            // A stock-out is valued from stock_out_amounts at the lot's purchase price, not at its
            // own stock-out price.
            for (const jgshipin_chuku* out : moves.outs)
                fen::add(sum, load.amounts.at_price(*out));
            jgtongji_zongzhang row;
            row.riqi = day_date(day);
            row.leixing = 1;
            row.jine = fen::to_amount(sum);
            report.rows.push_back(row);
        }
    }
    return report;
}

tongji_zongzhang_mingxi_report compute_tongji_zongzhang_mingxi(ClarquentDoc& doc,
                                                               const tongji_zongzhang_query& query)
{
    tongji_zongzhang_mingxi_report report;
    period_load load;
    load_period(doc, query, load);
    report.result = load.result;
    if (report.result != result_ok)
        return report;
    report.params = params_of(query, load);
    for (const auto& [day, moves] : load.days) {
        for (const jgshipin_ruku* lot : moves.lots) {
            jgtongji_zongzhang_mingxi row;
            row.riqi = day_date(day);
            row.leixing = 0;
            // This is the same rounded value the ledger adds for this lot, so a day's detail rows
            // sum to that day's ledger row.
            row.jine = fen::to_amount(amount_fen(lot->num, lot->price));
            row.name = lot->name;
            row.price = lot->price;
            row.num = lot->num;
            row.danwei = lot->danwei;
            row.guige = lot->guige;
            report.rows.push_back(row);
        }
        for (const jgshipin_chuku* out : moves.outs) {
            jgtongji_zongzhang_mingxi row;
            row.riqi = day_date(day);
            row.leixing = 1;
            // jine comes from stock_out_amounts, not from num x price, even though both of those
            // are shown on the row.
            row.jine = fen::to_amount(load.amounts.at_price(*out));
            row.name = out->name;
            row.price = out->price;
            row.num = out->chuku_num;
            row.danwei = out->danwei;
            row.guige = out->guige;
            report.rows.push_back(row);
        }
    }
    return report;
}
