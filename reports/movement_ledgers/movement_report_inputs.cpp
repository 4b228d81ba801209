#include "reports/movement_ledgers/movement_report_inputs.h"

namespace {

void set_text(jgquery_text_item& item, const QString& column, const QString& value, int op)
{
    item.column = column;
    item.value = value;
    item.op = op;
    item.enabled = 1;
}

void set_contains(jgquery_text_item& item, const QString& column, const QString& value)
{
    if (!value.isEmpty())
        set_text(item, column, value, 7);
}

void set_days(jgquery_date_range_item& item, const QString& column,
              const movement_report_inputs& in)
{
    item.column = column;
    item.from = in.date_from.date_only();
    item.to = in.date_to.date_only();
    item.mode = 8;
    item.enabled = 1;
}

template <typename Query> void set_common(Query& q, const movement_report_inputs& in)
{
    set_text(q.xiangmu, QStringLiteral("xiangmu"), in.xiangmu, 1);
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
    set_days(q.caigou_riqi, QStringLiteral("caigou_riqi"), in);
    return q;
}

jgshipin_ruku_query stock_in_filter(const movement_report_inputs& in)
{
    jgshipin_ruku_query q;
    set_common(q, in);
    set_days(q.ruku_riqi, QStringLiteral("ruku_riqi"), in);
    return q;
}

jgshipin_chuku_query stock_out_filter(const movement_report_inputs& in)
{
    jgshipin_chuku_query q;
    set_common(q, in);
    if (!in.ck_xiangmu.isEmpty())
        set_text(q.ck_xiangmu, QStringLiteral("ck_xiangmu"), in.ck_xiangmu, 1);
    set_days(q.chuku_riqi, QStringLiteral("chuku_riqi"), in);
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
