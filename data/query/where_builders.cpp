#include "data/query/where_builders.h"

void sql_where::append(const sql_where& piece)
{
    if (piece.text.isEmpty())
        return;
    if (!text.isEmpty())
        text += QStringLiteral(" AND ");
    text += piece.text;
    params.insert(params.end(), piece.params.begin(), piece.params.end());
}

QString get_sql_operator(int code)
{
    switch (code) {
    case 2: return QStringLiteral(" > ");
    case 3: return QStringLiteral(" < ");
    case 4: return QStringLiteral(" >= ");
    case 5: return QStringLiteral(" <= ");
    case 7: return QStringLiteral(" LIKE ");
    default: return QStringLiteral(" = ");
    }
}

QString escape_like_value(const QString& value, int sql_server_dialect)
{
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == u'\\' || c == u'%' || c == u'_' || (sql_server_dialect && c == u'['))
            out += u'\\';
        out += c;
    }
    return out;
}

namespace {

// Whole days compare on the calendar day alone; the day travels as a date, not as a text a
// server could read in another date order.
ado::variant day_value(const ado::ole_date& d)
{
    return ado::variant(d.date_only());
}

// The midnight after d's day; a date that is not valid stays as it is.
ado::ole_date next_day(const ado::ole_date& d)
{
    return d.is_valid() ? ado::ole_date(d.date_only().day_number() + 1.0) : d;
}

QString datediff(int sql_server_dialect)
{
    return sql_server_dialect ? QStringLiteral("DateDiff(dd,") : QStringLiteral("DateDiff('d',");
}

} // namespace

sql_where build_text_sql(const jgquery_text_item& item, int sql_server_dialect)
{
    if (!item.enabled)
        return {};
    // No save writes U+0000 and a server cannot hold it: no row holds such a value, on any book
    // (and a server would refuse the value bound).
    const bool matched_or_equal = item.op == 7 || get_sql_operator(item.op) == u" = ";
    if (matched_or_equal && item.value.contains(QChar(0)))
        return {QStringLiteral("1=0 "), {}};
    if (item.op == 7)
        return {item.column + QStringLiteral(" LIKE ") + QStringLiteral(" ? ESCAPE '\\' "),
                {ado::variant(u'%' + escape_like_value(item.value, sql_server_dialect) + u'%')}};
    return {item.column + get_sql_operator(item.op) + QStringLiteral("? "), {ado::variant(item.value)}};
}

sql_where build_int_sql(const jgquery_int_item& item)
{
    if (!item.enabled)
        return {};
    return {item.column + get_sql_operator(item.op) + QStringLiteral("? "),
            {ado::variant(std::int32_t(item.value))}};
}

sql_where build_key_sql(const jgquery_key_item& item)
{
    if (!item.enabled)
        return {};
    return {item.column + get_sql_operator(item.op) + QStringLiteral("? "), {ado::variant(item.value)}};
}

sql_where build_double_sql(const jgquery_double_item& item)
{
    if (!item.enabled)
        return {};
    return {item.column + get_sql_operator(item.op) + QStringLiteral("? "), {ado::variant(item.value)}};
}

sql_where build_date_sql(const jgquery_date_item& item, int sql_server_dialect)
{
    if (!item.enabled)
        return {};
    return {u' ' + datediff(sql_server_dialect) + QStringLiteral("?,") + item.column + u')' +
                get_sql_operator(item.op) + QStringLiteral("0 "),
            {day_value(item.date)}};
}

// Whole days as a half-open range on the bare column, which an index on it serves (a function
// of the column would read every row): on or after the first day's midnight and before the
// midnight that ends the last day. The file database keeps dates as "YYYY-MM-DD HH:MM:SS",
// whose text order is their time order.
sql_where build_days_sql(const QString& column, const ado::ole_date& from, const ado::ole_date& to)
{
    return {QStringLiteral(" ( %1 >= ?  AND %1 < ? ) ").arg(column),
            {day_value(from), day_value(next_day(to))}};
}

sql_where build_date_range_sql(const jgquery_date_range_item& item, int)
{
    if (!item.enabled || (item.mode != 8 && item.mode != 9))
        return {};
    if (item.mode == 8)
        return build_days_sql(item.column, item.from, item.to);
    return {QStringLiteral(" ( %1 < ?  OR %1 >= ? ) ").arg(item.column),
            {day_value(item.from), day_value(next_day(item.to))}};
}

sql_where first_of(std::initializer_list<sql_where> pieces)
{
    for (const sql_where& piece : pieces)
        if (!piece.empty())
            return piece;
    return {};
}

namespace {

// The purchase conditions that the three movement filters begin with, in their order.
template <typename MovementQuery>
sql_where purchase_conditions(const MovementQuery& q, int d)
{
    sql_where w;
    w.append(build_text_sql(q.name, d));
    w.append(build_text_sql(q.qiye_name, d));
    w.append(build_text_sql(q.gonghuoshang, d));
    w.append(build_text_sql(q.xiangmu, d));
    w.append(build_date_range_sql(q.caigou_riqi, d));
    w.append(build_date_sql(q.baozhi_riqi, d));
    w.append(build_text_sql(q.type, d));
    return w;
}

} // namespace

sql_where build_where_clause_shipin_caigou(const jgshipin_caigou_query& q, int d)
{
    sql_where w = purchase_conditions(q, d);
    w.append(build_int_sql(q.zhuangtai));
    return w;
}

sql_where build_where_clause_shipin_ruku(const jgshipin_ruku_query& q, int d)
{
    sql_where w = purchase_conditions(q, d);
    w.append(build_date_range_sql(q.ruku_riqi, d));
    w.append(build_double_sql(q.kucun_num));
    return w;
}

sql_where build_where_clause_shipin_chuku(const jgshipin_chuku_query& q, int d)
{
    sql_where w = purchase_conditions(q, d);
    w.append(build_date_range_sql(q.ruku_riqi, d));
    w.append(build_double_sql(q.kucun_num));
    w.append(build_date_range_sql(q.chuku_riqi, d));
    w.append(build_text_sql(q.chuku_yuanyin, d));
    w.append(build_text_sql(q.ck_xiangmu, d));
    return w;
}

sql_where build_where_clause_shipin_info(const jgshipin_info_query& q, int d)
{
    sql_where w;
    w.append(build_text_sql(q.name, d));
    w.append(build_text_sql(q.qiye_name, d));
    w.append(build_text_sql(q.gonghuoshang, d));
    w.append(build_key_sql(q.ghs_id));
    return w;
}

sql_where build_where_clause_meiri_taizhang(const jgmeiri_taizhang_query& q, int d)
{
    sql_where w;
    w.append(build_date_range_sql(q.riqi, d));
    w.append(build_text_sql(q.xiangmu, d));
    return w;
}

sql_where build_where_clause_caozuo_jilu(const jgcaozuo_jilu_query& q, int d)
{
    sql_where w;
    w.append(build_text_sql(q.neirong, d));
    w.append(build_date_range_sql(q.riqi, d));
    return w;
}

sql_where build_where_clause_name(const jgname_query& q, int d)
{
    sql_where w;
    w.append(build_text_sql(q.item1, d));
    w.append(build_text_sql(q.item2, d));
    w.append(build_text_sql(q.item3, d));
    return w;
}

sql_where build_where_clause_gonghuoshang_info(const jggonghuoshang_info_query& q, int d)
{
    sql_where w;
    w.append(build_text_sql(q.name, d));
    w.append(build_key_sql(q.id));
    return w;
}

sql_where build_where_clause_chuku_xiangmu(const jgchuku_xiangmu_query& q, int d)
{
    sql_where w;
    w.append(build_text_sql(q.name, d));
    return w;
}
