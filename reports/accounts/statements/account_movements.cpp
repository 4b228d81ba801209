/*
 * Loads the intake lots and stock-outs of an account query's window, then files them by material
 * and by period. load_account_movements fills both lists with two filtered loads.
 * group_by_material keeps pointers into those lists per material name and records the order in
 * which materials are first met, using part_of to decide each movement's period. fen_amount rounds
 * money to whole fen.
 */
#include "reports/accounts/statements/account_movements.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"

#include <QSet>

#include <cmath>

namespace {

jgquery_text_item exact(const QString& column, const QString& value)
{
    jgquery_text_item item;
    item.column = column;
    item.value = value;
    item.op = 1;
    item.enabled = 1;
    return item;
}

jgquery_text_item anywhere(const QString& column, const QString& value)
{
    jgquery_text_item item;
    item.column = column;
    item.value = value;
    item.op = 7;
    // An empty value switches the filter off, so an empty category text matches every row.
    item.enabled = value.isEmpty() ? 0 : 1;
    return item;
}

jgquery_date_range_item days(const QString& column, const ado::ole_date& from, const ado::ole_date& to)
{
    jgquery_date_range_item item;
    item.column = column;
    item.from = from;
    item.to = to;
    item.mode = 8;
    item.enabled = 1;
    return item;
}

double day_of(const ado::ole_date& d)
{
    // Only the date part is compared, so a time of day never moves a movement across a period
    // boundary.
    return d.date_only().day_number();
}

} // namespace

QString load_account_movements(ClarquentDoc& doc, const account_query& query,
                               account_movements& out)
{
    out.lots.clear();
    out.stock_outs.clear();

    jgshipin_ruku_query lots;
    lots.xiangmu = exact(QStringLiteral("xiangmu"), query.xiangmu);
    lots.type = anywhere(QStringLiteral("type"), query.type_filter);
    // The window starts at the balance day, not the first day, so the opening period's lots are
    // loaded too.
    lots.ruku_riqi = days(QStringLiteral("ruku_riqi"), query.balance_day, query.last_day);
    if (!query.shipin_name.isEmpty())
        lots.name = exact(QStringLiteral("name"), query.shipin_name);
    QString result = doc.load_shipin_ruku(lots, out.lots);
    // After a failed lot load the stock-outs are not loaded, and stock_outs stays empty.
    if (result != result_ok)
        return result;

    jgshipin_chuku_query outs;
    outs.xiangmu = exact(QStringLiteral("xiangmu"), query.xiangmu);
    outs.type = anywhere(QStringLiteral("type"), query.type_filter);
    outs.chuku_riqi = days(QStringLiteral("chuku_riqi"), query.balance_day, query.last_day);
    if (!query.shipin_name.isEmpty())
        outs.name = exact(QStringLiteral("name"), query.shipin_name);
    return doc.load_shipin_chuku(outs, out.stock_outs);
}

period_part part_of(const ado::ole_date& when, const account_query& query)
{
    const double day = day_of(when);
    // Example with balance day the 1st, first day the 10th and last day the 31st: the 5th and the
    // 9th fall in opening, the 10th and the 31st in record, and the next day in after.
    if (day < day_of(query.balance_day))
        return period_part::before;
    if (day < day_of(query.first_day))
        return period_part::opening;
    if (day <= day_of(query.last_day))
        return period_part::record;
    return period_part::after;
}

grouped_movements group_by_material(const account_movements& movements, const account_query& query)
{
    grouped_movements g;
    QSet<QString> met;
    auto meet = [&](const jgshipin_info& material) {
        if (!met.contains(material.name)) {
            met.insert(material.name);
            g.materials.push_back(material);
        }
    };

    for (const jgshipin_ruku& lot : movements.lots.by_id()) {
        // Every loaded lot is indexed here, whatever its period.
        g.lot_by_id.insert(lot.ruku_id, &lot);
        // operator[] creates the entry even for a before or after movement, so by_name can hold
        // materials whose lists are all empty.
        material_movements& m = g.by_name[lot.name];
        switch (part_of(lot.ruku_riqi, query)) {
        case period_part::opening: m.opening_lots.push_back(&lot); break;
        case period_part::record: m.period_lots.push_back(&lot); break;
        default: break;
        }
    }
    for (const jgshipin_chuku& out : movements.stock_outs.by_id()) {
        material_movements& m = g.by_name[out.name];
        switch (part_of(out.chuku_riqi, query)) {
        case period_part::opening: m.opening_outs.push_back(&out); break;
        case period_part::record:
            m.period_outs.push_back(&out);
            // Record-period stock-outs are met first, so a material keeps the details of the first
            // such stock-out in list order.
            meet(out);
            break;
        default: break;
        }
    }
    for (const jgshipin_ruku& lot : movements.lots.by_id())
        if (part_of(lot.ruku_riqi, query) == period_part::record)
            meet(lot);
    // This pass reaches materials that have only opening lots; meet skips names already met.
    for (const jgshipin_ruku& lot : movements.lots.by_id())
        if (part_of(lot.ruku_riqi, query) != period_part::before)
            meet(lot);
    return g;
}

double fen_amount(double amount)
{
    const double fen = amount * 100.0;
    // Beyond about 9e15 fen llround could overflow, and NaN also fails this test, so such amounts
    // come back unrounded. Example: 3.456 gives about 345.6 fen, which rounds to 346 and returns
    // 3.46.
    if (!(std::fabs(fen) < 9.0e15))
        return amount;
    return double(std::llround(fen)) / 100.0;
}
