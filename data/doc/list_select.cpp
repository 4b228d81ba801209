#include "data/doc/list_select.h"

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
