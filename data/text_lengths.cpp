/*
 * Keeps a fixed table of text column lengths by table and column and answers lookups on it.
 * text_column_lengths exposes the whole table, and text_length finds one entry by a linear scan of
 * it. The table is static and lives for the whole program, so the span and the name literals it
 * points to never dangle.
 */
#include "data/text_lengths.h"

namespace {

// Copied from schema/mssql.sql; a test compares the two.
const text_column_length lengths[] = {
    {u"user_type", u"name", 50},
    {u"user_info", u"name", 50},
    {u"user_info", u"mima", 255},
    {u"user_info", u"leibie", 50},
    {u"caozuo_jilu", u"neirong", 255},
    {u"caozuo_jilu", u"fangshi", 50},
    {u"caozuo_jilu", u"caozuo_user", 50},
    {u"caozuo_jilu", u"beizhu", 50},
    {u"shipin_type", u"name", 50},
    {u"shipin_type", u"beizhu", 50},
    {u"jiliangdanwei", u"name", 50},
    {u"jiliangdanwei", u"beizhu", 50},
    {u"guige_info", u"name", 50},
    {u"guige_info", u"beizhu", 50},
    {u"xiangmu_info", u"name", 50},
    {u"chuku_xiangmu", u"name", 50},
    {u"chuku_xiangmu", u"beizhu", 50},
    {u"gonghuoshang_info", u"name", 50},
    {u"gonghuoshang_info", u"zhizhao", 50},
    {u"gonghuoshang_info", u"xukezheng", 50},
    {u"gonghuoshang_info", u"lianxi", 50},
    {u"gonghuoshang_info", u"other_zheng", 50},
    {u"shipin_info", u"name", 50},
    {u"shipin_info", u"danwei", 50},
    {u"shipin_info", u"guige", 50},
    {u"shipin_info", u"type", 50},
    {u"shipin_info", u"qiye_name", 50},
    {u"shipin_info", u"cunfangdi", 50},
    {u"shipin_info", u"gonghuoshang", 50},
    {u"shipin_info", u"ghs_lianxi", 50},
    {u"shipin_info", u"ghs_zhizhao", 50},
    {u"shipin_info", u"ghs_xukezheng", 50},
    {u"shipin_info", u"ghs_other_zheng", 50},
    {u"shipin_caigou", u"name", 50},
    {u"shipin_caigou", u"danwei", 50},
    {u"shipin_caigou", u"guige", 50},
    {u"shipin_caigou", u"type", 50},
    {u"shipin_caigou", u"qiye_name", 50},
    {u"shipin_caigou", u"cunfangdi", 50},
    {u"shipin_caigou", u"gonghuoshang", 50},
    {u"shipin_caigou", u"ghs_lianxi", 50},
    {u"shipin_caigou", u"ghs_zhizhao", 50},
    {u"shipin_caigou", u"ghs_xukezheng", 50},
    {u"shipin_caigou", u"ghs_other_zheng", 50},
    {u"shipin_caigou", u"shengchan_pihao", 50},
    {u"shipin_caigou", u"caigou_user", 50},
    {u"shipin_caigou", u"xiangmu", 50},
    {u"shipin_caigou", u"danjuhao", 50},
    {u"shipin_ruku", u"name", 50},
    {u"shipin_ruku", u"danwei", 50},
    {u"shipin_ruku", u"guige", 50},
    {u"shipin_ruku", u"type", 50},
    {u"shipin_ruku", u"qiye_name", 50},
    {u"shipin_ruku", u"cunfangdi", 50},
    {u"shipin_ruku", u"gonghuoshang", 50},
    {u"shipin_ruku", u"ghs_lianxi", 50},
    {u"shipin_ruku", u"ghs_zhizhao", 50},
    {u"shipin_ruku", u"ghs_xukezheng", 50},
    {u"shipin_ruku", u"ghs_other_zheng", 50},
    {u"shipin_ruku", u"shengchan_pihao", 50},
    {u"shipin_ruku", u"caigou_user", 50},
    {u"shipin_ruku", u"xiangmu", 50},
    {u"shipin_ruku", u"danjuhao", 50},
    {u"shipin_ruku", u"ruku_user", 50},
    {u"shipin_chuku", u"name", 50},
    {u"shipin_chuku", u"danwei", 50},
    {u"shipin_chuku", u"guige", 50},
    {u"shipin_chuku", u"type", 50},
    {u"shipin_chuku", u"qiye_name", 50},
    {u"shipin_chuku", u"cunfangdi", 50},
    {u"shipin_chuku", u"gonghuoshang", 50},
    {u"shipin_chuku", u"ghs_lianxi", 50},
    {u"shipin_chuku", u"ghs_zhizhao", 50},
    {u"shipin_chuku", u"ghs_xukezheng", 50},
    {u"shipin_chuku", u"ghs_other_zheng", 50},
    {u"shipin_chuku", u"shengchan_pihao", 50},
    {u"shipin_chuku", u"caigou_user", 50},
    {u"shipin_chuku", u"xiangmu", 50},
    {u"shipin_chuku", u"danjuhao", 50},
    {u"shipin_chuku", u"ruku_user", 50},
    {u"shipin_chuku", u"chuku_yuanyin", 50},
    {u"shipin_chuku", u"chuku_user", 50},
    {u"shipin_chuku", u"ck_xiangmu", 50},
    {u"shipin_chuku", u"ck_danhao", 50},
    {u"meiri_taizhang", u"xiangmu", 50},
    {u"meiri_taizhang", u"guanli_user", 50},
    {u"meiri_taizhang", u"chuhuo_user", 50},
    {u"meiri_taizhang", u"fenguan_lingdao", 50},
    {u"meiri_taizhang", u"shipu", 1000},
    {u"meiri_taizhang", u"beizhu", 50},
};

} // namespace

// The span covers every row of the static array in the order written, grouped by table.
std::span<const text_column_length> text_column_lengths()
{
    // The array converts to a span of its full extent, so the caller sees the row count without a
    // separate constant.
    return lengths;
}

// Both names must match exactly and case-sensitively, as UTF-16 views compared with the stored
// literals; the first matching row wins.
int text_length(QStringView table, QStringView column)
{
    // Each call walks the rows from the start with no index, which stays cheap at this table's
    // size.
    for (const text_column_length& c : lengths) {
        // Example: (meiri_taizhang, shipu) stops at its row and gives 1000; (user_info, mima)
        // gives 255; (shipin_caigou, name) gives 50.
        if (table == QStringView(c.table) && column == QStringView(c.column))
            return c.length;
    }
    // 0 means no row matched: shipin_info has no beizhu row, so text_length for shipin_info and
    // beizhu returns 0, as does any misspelt table or column name.
    return 0;
}
