/*
 * Loads an account report's lots and stock-outs for the window from the balance day to the last
 * day, then groups them by material name. group_by_material copies each record into deques so that
 * pointers into them stay fixed. It files each record under opening or record lists by part_of and
 * collects materials in the order first met. reported_materials then picks the list a report
 * walks.
 */
#include "reports/accounts/model/account_movements.h"

#include "data/clarquent_doc.h"
#include "data/query/query_items.h"

namespace {

template <typename Filter>
void set_common(Filter& f, jgquery_date_range_item& window, const QString& day_column,
                const account_query& q)
{
    f.xiangmu = conditions::text(QStringLiteral("xiangmu"), q.xiangmu, 1);
    if (!q.type_filter.isEmpty())
        f.type = conditions::text(QStringLiteral("type"), q.type_filter, 7);
    if (!q.shipin_name.isEmpty())
        f.name = conditions::text(QStringLiteral("name"), q.shipin_name, 1);
    // Both loads cover the balance day through the last day, so one load serves the opening period
    // and the record period.
    window = conditions::days(day_column, q.balance_day, q.last_day);
}

} // namespace

QString load_account_movements(ClarquentDoc& doc, const account_query& query,
                               account_movements& out)
{
    jgshipin_ruku_query lots;
    set_common(lots, lots.ruku_riqi, QStringLiteral("ruku_riqi"), query);
    const QString loaded = doc.load_shipin_ruku(lots, out.lots);
    // Loading stops at the first failing load; the later sets stay unloaded.
    if (loaded != result_ok)
        return loaded;

    jgshipin_chuku_query outs;
    set_common(outs, outs.chuku_riqi, QStringLiteral("chuku_riqi"), query);
    const QString issued = doc.load_shipin_chuku(outs, out.stock_outs);
    if (issued != result_ok)
        return issued;
    // Amounts are loaded only for the stock-outs just read.
    return load_stock_out_amounts(doc, out.stock_outs, out.amounts);
}

const jgshipin_ruku* grouped_movements::lot_of(const jgshipin_chuku& out) const
{
    const jgshipin_ruku* lot = lot_by_id.value(out.ruku_id, nullptr);
    // A lot whose id matches but whose name differs is treated as not found.
    return lot && lot->name == out.name ? lot : nullptr;
}

grouped_movements group_by_material(const account_movements& movements, const account_query& query)
{
    grouped_movements g;
    g.lot_by_id.reserve(movements.lots.size());
    QHash<QString, bool> met;
    const auto meet = [&](const jgshipin_info& m) {
        if (!met.contains(m.name)) {
            met.insert(m.name, true);
            g.materials.push_back(m);
        }
    };

    // The lists hand out copies: each is moved into the grouping.
    for (jgshipin_chuku listed : movements.stock_outs.by_id()) {
        // Stock-outs before the balance day or after the last day are dropped. Opening ones are
        // kept for the balance but do not add a material.
        const period_part part = part_of(listed.chuku_riqi, query);
        if (part == period_part::record) {
            // deque::emplace_back keeps the addresses of earlier elements, so the pointers already
            // stored in by_name stay valid as the deque grows.
            const jgshipin_chuku& out = g.stock_outs.emplace_back(std::move(listed));
            g.by_name[out.name].period_outs.push_back(&out);
            meet(out);
        } else if (part == period_part::opening) {
            const jgshipin_chuku& out = g.stock_outs.emplace_back(std::move(listed));
            g.by_name[out.name].opening_outs.push_back(&out);
        }
    }
    // Every loaded lot is stored and indexed by id whatever its period, so lot_of can resolve a
    // record-period stock-out to an opening lot.
    for (jgshipin_ruku listed : movements.lots.by_id()) {
        const jgshipin_ruku& lot = g.lots.emplace_back(std::move(listed));
        g.lot_by_id.insert(lot.ruku_id, &lot);
        const period_part part = part_of(lot.ruku_riqi, query);
        if (part == period_part::record) {
            g.by_name[lot.name].period_lots.push_back(&lot);
            meet(lot);
        } else if (part == period_part::opening) {
            g.by_name[lot.name].opening_lots.push_back(&lot);
        }
    }
    // A third pass adds opening lots, so a material with only opening lots comes last. Stock-outs
    // of A, record lots of B and an opening lot of C give the order A, B, C.
    for (const jgshipin_ruku& lot : g.lots) {
        const period_part part = part_of(lot.ruku_riqi, query);
        if (part == period_part::record || part == period_part::opening)
            meet(lot);
    }
    return g;
}

std::vector<jgshipin_info> reported_materials(const grouped_movements& grouped,
                                              const account_query& query)
{
    // An empty name means every material met. A named material is returned alone, even when it has
    // no movements.
    if (query.shipin_name.isEmpty())
        return grouped.materials;
    jgshipin_info named;
    named.name = query.shipin_name;
    return {named};
}
