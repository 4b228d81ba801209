#include "data/doc/list_select.h"

#include "data/convert.h"
#include "data/doc/operation.h"
#include "data/doc/record_rows.h"

#include <cstdint>

namespace {

// The most rows of a range that are read through its index and sorted by key before the first
// shows: a sort that either engine does at once.
constexpr std::int64_t rows_sorted_at_most = 20000;

enum class range_read { nothing, between_ends, sorted };

// How the rows of a range are read, from how many it holds and its least and greatest key.
// Read by key between its ends, every row between them is walked past, the range's or not; where
// the ends hold many more keys than the range (a later row back-dated into it), its few rows are
// read through the index and sorted instead.
range_read range_read_for(std::int64_t rows, std::int64_t lo, std::int64_t hi)
{
    if (rows <= 0)
        return range_read::nothing;
    if (rows <= rows_sorted_at_most && hi - lo >= 2 * rows)
        return range_read::sorted;
    return range_read::between_ends;
}

QString select_ordered(QStringView table, const sql_where& where, const QString& by, list_order order)
{
    return QStringLiteral("SELECT * FROM ") + table.toString() + where.clause() + QStringLiteral(" ORDER BY ") + by +
           (order == list_order::newest_first ? QStringLiteral(" DESC") : QString());
}

} // namespace

QString key_column_of(QStringView table)
{
    // The material and movement tables name their id after the table; every other is `id`.
    if (table == u"shipin_info")
        return QStringLiteral("shipin_id");
    if (table == u"shipin_caigou")
        return QStringLiteral("caigou_id");
    if (table == u"shipin_ruku")
        return QStringLiteral("ruku_id");
    if (table == u"shipin_chuku")
        return QStringLiteral("chuku_id");
    return QStringLiteral("id");
}

QString list_select(QStringView table, const sql_where& where)
{
    return list_select(table, where, list_order::by_key);
}

QString list_select(QStringView table, const sql_where& where, list_order order)
{
    return select_ordered(table, where, key_column_of(table), order);
}

ado::recordset open_list(operation& op, QStringView table, const sql_where& where,
                         const sql_where& spanned, list_order order)
{
    if (spanned.empty())
        return op.execute(list_select(table, where, order), where.params);
    const QString key = key_column_of(table);
    // The key as a value (key + 0): its ends and its order come from the range's own index,
    // never from a walk of the key's, which the engines take for MIN and MAX and ORDER BY and
    // which passes every row outside the range first.
    const QString key_value_only = key + QStringLiteral(" + 0");
    std::int64_t rows = 0, lo = 0, hi = 0;
    {
        const ado::recordset ends = op.execute(
            QStringLiteral("SELECT COUNT(*) AS n, MIN(%1) AS lo, MAX(%1) AS hi FROM ").arg(key_value_only) +
                table.toString() + spanned.clause(),
            spanned.params);
        if (!ends.eof() && !ends.collect_ref(u"lo").is_null()) {
            rows = variant_to_key(ends.collect_ref(u"n"));
            lo = variant_to_key(ends.collect_ref(u"lo"));
            hi = variant_to_key(ends.collect_ref(u"hi"));
        }
    }
    sql_where between = where;
    switch (range_read_for(rows, lo, hi)) {
    case range_read::nothing:
        between.append({QStringLiteral("1=0 "), {}});
        break;
    case range_read::sorted:
        return op.execute(select_ordered(table, where, key_value_only, order), where.params);
    case range_read::between_ends:
        between.append({QStringLiteral(" ( %1 >= ?  AND %1 <= ? ) ").arg(key), {key_value(lo), key_value(hi)}});
        break;
    }
    return op.execute(list_select(table, between, order), between.params);
}
