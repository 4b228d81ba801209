/*
 * Checks the record structs on their own, with no database: the values a default-constructed
 * record holds, that copies and assignments carry a changed flag and own their strings, and that
 * assigning only the material base of a stock-out leaves its own ids alone. It also pins down two
 * helpers that combine records. copy_caigou_to_ruku fills a lot's purchase columns and presets its
 * price. typed_over_stored merges a user's typed row with a row another save stored, judging each
 * column against the row as it was opened.
 */
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgcaozuo_jilu.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jguserinfo.h"
#include "data/records/record_tables.h"

#include <gtest/gtest.h>

namespace {

// Bounds are compared through day_number rather than full timestamps, after first requiring the
// date to be valid.
void expect_between(const ado::ole_date& before, const ado::ole_date& d,
                    const ado::ole_date& after)
{
    EXPECT_TRUE(d.is_valid());
    EXPECT_LE(before.day_number(), d.day_number());
    EXPECT_LE(d.day_number(), after.day_number());
}

} // namespace

TEST(Records, DefaultStockOutHasItsDefaultsAndTheTimeOfConstruction)
{
    // A default stock-out stamps its dates while it is built, so each must fall between clock
    // readings taken just before and just after the construction.
    const ado::ole_date before = ado::ole_date::now();
    const jgshipin_chuku c;
    const ado::ole_date after = ado::ole_date::now();

    EXPECT_EQ(c.chuku_yuanyin, QStringLiteral("正常"));
    EXPECT_EQ(c.ghs_id, -1);
    EXPECT_EQ(c.shipin_id + c.caigou_id + c.ruku_id + c.chuku_id + c.pici + c.baozhi_days, 0);
    EXPECT_EQ(c.num + c.price + c.kucun_num + c.chuku_price + c.chuku_num, 0.0);
    for (const ado::ole_date& d :
         {c.shengchan_riqi, c.caigou_riqi, c.baozhi_riqi, c.ruku_riqi, c.chuku_riqi})
        expect_between(before, d, after);
}

TEST(Records, OtherDefaults)
{
    const jgcaozuo_jilu log;
    EXPECT_EQ(log.id, 0);
    // Unlike the stock-out, the log's date is not the construction time but 1899-12-30, the zero
    // day of the OLE date scale, which still counts as valid.
    EXPECT_EQ(log.riqi, ado::ole_date(1899, 12, 30));
    EXPECT_TRUE(log.riqi.is_valid());

    EXPECT_EQ(jggonghuoshang_info{}.id, -1);
    EXPECT_EQ(jgchuku_xiangmu{}.id, -1);
    EXPECT_EQ(jgUserInfo{}.quanxian, 0u);
    EXPECT_EQ(jgmeiri_taizhang{}.buzhu_qiyong, 1);
}

TEST(Records, UnstoredFlagSurvivesCopyAndAssignment)
{
    jgmeiri_taizhang day;
    // Moving the flag off its default of 1 shows the copy and the assignment carrying it rather
    // than resetting it.
    day.buzhu_qiyong = 0;
    const jgmeiri_taizhang copied(day);
    jgmeiri_taizhang assigned;
    assigned = day;
    EXPECT_EQ(copied.buzhu_qiyong, 0);
    EXPECT_EQ(assigned.buzhu_qiyong, 0);
}

TEST(Records, CopiesAreIndependent)
{
    jgshipin_chuku a;
    a.name = QStringLiteral("大米");
    a.ck_danhao = QStringLiteral("D1");
    jgshipin_chuku b = a;
    // Writing into b's strings, by index and by appending, must detach b's copy from the
    // implicitly shared QString data so that nothing shows through a.
    b.name[0] = u'小';
    b.ck_danhao += u'x';
    EXPECT_EQ(a.name, QStringLiteral("大米"));
    EXPECT_EQ(a.ck_danhao, QStringLiteral("D1"));
}

TEST(Records, MaterialPartAssignmentLeavesTheRestAlone)
{
    jgshipin_chuku out;
    out.chuku_id = 9;
    out.ruku_id = 8;
    jgshipin_caigou buy;
    buy.shipin_id = 3;
    buy.guige = QStringLiteral("5kg");
    buy.shengchan_riqi = ado::ole_date(2024, 1, 2);
    buy.caigou_id = 77;

    // Assigning through the jgshipin_info base copies only the material fields. caigou_id is not
    // among them, so out keeps its own 0 rather than the purchase's 77, and its stock-out and lot
    // ids stay.
    static_cast<jgshipin_info&>(out) = buy;
    EXPECT_EQ(out.shipin_id, 3);
    EXPECT_EQ(out.guige, QStringLiteral("5kg"));
    EXPECT_EQ(out.shengchan_riqi, ado::ole_date(2024, 1, 2));
    EXPECT_EQ(out.caigou_id, 0);
    EXPECT_EQ(out.chuku_id, 9);
    EXPECT_EQ(out.ruku_id, 8);
}

TEST(Records, CopyCaigouToRukuFillsThePurchasePartAndPresetsThePrice)
{
    jgshipin_caigou buy;
    buy.name = QStringLiteral("面粉");
    buy.ghs_id = 4;
    buy.caigou_id = 12;
    buy.xiangmu = QStringLiteral("一食堂");
    buy.danjuhao = QStringLiteral("A-1");
    buy.caigou_user = QStringLiteral("张");
    buy.caigou_riqi = ado::ole_date(2024, 3, 1);
    buy.baozhi_riqi = ado::ole_date(2024, 9, 1);
    buy.num = 20;
    buy.price = 3.5;
    buy.pici = 2;
    buy.zhuangtai = 1;

    jgshipin_ruku lot;
    lot.ruku_id = 40;
    lot.ruku_user = QStringLiteral("李");
    lot.ruku_riqi = ado::ole_date(2024, 3, 5);
    lot.kucun_num = 7;
    lot.chuku_price = 99;
    // The lot starts with its own id, user, date, stock and a chuku_price of 99, so each can be
    // seen either overwritten or kept.
    copy_caigou_to_ruku(lot, buy);

    EXPECT_EQ(lot.name, buy.name);
    EXPECT_EQ(lot.ghs_id, 4);
    EXPECT_EQ(lot.shengchan_riqi, buy.shengchan_riqi);
    EXPECT_EQ(lot.caigou_id, 12);
    EXPECT_EQ(lot.xiangmu, buy.xiangmu);
    EXPECT_EQ(lot.danjuhao, buy.danjuhao);
    EXPECT_EQ(lot.caigou_user, buy.caigou_user);
    EXPECT_EQ(lot.caigou_riqi, buy.caigou_riqi);
    EXPECT_EQ(lot.baozhi_riqi, buy.baozhi_riqi);
    EXPECT_EQ(lot.num, 20);
    EXPECT_EQ(lot.price, 3.5);
    EXPECT_EQ(lot.pici, 2);
    // The outgoing price is preset from the purchase price, replacing the 99 set before the call.
    EXPECT_EQ(lot.chuku_price, 3.5);
    // The lot's own fields stay.
    EXPECT_EQ(lot.ruku_id, 40);
    EXPECT_EQ(lot.ruku_user, QStringLiteral("李"));
    EXPECT_EQ(lot.ruku_riqi, ado::ole_date(2024, 3, 5));
    EXPECT_EQ(lot.kucun_num, 7);
}

// What a refused change keeps when moved over the row another save stored: the columns typed,
// the others as stored; a date handed back as the whole day it was opened on counts as left
// alone.
TEST(Records, TypedOverStoredKeepsTheColumnsTypedAndTakesTheRestAsStored)
{
    jgshipin_caigou opened;
    opened.caigou_id = 7;
    opened.num = 100;
    opened.price = 3.2;
    opened.danjuhao = QStringLiteral("D1");
    opened.cunfangdi = QStringLiteral("一库");
    opened.caigou_riqi = ado::ole_date(2024, 3, 5, 10, 30, 0);
    opened.baozhi_riqi = ado::ole_date(2024, 3, 9, 8, 0, 0);

    jgshipin_caigou stored = opened;
    stored.price = 3.6;                             // the other save, alone
    stored.danjuhao = QStringLiteral("D2");         // the other save, and typed too
    stored.caigou_riqi = ado::ole_date(2024, 3, 6); // the other save; typed as its whole day
    stored.baozhi_riqi = ado::ole_date(2024, 3, 10);

    jgshipin_caigou typed = opened;
    typed.num = 90;
    typed.danjuhao = QStringLiteral("D9");
    typed.caigou_riqi = opened.caigou_riqi.date_only();
    typed.baozhi_riqi = ado::ole_date(2024, 3, 12);

    // Traced per column: num was typed 100 to 90 and left alone by the other save, so 90 wins.
    // danjuhao changed in both, and the typed D9 wins. price changed only in stored, so 3.6.
    // caigou_riqi was typed as the whole day it was opened on, which counts as untouched, so
    // stored's 03-06 wins. baozhi_riqi was typed to 03-12, which wins over stored's 03-10.
    const jgshipin_caigou out = typed_over_stored(typed, opened, stored);
    EXPECT_EQ(out.num, 90);
    EXPECT_EQ(out.danjuhao, QStringLiteral("D9"));
    EXPECT_EQ(out.price, 3.6);
    EXPECT_EQ(out.cunfangdi, QStringLiteral("一库"));
    EXPECT_EQ(out.caigou_riqi, stored.caigou_riqi);
    EXPECT_EQ(out.baozhi_riqi, ado::ole_date(2024, 3, 12));
    EXPECT_EQ(out.caigou_id, 7);
}
