/*
 * Turns a movement filter row into the query record that each load takes. purchase_part fills the
 * conditions shared by all movement queries; the other builders add the status, the stock-in and
 * stock-out ranges, the stock bound or the reason.
 */
#include "movements/movement_filters.h"

#include "movements/column_sort.h"

namespace {

// A from–to condition on column that holds only while the range's 启用 flag is on.
jgquery_date_range_item range(const QString& column, const date_range_field& field)
{
    return conditions::days(column, field.from, field.to, field.on);
}

// The conditions every movement filter begins with.
template <typename Query>
void purchase_part(Query& q, const movement_filter_row& row)
{
    q.name = conditions::contains(QStringLiteral("name"), row.name);
    q.qiye_name = conditions::contains(QStringLiteral("qiye_name"), row.producer);
    q.gonghuoshang = conditions::contains(QStringLiteral("gonghuoshang"), row.supplier);
    q.xiangmu = conditions::contains(QStringLiteral("xiangmu"), row.project);
    q.caigou_riqi = range(QStringLiteral("caigou_riqi"), row.purchase);
    // The expiry is a single bound, on or before row.expiry, with its own flag rather than a
    // range.
    q.baozhi_riqi = conditions::date(QStringLiteral("baozhi_riqi"), row.expiry, 5, row.expiry_on);
    q.type = conditions::contains(QStringLiteral("type"), row.category);
}

// The lots' conditions, with the stock compared to the number typed by stock_op.
jgshipin_ruku_query lot_query(const movement_filter_row& row, int stock_op, bool stock_on)
{
    jgshipin_ruku_query q;
    purchase_part(q, row);
    q.ruku_riqi = range(QStringLiteral("ruku_riqi"), row.stock_in);
    q.kucun_num = conditions::number(QStringLiteral("kucun_num"), leading_number(row.stock),
                                     stock_op, stock_on);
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
    // Status -1 means nothing is selected, so the condition is on only for a real status.
    q.zhuangtai = conditions::whole(QStringLiteral("zhuangtai"), row.status, 1, row.status >= 0);
    return q;
}

jgshipin_ruku_query stock_in_query(const movement_filter_row& row)
{
    // The purchase and stock-in ranges and the expiry bound are cut to whole days on a copy of the
    // row. The stock bound (op 5, the screen's 库存<=) applies only when its text is not empty.
    movement_filter_row days = row;
    days.purchase = whole_days(row.purchase);
    days.stock_in = whole_days(row.stock_in);
    days.expiry = row.expiry.date_only();
    return lot_query(days, 5, !row.stock.isEmpty());
}

jgshipin_ruku_query lots_with_stock_query(const movement_filter_row& row)
{
    // Op 2 is the selection's 库存 >, always on; an empty or non-numeric text reads 0, so only lots
    // with stock remain.
    return lot_query(row, 2, true);
}

jgshipin_chuku_query stock_out_query(const movement_filter_row& row)
{
    jgshipin_chuku_query q;
    purchase_part(q, row);
    q.ruku_riqi = range(QStringLiteral("ruku_riqi"), row.stock_in);
    q.chuku_riqi = range(QStringLiteral("chuku_riqi"), row.stock_out);
    q.chuku_yuanyin = conditions::contains(QStringLiteral("chuku_yuanyin"), row.reason);
    return q;
}
