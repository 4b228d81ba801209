#include "movements/movement_filters.h"

#include "movements/column_sort.h"

namespace {

// A text matched anywhere, on when one was typed.
jgquery_text_item contains(const QString& column, const QString& text)
{
    return conditions::text(column, text, 7, !text.isEmpty());
}

jgquery_date_range_item range(const QString& column, const date_range_field& field)
{
    return conditions::days(column, field.from, field.to, field.on);
}

// The conditions every movement filter begins with.
template <typename Query>
void purchase_part(Query& q, const movement_filter_row& row)
{
    q.name = contains(QStringLiteral("name"), row.name);
    q.qiye_name = contains(QStringLiteral("qiye_name"), row.producer);
    q.gonghuoshang = contains(QStringLiteral("gonghuoshang"), row.supplier);
    q.xiangmu = contains(QStringLiteral("xiangmu"), row.project);
    q.caigou_riqi = range(QStringLiteral("caigou_riqi"), row.purchase);
    q.baozhi_riqi.column = QStringLiteral("baozhi_riqi");
    q.baozhi_riqi.op = 5;
    q.baozhi_riqi.date = row.expiry;
    q.baozhi_riqi.enabled = row.expiry_on ? 1 : 0;
    q.type = contains(QStringLiteral("type"), row.category);
}

jgshipin_ruku_query lot_query(const movement_filter_row& row)
{
    jgshipin_ruku_query q;
    purchase_part(q, row);
    q.ruku_riqi = range(QStringLiteral("ruku_riqi"), row.stock_in);
    q.kucun_num.column = QStringLiteral("kucun_num");
    q.kucun_num.value = leading_number(row.stock);
    return q;
}

date_range_field whole_days(date_range_field f)
{
    f.from = f.from.date_only();
    f.to = f.to.date_only();
    return f;
}

} // namespace

jgshipin_caigou_query purchase_query(const movement_filter_row& row)
{
    jgshipin_caigou_query q;
    purchase_part(q, row);
    q.zhuangtai.column = QStringLiteral("zhuangtai");
    q.zhuangtai.op = 1;
    q.zhuangtai.value = row.status;
    q.zhuangtai.enabled = row.status >= 0 ? 1 : 0;
    return q;
}

jgshipin_ruku_query stock_in_query(const movement_filter_row& row)
{
    movement_filter_row days = row;
    days.purchase = whole_days(row.purchase);
    days.stock_in = whole_days(row.stock_in);
    days.expiry = row.expiry.date_only();
    jgshipin_ruku_query q = lot_query(days);
    q.kucun_num.op = 5;
    q.kucun_num.enabled = row.stock.isEmpty() ? 0 : 1;
    return q;
}

jgshipin_ruku_query lots_with_stock_query(const movement_filter_row& row)
{
    jgshipin_ruku_query q = lot_query(row);
    q.kucun_num.op = 2;
    q.kucun_num.enabled = 1;
    return q;
}

jgshipin_chuku_query stock_out_query(const movement_filter_row& row)
{
    jgshipin_chuku_query q;
    purchase_part(q, row);
    q.ruku_riqi = range(QStringLiteral("ruku_riqi"), row.stock_in);
    q.chuku_riqi = range(QStringLiteral("chuku_riqi"), row.stock_out);
    q.chuku_yuanyin = contains(QStringLiteral("chuku_yuanyin"), row.reason);
    return q;
}
