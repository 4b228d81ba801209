/*
 * Turns the screen's report inputs into the filters of the purchase, stock-in and stock-out loads,
 * the printed report parameters and the period check. Each filter takes the project as an exact
 * match, the optional text columns as contains-matches, and its own date column as a range of
 * whole days.
 */
#include "reports/movement_ledgers/movement_report_inputs.h"

namespace {

// A text matched anywhere; an empty text leaves the condition as it was (off).
void set_contains(jgquery_text_item& item, const QString& column, const QString& value)
{
    if (!value.isEmpty())
        item = conditions::text(column, value, 7);
}

jgquery_date_range_item period(const QString& column, const movement_report_inputs& in)
{
    return conditions::days(column, in.date_from.date_only(), in.date_to.date_only());
}

template <typename Query> void set_common(Query& q, const movement_report_inputs& in)
{
    // Unlike the other texts, the project condition is always set, even when the project is empty.
    q.xiangmu = conditions::text(QStringLiteral("xiangmu"), in.xiangmu, 1);
    set_contains(q.name, QStringLiteral("name"), in.name);
    set_contains(q.qiye_name, QStringLiteral("qiye_name"), in.qiye_name);
    set_contains(q.gonghuoshang, QStringLiteral("gonghuoshang"), in.gonghuoshang);
    set_contains(q.type, QStringLiteral("type"), in.type);
}

} // namespace

jgshipin_caigou_query purchase_filter(const movement_report_inputs& in)
{
    jgshipin_caigou_query q;
    set_common(q, in);
    q.caigou_riqi = period(QStringLiteral("caigou_riqi"), in);
    return q;
}

jgshipin_ruku_query stock_in_filter(const movement_report_inputs& in)
{
    jgshipin_ruku_query q;
    set_common(q, in);
    q.ruku_riqi = period(QStringLiteral("ruku_riqi"), in);
    return q;
}

jgshipin_chuku_query stock_out_filter(const movement_report_inputs& in)
{
    jgshipin_chuku_query q;
    set_common(q, in);
    // The stock-out project is matched exactly and is set only when one was entered.
    if (!in.ck_xiangmu.isEmpty())
        q.ck_xiangmu = conditions::text(QStringLiteral("ck_xiangmu"), in.ck_xiangmu, 1);
    q.chuku_riqi = period(QStringLiteral("chuku_riqi"), in);
    return q;
}

jgreport_params report_params(const movement_report_inputs& in)
{
    jgreport_params p;
    p.date_from = in.date_from.date_only();
    p.date_to = in.date_to.date_only();
    p.xiangmu = in.xiangmu;
    return p;
}

QString period_refusal(const movement_report_inputs& in)
{
    // Both ends are compared after date_only, so a start on the same day with a later time of day
    // is not refused.
    if (in.date_from.date_only() > in.date_to.date_only())
        return QStringLiteral("记录开始日期必须小于等于结束日期!");
    return {};
}
