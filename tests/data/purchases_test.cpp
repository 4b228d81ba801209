/*
 * Exercises the document's purchase calls: add with its batch number and optional automatic
 * stock-in, change that carries over into lots and stock-outs, delete with its cascade, and
 * filtered load. Fixture helpers chain added → stocked → issued. Each one expects result_ok and
 * returns the record as the document filled it in, so ids and batch numbers can feed the next
 * step. Tests check the stored rows through conn, compare movement_tables snapshots to show that
 * refused calls leave every table as it was, and read log_lines for the entries each call writes.
 */
#include "data/lists/shipin_caigou_list.h"
#include "data/records/jgshipin_caigou.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

using ado::ole_date;
using namespace samples;

class Purchases : public doc_fixture {
protected:
    // The purchase's user and the log operator both come from current_user, which is set here once
    // per test.
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("采购员");
    }

    // p is taken by value and handed back after the add has filled in its id, batch number and
    // status; auto_stock_in 1 asks the add to stock in the whole quantity as well.
    jgshipin_caigou added(jgshipin_caigou p, int auto_stock_in = 0)
    {
        EXPECT_EQ(doc.add_shipin_caigou(&p, auto_stock_in), result_ok);
        return p;
    }
    jgshipin_ruku stocked(const jgshipin_caigou& p)
    {
        jgshipin_ruku lot = lot_of(p);
        // The returned lot carries the ruku_id the add wrote back, which the stock-out and stock
        // checks use later.
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        return lot;
    }
    jgshipin_chuku issued(const jgshipin_ruku& lot, double num)
    {
        // The stock-out is built from the lot as passed in, so callers that need current stock
        // pass a freshly read lot.
        jgshipin_chuku out = stock_out_of(lot, num);
        EXPECT_EQ(doc.add_shipin_chuku(&out), result_ok);
        return out;
    }
    int only_lot_of(int caigou_id)
    {
        ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_ruku WHERE caigou_id=?"),
                                         {ado::variant(std::int32_t(caigou_id))});
        EXPECT_EQ(rs.record_count(), 1u);
        // Returns 0 when no row exists, after the count expectation has already reported the
        // failure.
        return rs.eof() ? 0 : variant_to_int(rs.collect(u"ruku_id"));
    }
};
STOREROOM_BOTH_DIALECTS(Purchases);

// Batch numbers follow the order of adding, not the time of day. The 12:00 purchase is added third
// and gets 3, although it is earlier than the 23:59 one. A different supplier or project does not
// start a new count, while another day or another name starts again at 1.
TEST_P(Purchases, BatchNumbersCountOneNamePerCalendarDay)
{
    jgshipin_caigou first = added(purchase(QStringLiteral("大米"), 10, {2024, 3, 1, 8, 0, 0}));
    jgshipin_caigou other = purchase(QStringLiteral("大米"), 5, {2024, 3, 1, 23, 59, 0});
    other.gonghuoshang = QStringLiteral("西城供货");
    other.xiangmu = QStringLiteral("二食堂");
    other.zhuangtai = 2; // whatever the caller says, a new purchase is not in stock
    other = added(other);
    const jgshipin_caigou third = added(purchase(QStringLiteral("大米"), 1, {2024, 3, 1, 12, 0, 0}));
    const jgshipin_caigou next_day = added(purchase(QStringLiteral("大米"), 1, {2024, 3, 2, 0, 0, 1}));
    const jgshipin_caigou oil = added(purchase(QStringLiteral("菜油"), 1, {2024, 3, 1, 8, 0, 0}));

    EXPECT_EQ(first.pici, 1);
    EXPECT_EQ(other.pici, 2);
    EXPECT_EQ(third.pici, 3);
    EXPECT_EQ(next_day.pici, 1);
    EXPECT_EQ(oil.pici, 1);
    // Status 0 is checked both in the record handed back and in the stored row.
    EXPECT_EQ(other.zhuangtai, 0);
    EXPECT_EQ(status_of(conn, other.caigou_id), 0);
    EXPECT_GT(other.caigou_id, first.caigou_id);

    // The highest number of the day is reused once its purchase is gone; a lower one is a gap
    // that stays.
    jgshipin_caigou gone = third;
    ASSERT_EQ(doc.delete_shipin_caigou(&gone), result_ok);
    // The purchases left hold 1 and 2, so the next number is 3, one above the highest.
    EXPECT_EQ(added(purchase(QStringLiteral("大米"), 1, {2024, 3, 1, 7, 0, 0})).pici, 3);
    gone = first;
    ASSERT_EQ(doc.delete_shipin_caigou(&gone), result_ok);
    // The purchases left now hold 2 and 3, so the next number is 4 and the freed 1 is not reused.
    EXPECT_EQ(added(purchase(QStringLiteral("大米"), 1, {2024, 3, 1, 7, 0, 0})).pici, 4);
}

TEST_P(Purchases, AddWritesEveryColumnAndLogsAfterwards)
{
    // The apostrophe checks that text values reach the database bound, not spliced into the SQL.
    jgshipin_caigou p = purchase(QStringLiteral("O'Brien's 大米"), 12.5);
    ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
    // The add must not leave a transaction open on the connection.
    EXPECT_FALSE(conn.in_transaction());

    shipin_caigou_list list;
    list.insert(jgshipin_caigou{}); // a load appends to what the list holds
    ASSERT_EQ(doc.load_shipin_caigou({}, list), result_ok);
    ASSERT_EQ(list.size(), 2);
    const jgshipin_caigou back = list.get_at(list.find_by_id(p.caigou_id));
    EXPECT_EQ(back.name, p.name);
    // The ids and other fields must match the sample purchase field for field.
    EXPECT_EQ(back.shipin_id, 3);
    EXPECT_EQ(back.ghs_id, 5);
    EXPECT_EQ(back.guige, p.guige);
    EXPECT_EQ(back.ghs_lianxi, p.ghs_lianxi);
    EXPECT_EQ(back.shengchan_pihao, p.shengchan_pihao);
    EXPECT_TRUE(back.caigou_riqi == p.caigou_riqi);
    EXPECT_TRUE(back.shengchan_riqi == p.shengchan_riqi);
    EXPECT_DOUBLE_EQ(back.num, 12.5);
    EXPECT_DOUBLE_EQ(back.price, 4.5);
    EXPECT_EQ(back.pici, 1);
    EXPECT_EQ(back.danjuhao, p.danjuhao);
    // A field the sample leaves at its default comes back as a default record holds it.
    EXPECT_EQ(back.baozhi_days, jgshipin_caigou{}.baozhi_days);

    // Exactly one entry, written once the add is done.
    EXPECT_EQ(log_lines(conn),
              QStringList{QStringLiteral("增加 物资采购:") + format_id(p.caigou_id) + p.name});
}

TEST_P(Purchases, AutomaticStockInTakesTheWholeQuantityInTheSameTransaction)
{
    jgshipin_caigou p = purchase(QStringLiteral("大米"), 20);
    p.caigou_user = QStringLiteral("孙八");
    ASSERT_EQ(doc.add_shipin_caigou(&p, 1), result_ok);
    // The status goes to 1 both in the record and in the stored row.
    EXPECT_EQ(p.zhuangtai, 1);
    EXPECT_EQ(status_of(conn, p.caigou_id), 1);

    const int lot_id = only_lot_of(p.caigou_id);
    ado::recordset lot = row_of(conn, QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), lot_id);
    // The lot takes the whole quantity (20) as stock, the purchase price as issue price, the
    // purchase's user and day, and its batch number.
    EXPECT_DOUBLE_EQ(variant_to_double(lot.collect(u"kucun_num")), 20);
    EXPECT_DOUBLE_EQ(variant_to_double(lot.collect(u"chuku_price")), 4.5);
    EXPECT_EQ(variant_to_string(lot.collect(u"ruku_user")), QStringLiteral("孙八"));
    EXPECT_TRUE(variant_to_date(lot.collect(u"ruku_riqi")) == p.caigou_riqi);
    EXPECT_EQ(variant_to_int(lot.collect(u"pici")), p.pici);

    // The stock-in's entry is written inside the purchase's transaction, before its own.
    EXPECT_EQ(log_lines(conn),
              (QStringList{QStringLiteral("增加 物资入库:") + format_id(lot_id) +
                               QStringLiteral("采购编号:") + format_id(p.caigou_id) + p.name,
                           QStringLiteral("增加 物资采购:") + format_id(p.caigou_id) + p.name}));
}

TEST_P(Purchases, RefusedAutomaticStockInLeavesNothingBehind)
{
    // A stray lot already names the id the next purchase will get: the stock-in refuses it.
    conn.execute(QStringLiteral("INSERT INTO shipin_ruku (caigou_id,name,kucun_num) VALUES(1,'旧',3)"));
    const QString before = movement_tables(conn);
    jgshipin_caigou p = purchase(QStringLiteral("大米"), 20);
    EXPECT_EQ(doc.add_shipin_caigou(&p, 1),
              QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!"));
    // The id assigned inside the undone transaction stays in the record.
    EXPECT_EQ(p.caigou_id, 1);
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(movement_tables(conn), before);

    // A database error inside the stock-in comes back unchanged and is undone the same way.
    conn.execute(QStringLiteral("DELETE FROM shipin_ruku"));
    // Renaming the column makes the stock-in's write fail with a database error.
    conn.execute(QStringLiteral("ALTER TABLE shipin_ruku RENAME COLUMN chuku_price TO old_price"));
    const QString empty = movement_tables(conn);
    jgshipin_caigou q = purchase(QStringLiteral("面粉"), 3);
    const QString error = doc.add_shipin_caigou(&q, 1);
    EXPECT_TRUE(error.startsWith(QStringLiteral("ADO访问出错:"))) << error.toStdString();
    // The error text carries the database message, which names the missing column.
    EXPECT_TRUE(error.contains(QStringLiteral("chuku_price")));
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(movement_tables(conn), empty);

    // Without the stock-in the same purchase goes in.
    EXPECT_EQ(doc.add_shipin_caigou(&q, 0), result_ok);
}

TEST_P(Purchases, ChangeShiftsLotsAndSnapshotsByTheQuantityDifference)
{
    // The lot is bought at 10; stock-outs of 4 and then 3 leave it at 3. Each stock-out records
    // the lot's stock after it was taken.
    jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    const jgshipin_ruku lot = stocked(p);
    const jgshipin_chuku a = issued(lot, 4); // lot 6, snapshot 6
    jgshipin_chuku b = stock_out_of(lot, 3);
    b.chuku_price = 9.75;
    ASSERT_EQ(doc.add_shipin_chuku(&b), result_ok); // lot 3, snapshot 3

    p.zhuangtai = 1;
    p.num = 12;
    p.price = 5;
    p.name = QStringLiteral("新米");
    p.caigou_riqi = ole_date(2024, 4, 1);
    p.guige = QStringLiteral("散装");
    // num goes from 10 to 12, a difference of +2: the lot goes 3 → 5 and the snapshots 6 → 8 and 3
    // → 5.
    ASSERT_EQ(doc.modify_shipin_caigou(&p, stored_row(doc, p)), result_ok);
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 5);
    EXPECT_DOUBLE_EQ(snapshot(conn, a.chuku_id), 8);
    EXPECT_DOUBLE_EQ(snapshot(conn, b.chuku_id), 5);
    p.num = 15;
    // From 12 to 15 is +3, measured against the stored row rather than the first quantity: lot 8,
    // snapshots 11 and 8.
    ASSERT_EQ(doc.modify_shipin_caigou(&p, stored_row(doc, p)), result_ok);
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 8);
    EXPECT_DOUBLE_EQ(snapshot(conn, a.chuku_id), 11);
    EXPECT_DOUBLE_EQ(snapshot(conn, b.chuku_id), 8);

    // Copies follow; the lot's issue price follows the purchase price, a stock-out's own stays;
    // the batch number is kept.
    for (const auto& [table, key, id] :
         {std::tuple{"shipin_caigou", "caigou_id", p.caigou_id},
          std::tuple{"shipin_ruku", "ruku_id", lot.ruku_id},
          std::tuple{"shipin_chuku", "chuku_id", b.chuku_id}}) {
        // Name, spec, quantity, price and purchase day are copied into all three rows, while the
        // batch number stays 1.
        ado::recordset rs = row_of(conn, QString::fromLatin1(table), QString::fromLatin1(key), id);
        EXPECT_EQ(variant_to_string(rs.collect(u"name")), QStringLiteral("新米")) << table;
        EXPECT_EQ(variant_to_string(rs.collect(u"guige")), QStringLiteral("散装")) << table;
        EXPECT_DOUBLE_EQ(variant_to_double(rs.collect(u"num")), 15) << table;
        EXPECT_DOUBLE_EQ(variant_to_double(rs.collect(u"price")), 5) << table;
        EXPECT_EQ(variant_to_int(rs.collect(u"pici")), 1) << table;
        EXPECT_TRUE(variant_to_date(rs.collect(u"caigou_riqi")) == ole_date(2024, 4, 1)) << table;
    }
    // The lot's issue price follows the new purchase price of 5.
    EXPECT_DOUBLE_EQ(variant_to_double(row_of(conn, QStringLiteral("shipin_ruku"),
                                              QStringLiteral("ruku_id"), lot.ruku_id)
                                           .collect(u"chuku_price")),
                     5);
    // The stock-out keeps the 9.75 it was given at issue.
    EXPECT_DOUBLE_EQ(variant_to_double(row_of(conn, QStringLiteral("shipin_chuku"),
                                              QStringLiteral("chuku_id"), b.chuku_id)
                                           .collect(u"chuku_price")),
                     9.75);
    EXPECT_EQ(log_lines(conn).back(),
              QStringLiteral("修改 物资采购:") + format_id(p.caigou_id) + QStringLiteral("新米"));
}

TEST_P(Purchases, ChangeRewritesInItsLotsAndStockOutsOnlyTheCopiesWhoseValueItChanges)
{
    // The lot and the stock-out hold a unit, supplier, project and purchase day of their own.
    const struct {
        const char* why;
        void (*edit)(jgshipin_caigou&);
        const char16_t* stored_day; // the purchase's own day in another text form, or none
        const char16_t* danwei;
        const char16_t* gonghuoshang;
        const char16_t* ghs_lianxi;
        const char16_t* xiangmu;
        ole_date caigou_riqi;
        double price;
    } cases[] = {
        {"only the price: the price alone", [](jgshipin_caigou& p) { p.price = 7; }, nullptr,
         u"袋", u"旧供货商", u"旧电话", u"旧项目", {2020, 1, 1}, 7},
        {"the unit: the unit alone", [](jgshipin_caigou& p) { p.danwei = QStringLiteral("箱"); },
         nullptr, u"箱", u"旧供货商", u"旧电话", u"旧项目", {2020, 1, 1}, 4.5},
        {"one supplier text: that copy alone",
         [](jgshipin_caigou& p) { p.ghs_lianxi = QStringLiteral("新电话"); }, nullptr, u"袋",
         u"旧供货商", u"新电话", u"旧项目", {2020, 1, 1}, 4.5},
        {"the project: the project alone",
         [](jgshipin_caigou& p) { p.xiangmu = QStringLiteral("二食堂"); }, nullptr, u"袋",
         u"旧供货商", u"旧电话", u"二食堂", {2020, 1, 1}, 4.5},
        {"the purchase day: the day alone",
         [](jgshipin_caigou& p) { p.caigou_riqi = ole_date(2024, 4, 1); }, nullptr, u"袋",
         u"旧供货商", u"旧电话", u"旧项目", {2024, 4, 1}, 4.5},
        {"the same day stored in another form: nothing", [](jgshipin_caigou&) {},
         u"2024-03-01T09:30:00", u"袋", u"旧供货商", u"旧电话", u"旧项目", {2020, 1, 1}, 4.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from empty movement tables, so rows from earlier cases cannot be
        // matched.
        for (const char* table : {"shipin_caigou", "shipin_ruku", "shipin_chuku"})
            conn.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
        const jgshipin_ruku lot = stocked(p);
        const jgshipin_chuku out = issued(lot, 4);
        for (const char* table : {"shipin_ruku", "shipin_chuku"})
            conn.execute(QStringLiteral("UPDATE %1 SET danwei='袋', gonghuoshang='旧供货商', "
                                        "ghs_lianxi='旧电话', xiangmu='旧项目', "
                                        "caigou_riqi='2020-01-01 00:00:00'")
                             .arg(QString::fromLatin1(table)));
        // Only the last case rewrites the stored day as text; the record's day is equal, so
        // nothing counts as changed.
        if (c.stored_day)
            conn.execute(QStringLiteral("UPDATE shipin_caigou SET caigou_riqi=?"),
                         {ado::variant(QString::fromUtf16(c.stored_day))});
        // The purchase was stocked in after added() returned status 0, so the record is brought in
        // line.
        p.zhuangtai = 1;
        c.edit(p);
        ASSERT_EQ(doc.modify_shipin_caigou(&p, stored_row(doc, p)), result_ok);

        for (const auto& [table, key, id] : {std::tuple{"shipin_ruku", "ruku_id", lot.ruku_id},
                                             std::tuple{"shipin_chuku", "chuku_id", out.chuku_id}}) {
            SCOPED_TRACE(table);
            ado::recordset rs = row_of(conn, QString::fromLatin1(table), QString::fromLatin1(key), id);
            EXPECT_EQ(variant_to_string(rs.collect(u"danwei")), QString::fromUtf16(c.danwei));
            EXPECT_EQ(variant_to_string(rs.collect(u"gonghuoshang")),
                      QString::fromUtf16(c.gonghuoshang));
            EXPECT_EQ(variant_to_string(rs.collect(u"ghs_lianxi")),
                      QString::fromUtf16(c.ghs_lianxi));
            EXPECT_EQ(variant_to_string(rs.collect(u"xiangmu")), QString::fromUtf16(c.xiangmu));
            EXPECT_TRUE(variant_to_date(rs.collect(u"caigou_riqi")) == c.caigou_riqi);
            EXPECT_DOUBLE_EQ(variant_to_double(rs.collect(u"price")), c.price);
            EXPECT_EQ(variant_to_string(rs.collect(u"name")), QStringLiteral("大米"));
        }
        // The purchase's own row takes the whole record, and the stocks are as before.
        EXPECT_EQ(variant_to_string(row_of(conn, QStringLiteral("shipin_caigou"),
                                           QStringLiteral("caigou_id"), p.caigou_id)
                                        .collect(u"danwei")),
                  p.danwei);
        // The quantity is not edited, so 10 − 4 = 6 stays in both the lot and the stock-out.
        EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 6);
        EXPECT_DOUBLE_EQ(snapshot(conn, out.chuku_id), 6);
    }
}

TEST_P(Purchases, ChangeThatWouldEmptyALotBelowZeroChangesNothing)
{
    jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    const jgshipin_ruku lot = stocked(p);
    jgshipin_chuku a = issued(lot, 4);
    // Stock-outs of 4 and 2 leave the lot at 4, with snapshots 6 and 4; deleting the first gives
    // back 4, so the lot is 8.
    const jgshipin_chuku b = issued(lot, 2); // lot 4, snapshots 6 and 4
    ASSERT_EQ(doc.delete_shipin_chuku(&a), result_ok); // lot 8

    p.zhuangtai = 1;
    p.num = 1.9; // lot 8 - 8.1 < 0
    const QString before = movement_tables(conn);
    // Lowering by 8.1 would take the lot to −0.1: refused with this text, and no table changes.
    EXPECT_EQ(doc.modify_shipin_caigou(&p, stored_row(doc, p)),
              QStringLiteral("访问出错:请重新设置采购数量,当前值会导致出入库的库存数量小于0."));
    EXPECT_EQ(movement_tables(conn), before);

    // Lowering by exactly what is left passes, and the remaining stock-out's snapshot may go
    // below zero (its quantity was given back earlier).
    p.num = 2;
    // −8 brings the lot to exactly 0, and b's snapshot goes from 4 to −4.
    ASSERT_EQ(doc.modify_shipin_caigou(&p, stored_row(doc, p)), result_ok);
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 0);
    EXPECT_DOUBLE_EQ(snapshot(conn, b.chuku_id), -4);

    // A lot already below zero refuses even a change of texts only.
    jgshipin_ruku low = lot;
    low.num = 2;
    low.kucun_num = -1;
    // The lot's stock is set to −1 directly through a lot change.
    ASSERT_EQ(doc.modify_shipin_ruku(&low, stored_row(doc, low)), result_ok);
    p.danjuhao = QStringLiteral("D-002");
    // The difference is 0, but the lot stays below zero, so the change is refused anyway.
    EXPECT_EQ(doc.modify_shipin_caigou(&p, stored_row(doc, p)),
              QStringLiteral("访问出错:请重新设置采购数量,当前值会导致出入库的库存数量小于0."));
    p.num = 3;
    // +1 brings −1 up to 0, which passes.
    EXPECT_EQ(doc.modify_shipin_caigou(&p, stored_row(doc, p)), result_ok);
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 0);
}

// A purchase changed to exactly what its lot has issued empties the lot: its stock and the last
// stock-out's snapshot are 0, not what the binary sum leaves (7.1e-15, which the stock-out
// dialog would still offer, or -8.9e-16, which would refuse the change).
TEST_P(Purchases, ChangeToWhatWasIssuedEmptiesTheLotExactly)
{
    const struct {
        double bought;
        std::vector<double> issued;
        double changed_to;
    } cases[] = {{114.225, {78.816}, 78.816}, {10.3, {3.1, 4.07}, 7.17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bought);
        const jgshipin_caigou p = added(purchase(QStringLiteral("大米"), c.bought));
        const jgshipin_ruku lot = stocked(p);
        jgshipin_chuku last;
        for (const double n : c.issued)
            last = issued(stored_row(doc, lot), n);
        // The stored row serves as both the base of the edit and the comparison row, so the
        // difference is taken from the values the database holds.
        const jgshipin_caigou opened = stored_row(doc, p);
        jgshipin_caigou changed = opened;
        changed.num = c.changed_to;
        ASSERT_EQ(doc.modify_shipin_caigou(&changed, opened), result_ok);
        // Exact EXPECT_EQ, not EXPECT_DOUBLE_EQ: a near-zero rest would fail.
        EXPECT_EQ(lot_stock(conn, lot.ruku_id), 0.0);
        EXPECT_EQ(snapshot(conn, last.chuku_id), 0.0);

        // Given back and taken again, the stock moves by the same rule.
        jgshipin_chuku back = stored_row(doc, last);
        // Deleting the stock-out gives its quantity back to the lot.
        ASSERT_EQ(doc.delete_shipin_chuku(&back), result_ok);
        jgshipin_chuku again = issued(stored_row(doc, lot), back.chuku_num);
        EXPECT_EQ(lot_stock(conn, lot.ruku_id), 0.0);
        const jgshipin_chuku less = stored_row(doc, again);
        jgshipin_chuku changed_out = less;
        changed_out.chuku_num = 0.001;
        // Changing the stock-out to 0.001 and then back to its quantity must bring the lot back to
        // exactly 0 as well.
        ASSERT_EQ(doc.modify_shipin_chuku(&changed_out, less), result_ok);
        changed_out = stored_row(doc, again);
        jgshipin_chuku restored = changed_out;
        restored.chuku_num = back.chuku_num;
        ASSERT_EQ(doc.modify_shipin_chuku(&restored, changed_out), result_ok);
        EXPECT_EQ(lot_stock(conn, lot.ruku_id), 0.0);
    }
}

TEST_P(Purchases, ChangeKeepsTheStoredStatusOverAStaleRecord)
{
    const jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    jgshipin_caigou stale = p; // loaded while not in stock
    jgshipin_ruku lot = stocked(p);

    stale.price = 6;
    // The stale record says 0, but the stored status 1 is kept, so a second stock-in is still
    // refused.
    ASSERT_EQ(doc.modify_shipin_caigou(&stale, stored_row(doc, stale)), result_ok);
    EXPECT_EQ(status_of(conn, p.caigou_id), 1);
    EXPECT_EQ(stale.zhuangtai, 1); // handed back as stored
    jgshipin_ruku again = lot_of(p);
    EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &again, 1),
              QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!"));

    // And the other way round: loaded in stock, the lot deleted since.
    jgshipin_caigou in_stock = stale;
    lot = stored_row(doc, lot); // the purchase's price is its lot's too
    ASSERT_EQ(doc.delete_shipin_ruku(&lot), result_ok);
    // in_stock carries the status 1 handed back above; with the lot gone, the stored 0 wins.
    ASSERT_EQ(doc.modify_shipin_caigou(&in_stock, stored_row(doc, in_stock)), result_ok);
    EXPECT_EQ(status_of(conn, p.caigou_id), 0);
    EXPECT_EQ(in_stock.zhuangtai, 0);
}

TEST_P(Purchases, ChangeOfAPurchaseThatIsGoneUndoesItsCascade)
{
    jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    const jgshipin_ruku lot = stocked(p);
    issued(lot, 4);
    // The lot and the stock-out stay after their purchase row is removed directly.
    conn.execute(QStringLiteral("DELETE FROM shipin_caigou"));
    const QString before = movement_tables(conn);
    p.num = 20;
    p.name = QStringLiteral("改名");
    // The lot and stock-out updates done before the missing row was found are undone.
    EXPECT_EQ(doc.modify_shipin_caigou(&p, stored_row(doc, p)), QStringLiteral("要修改的记录不存在,可能已经被删除了"));
    EXPECT_EQ(movement_tables(conn), before);

    // Without lots, only the purchase row is touched.
    jgshipin_caigou alone = added(purchase(QStringLiteral("面粉"), 2));
    alone.num = 3;
    ASSERT_EQ(doc.modify_shipin_caigou(&alone, stored_row(doc, alone)), result_ok);
    // A purchase with no lot gets no lot row from a change.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku WHERE caigou_id=?"),
                    {ado::variant(std::int32_t(alone.caigou_id))}),
              0u);
}

TEST_P(Purchases, DeleteTakesLotsAndStockOutsWithoutAskingHowMuchWasIssued)
{
    // The lot is created by the automatic stock-in, so its id is read from the table.
    jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10), 1);
    jgshipin_ruku lot = lot_of(p);
    lot.ruku_id = only_lot_of(p.caigou_id);
    issued(lot, 6);
    // 6 + 4 takes all 10, yet the delete below is not refused.
    issued(lot, 4); // fully issued
    const jgshipin_caigou keep = added(purchase(QStringLiteral("面粉"), 5), 1);

    ASSERT_EQ(doc.delete_shipin_caigou(&p), result_ok);
    // The deleted purchase's lot and both stock-outs are gone; the other purchase and its lot
    // remain.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 0u);
    EXPECT_EQ(only_lot_of(keep.caigou_id) > 0, true);

    const QStringList logged = log_lines(conn);
    EXPECT_EQ(logged.back(), QStringLiteral("删除 物资采购:") + format_id(p.caigou_id) + p.name);
    // Gone already: told, and nothing logged.
    EXPECT_EQ(doc.delete_shipin_caigou(&p), text_delete_gone);
    EXPECT_EQ(log_lines(conn), logged);
}

TEST_P(Purchases, LoadAppliesTheFilterWithBoundValues)
{
    added(purchase(QStringLiteral("大米"), 1));
    added(purchase(QStringLiteral("it's rice"), 2));
    added(purchase(QStringLiteral("面粉"), 3), 1);

    jgshipin_caigou_query q;
    // Exact name match with an apostrophe finds only the purchase of quantity 2.
    q.name = {QStringLiteral("name"), QStringLiteral("it's rice"), 1, 1};
    shipin_caigou_list list;
    ASSERT_EQ(doc.load_shipin_caigou(q, list), result_ok);
    ASSERT_EQ(list.size(), 1);
    EXPECT_DOUBLE_EQ(list.get_at(0).num, 2);

    q = {};
    // Only the purchase added with automatic stock-in has status 1.
    q.zhuangtai = {QStringLiteral("zhuangtai"), 1, 1, 1};
    list.clear();
    ASSERT_EQ(doc.load_shipin_caigou(q, list), result_ok);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.get_at(0).name, QStringLiteral("面粉"));
    EXPECT_EQ(list.get_at(0).zhuangtai, 1);

    list.clear();
    ASSERT_EQ(doc.load_shipin_caigou({}, list), result_ok);
    ASSERT_EQ(list.size(), 3);
    // An unfiltered load lists newer ids first.
    EXPECT_GT(list.get_at(0).caigou_id, list.get_at(1).caigou_id);

    conn.close();
    EXPECT_EQ(doc.load_shipin_caigou({}, list), QStringLiteral("当前连接已断开,请重新连接。"));
    // The refusal leaves the list's three records in place.
    EXPECT_EQ(list.size(), 3);
}
