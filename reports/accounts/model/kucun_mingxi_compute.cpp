/*
 * Loads the lots for the stock detail list, filtered by project, optional category, intake day
 * range and remaining-stock threshold, and values what is left of a lot.
 */
#include "reports/accounts/model/kucun_mingxi_compute.h"

#include "data/money.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_ruku_list.h"

kucun_mingxi_report compute_kucun_mingxi(ClarquentDoc& doc, const kucun_mingxi_query& query)
{
    jgshipin_ruku_query f;
    f.xiangmu = conditions::text(QStringLiteral("xiangmu"), query.xiangmu, 1);
    if (!query.type_filter.isEmpty())
        f.type = conditions::text(QStringLiteral("type"), query.type_filter, 7);
    f.ruku_riqi = conditions::days(QStringLiteral("ruku_riqi"), query.date_from, query.date_to);
    f.kucun_num = conditions::number(QStringLiteral("kucun_num"), query.threshold, 2);

    kucun_mingxi_report report;
    shipin_ruku_list list;
    report.result = doc.load_shipin_ruku(f, list);
    // When the load fails, lots stays empty; on success the lots are copied in by_id order.
    if (report.result == result_ok)
        report.lots.assign(list.by_id().begin(), list.by_id().end());
    return report;
}

std::int64_t kucun_mingxi_value_fen(const jgshipin_ruku& lot)
{
    // This uses the planned stock-out price, not the purchase price, and is rounded to the fen.
    return amount_fen(lot.kucun_num, lot.chuku_price);
}
