#include "data/doc/list_select.h"

#include "data/convert.h"
#include "data/doc/operation.h"
#include "data/doc/record_rows.h"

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
    return QStringLiteral("SELECT * FROM ") + table.toString() + where.clause() +
           QStringLiteral(" ORDER BY ") + key_column_of(table) +
           (order == list_order::newest_first ? QStringLiteral(" DESC") : QString());
}

ado::recordset open_list(operation& op, QStringView table, const sql_where& where,
                         const sql_where& spanned, list_order order)
{
    if (spanned.empty())
        return op.execute(list_select(table, where, order), where.params);
    const QString key = key_column_of(table);
    sql_where between = where;
    {
        const ado::recordset ends =
            op.execute(QStringLiteral("SELECT MIN(%1) AS lo, MAX(%1) AS hi FROM ").arg(key) +
                           table.toString() + spanned.clause(),
                       spanned.params);
        if (ends.eof() || ends.collect_ref(u"lo").is_null())
            between.append({QStringLiteral("1=0 "), {}});
        else
            between.append({QStringLiteral(" ( %1 >= ?  AND %1 <= ? ) ").arg(key),
                            {key_value(variant_to_key(ends.collect_ref(u"lo"))),
                             key_value(variant_to_key(ends.collect_ref(u"hi")))}});
    }
    return op.execute(list_select(table, between, order), between.params);
}
