/*
 * Builds the condition sets each list load takes: the preset helpers make an item with only its
 * column (and for text its operator) filled in, leaving it off, and each query struct bundles one
 * load's items. Structs built from presets name every column in advance, so the caller sets only
 * value and enabled; the others leave column empty for the caller to fill. The stock movement
 * queries also carry a list_order, rising by key unless changed.
 */
#pragma once

#include "data/query/list_order.h"
#include "data/query/query_items.h"

// Items with their column (and operator) preset.
inline jgquery_text_item preset_text(const QString& column, int op = 1)
{
    // value, date and op keep their defaults and enabled stays 0, so a preset item takes no part
    // until the caller switches it on.
    jgquery_text_item item;
    item.column = column;
    item.op = op;
    return item;
}
inline jgquery_date_range_item preset_range(const QString& column)
{
    jgquery_date_range_item item;
    item.column = column;
    return item;
}
inline jgquery_date_item preset_date(const QString& column)
{
    jgquery_date_item item;
    item.column = column;
    return item;
}
inline jgquery_double_item preset_double(const QString& column)
{
    jgquery_double_item item;
    item.column = column;
    return item;
}
inline jgquery_int_item preset_int(const QString& column)
{
    jgquery_int_item item;
    item.column = column;
    return item;
}
inline jgquery_key_item preset_key(const QString& column)
{
    jgquery_key_item item;
    item.column = column;
    return item;
}

// One fixed group of conditions per load. Members without a preset column get theirs from the
// caller when it enables them.

struct jgshipin_caigou_query {
    // No columns preset here: the caller names each one before enabling it.
    jgquery_text_item name, qiye_name, gonghuoshang, xiangmu;
    jgquery_date_range_item caigou_riqi;
    jgquery_date_item baozhi_riqi;
    jgquery_text_item type;
    jgquery_int_item zhuangtai;
    list_order order = list_order::by_key;
};

struct jgshipin_ruku_query {
    jgquery_text_item name, qiye_name, gonghuoshang, xiangmu;
    jgquery_date_range_item caigou_riqi;
    jgquery_date_item baozhi_riqi;
    jgquery_text_item type;
    jgquery_date_range_item ruku_riqi;
    jgquery_double_item kucun_num;
    list_order order = list_order::by_key;
};

struct jgshipin_chuku_query {
    // Each column text is the member's own name, the column of the loaded table it filters.
    jgquery_text_item name = preset_text(QStringLiteral("name"));
    jgquery_text_item qiye_name = preset_text(QStringLiteral("qiye_name"));
    jgquery_text_item gonghuoshang = preset_text(QStringLiteral("gonghuoshang"));
    jgquery_text_item xiangmu = preset_text(QStringLiteral("xiangmu"));
    jgquery_text_item ck_xiangmu = preset_text(QStringLiteral("ck_xiangmu"));
    jgquery_date_range_item caigou_riqi = preset_range(QStringLiteral("caigou_riqi"));
    jgquery_date_item baozhi_riqi = preset_date(QStringLiteral("baozhi_riqi"));
    jgquery_text_item type = preset_text(QStringLiteral("type"));
    jgquery_date_range_item ruku_riqi = preset_range(QStringLiteral("ruku_riqi"));
    jgquery_double_item kucun_num = preset_double(QStringLiteral("kucun_num"));
    jgquery_date_range_item chuku_riqi = preset_range(QStringLiteral("chuku_riqi"));
    jgquery_text_item chuku_yuanyin = preset_text(QStringLiteral("chuku_yuanyin"));
    list_order order = list_order::by_key;
};

struct jgshipin_info_query {
    // op 7 matches the typed value anywhere in the column.
    jgquery_text_item name = preset_text(QStringLiteral("name"), 7);
    jgquery_text_item qiye_name = preset_text(QStringLiteral("qiye_name"), 7);
    jgquery_text_item gonghuoshang = preset_text(QStringLiteral("gonghuoshang"), 7);
    // Compared with the default op 1, equality.
    jgquery_key_item ghs_id = preset_key(QStringLiteral("ghs_id"));
};

struct jgmeiri_taizhang_query {
    // A preset range starts in mode 8, inside the range with both ends included.
    jgquery_date_range_item riqi = preset_range(QStringLiteral("riqi"));
    jgquery_text_item xiangmu = preset_text(QStringLiteral("xiangmu"));
};

struct jgcaozuo_jilu_query {
    jgquery_text_item neirong;
    jgquery_date_range_item riqi;
};

struct jgname_query {
    // Three text conditions with no column preset.
    jgquery_text_item item1, item2, item3;
};

struct jggonghuoshang_info_query {
    jgquery_text_item name;
    jgquery_key_item id;
};

struct jgchuku_xiangmu_query {
    jgquery_text_item name;
};
