/*
 * Tests the where builders, which return a sql_where of SQL text and bound parameters, empty when
 * no item is enabled. Values never enter the text: they bind at placeholders, LIKE values are
 * escaped and wrapped in %, dates are cut to midnight with a range's end moved to the next
 * midnight, and pieces are joined with AND in each builder's own order, not its struct's.
 */
#include "data/query/where_builders.h"

#include <gtest/gtest.h>

using ado::ole_date;

TEST(WhereBuilders, NothingEnabledGivesNoWhere)
{
    EXPECT_TRUE(build_where_clause_shipin_caigou({}, 1).empty());
    EXPECT_EQ(build_where_clause_shipin_chuku({}, 0).clause(), QString());
    jgquery_date_range_item odd_mode{QStringLiteral("riqi"), {}, {}, 5, 1};
    // This enabled date range's mode 5 yields no clause.
    EXPECT_TRUE(build_date_range_sql(odd_mode, 1).empty());
}

TEST(WhereBuilders, PiecesKeepTheirTextsWithPlaceholders)
{
    jgshipin_info_query info;
    info.ghs_id.enabled = 1;
    // 3000000000 exceeds 32 bits; the parameter returns it whole, as does -3000000000 below.
    info.ghs_id.value = 3000000000; // a key beyond 32 bits binds whole
    sql_where w = build_where_clause_shipin_info(info, 1);
    EXPECT_EQ(w.text, QStringLiteral("ghs_id = ? "));
    ASSERT_EQ(w.params.size(), 1u);
    EXPECT_EQ(w.params[0].int_payload(), 3000000000);
    jggonghuoshang_info_query supplier;
    supplier.id = {QStringLiteral("id"), -3000000000, 1, 1};
    w = build_where_clause_gonghuoshang_info(supplier, 0);
    ASSERT_EQ(w.params.size(), 1u);
    EXPECT_EQ(w.params[0].int_payload(), -3000000000);

    jgquery_text_item type{QStringLiteral("type"), QStringLiteral("面粉"), 1, 1};
    w = build_text_sql(type, 0);
    EXPECT_EQ(w.text, QStringLiteral("type = ? "));
    EXPECT_EQ(w.params[0].text_payload(), QStringLiteral("面粉"));

    jgquery_date_item best_before{QStringLiteral("baozhi_riqi"), ole_date(2024, 3, 1, 15, 0, 0), 5, 1};
    w = build_date_sql(best_before, 0);
    // The bound date is cut to midnight, 15:00 becoming 00:00; dialect 0 writes 'd' and dialect 1
    // writes dd.
    EXPECT_EQ(w.text, QStringLiteral(" DateDiff('d',?,baozhi_riqi) <= 0 "));
    EXPECT_EQ(w.params[0].date_payload().iso_text(), QStringLiteral("2024-03-01 00:00:00"));
    EXPECT_EQ(build_date_sql(best_before, 1).text, QStringLiteral(" DateDiff(dd,?,baozhi_riqi) <= 0 "));
}

TEST(WhereBuilders, JoinsInTheBuildersOrder)
{
    jgshipin_caigou_query q;
    q.name = {QStringLiteral("name"), QStringLiteral("米"), 7, 1};
    q.caigou_riqi = {QStringLiteral("caigou_riqi"), ole_date(2024, 1, 1), ole_date(2024, 1, 31), 8, 1};
    sql_where w = build_where_clause_shipin_caigou(q, 1);
    // Mode 7 binds the value with % around it and an explicit backslash escape.
    EXPECT_EQ(w.text, QStringLiteral("name LIKE  ? ESCAPE '\\'  AND  ( caigou_riqi >= ?  "
                                     "AND caigou_riqi < ? ) "));
    ASSERT_EQ(w.params.size(), 3u);
    EXPECT_EQ(w.params[0].text_payload(), QStringLiteral("%米%"));
    // The last day ends at the next midnight.
    EXPECT_EQ(w.params[1].date_payload().iso_text(), QStringLiteral("2024-01-01 00:00:00"));
    // The range ends at 2024-01-31, bound as 2024-02-01 00:00 with <, so the whole last day is
    // included.
    EXPECT_EQ(w.params[2].date_payload().iso_text(), QStringLiteral("2024-02-01 00:00:00"));

    // ck_xiangmu comes last although it is the fifth member.
    jgshipin_chuku_query c;
    c.ck_xiangmu.enabled = 1;
    c.ck_xiangmu.value = QStringLiteral("早餐");
    c.name.enabled = 1;
    c.name.value = QStringLiteral("面");
    c.chuku_yuanyin.enabled = 1;
    c.chuku_yuanyin.value = QStringLiteral("正常");
    EXPECT_EQ(build_where_clause_shipin_chuku(c, 0).text,
              QStringLiteral("name = ?  AND chuku_yuanyin = ?  AND ck_xiangmu = ? "));

    jgquery_date_range_item outside{QStringLiteral("riqi"), ole_date(2024, 1, 1), ole_date(2024, 1, 2), 9, 1};
    // Mode 9 selects rows outside the range: before the start or from the day after the end.
    EXPECT_EQ(build_date_range_sql(outside, 0).text,
              QStringLiteral(" ( riqi < ?  OR riqi >= ? ) "));
}

TEST(WhereBuilders, LikeValuesAreLiteral)
{
    struct row { const char16_t* value; int dialect; const char16_t* bound; };
    // Dialect 0 escapes % and _ but leaves [; dialect 1 also escapes [ and the backslash itself. A
    // quote is bound unchanged.
    const row rows[] = {
        {u"50%", 0, u"%50\\%%"},
        {u"a_b", 0, u"%a\\_b%"},
        {u"[x]", 0, u"%[x]%"},
        {u"[x]", 1, u"%\\[x]%"},
        {u"c:\\d", 1, u"%c:\\\\d%"},
        {u"O'Brien", 1, u"%O'Brien%"},
    };
    for (const row& r : rows) {
        jgquery_text_item item{QStringLiteral("name"), QString::fromUtf16(r.value), 7, 1};
        EXPECT_EQ(build_text_sql(item, r.dialect).params[0].text_payload(), QString::fromUtf16(r.bound));
    }
    EXPECT_EQ(get_sql_operator(6), QStringLiteral(" = "));
    EXPECT_EQ(get_sql_operator(4), QStringLiteral(" >= "));
}
