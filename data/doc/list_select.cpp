#include "data/doc/list_select.h"

#include "data/convert.h"
#include "data/doc/operation.h"
#include "data/doc/record_rows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The most rows of a range that are read through its index and sorted by key before the first
// shows: a sort that either engine does at once.
constexpr std::int64_t rows_sorted_at_most = 10000;

// How many rows a range holds (or more than rows_sorted_at_most, where it was counted no
// further), and its least and greatest key.
struct range_keys {
    std::int64_t rows = 0;
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};

enum class range_read { nothing, between_ends, sorted };

// How the rows of a range are read. Read by key between its ends, every row between them is
// walked past, the range's or not; where the ends hold many more keys than a short range holds
// rows (a later row back-dated into it), its rows are read through its index and sorted.
range_read range_read_for(const range_keys& r)
{
    if (r.rows <= 0)
        return range_read::nothing;
    if (r.rows <= rows_sorted_at_most && r.hi - r.lo >= 2 * r.rows)
        return range_read::sorted;
    return range_read::between_ends;
}

QString select_ordered(QStringView table, const sql_where& where, const QString& by, list_order order)
{
    return QStringLiteral("SELECT * FROM ") + table.toString() + where.clause() + QStringLiteral(" ORDER BY ") + by +
           (order == list_order::newest_first ? QStringLiteral(" DESC") : QString());
}

// The key as a value: its order and its ends come from the range's own index, never from a
// walk of the key's from its ends, which both engines take for MIN, MAX and ORDER BY of the key
// and which passes every row outside the range first.
QString key_as_value(const QString& key)
{
    return key + QStringLiteral(" + 0");
}

// The keys of a range that reaches both ends of the table, read through its index and counted
// no further than one past rows_sorted_at_most: a long one (every year of the book) has the
// table's ends, `ends`.
range_keys counted_range_keys(operation& op, QStringView table, const QString& key, const sql_where& spanned,
                              const range_keys& ends)
{
    range_keys r;
    ado::recordset rs = op.execute(QStringLiteral("SELECT %1 AS k FROM ").arg(key_as_value(key)) + table.toString() +
                                       spanned.clause(),
                                   spanned.params);
    for (; !rs.eof(); rs.move_next()) {
        const std::int64_t k = variant_to_key(rs.collect_ref(u"k"));
        r.lo = r.rows == 0 ? k : std::min(r.lo, k);
        r.hi = r.rows == 0 ? k : std::max(r.hi, k);
        if (++r.rows > rows_sorted_at_most)
            return {r.rows, ends.lo, ends.hi};
    }
    return r;
}

// The rows of a range, its least and its greatest key. Where the range holds the table's first
// and last rows (which the key's index holds at its ends), its keys are counted only as far as
// they matter; every other range is counted through its own index.
range_keys range_keys_of(operation& op, QStringView table, const QString& key, const sql_where& spanned)
{
    {
        const ado::recordset ends = op.execute(
            QStringLiteral("SELECT COUNT(*) AS n, MIN(%1) AS lo, MAX(%1) AS hi FROM %2 WHERE %1 IN "
                           "((SELECT MIN(%1) FROM %2), (SELECT MAX(%1) FROM %2)) AND ( ")
                    .arg(key, table) +
                spanned.text + QStringLiteral(" ) "),
            spanned.params);
        if (variant_to_key(ends.collect_ref(u"n")) == 2)
            return counted_range_keys(op, table, key, spanned,
                                      {2, variant_to_key(ends.collect_ref(u"lo")),
                                       variant_to_key(ends.collect_ref(u"hi"))});
    }
    const ado::recordset ends = op.execute(
        QStringLiteral("SELECT COUNT(*) AS n, MIN(%1) AS lo, MAX(%1) AS hi FROM ").arg(key_as_value(key)) +
            table.toString() + spanned.clause(),
        spanned.params);
    range_keys r;
    if (ends.eof() || ends.collect_ref(u"lo").is_null())
        return r;
    r.rows = variant_to_key(ends.collect_ref(u"n"));
    r.lo = variant_to_key(ends.collect_ref(u"lo"));
    r.hi = variant_to_key(ends.collect_ref(u"hi"));
    return r;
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
    const range_keys r = range_keys_of(op, table, key, spanned);
    sql_where between = where;
    switch (range_read_for(r)) {
    case range_read::nothing:
        between.append({QStringLiteral("1=0 "), {}});
        break;
    case range_read::sorted:
        return op.execute(select_ordered(table, where, key_as_value(key), order), where.params);
    case range_read::between_ends:
        between.append({QStringLiteral(" ( %1 >= ?  AND %1 <= ? ) ").arg(key), {key_value(r.lo), key_value(r.hi)}});
        break;
    }
    return op.execute(list_select(table, between, order), between.params);
}
