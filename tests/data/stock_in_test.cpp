/*
 * Tests the stock-in operations of the document: adding a lot for a purchase, refusing purchases
 * that cannot be stocked, joining a caller's transaction, deleting a lot with its stock-outs,
 * taking deleted spending off the daily ledger, changing a lot and loading lots. The fixture
 * helpers chain: added stores a purchase, stocked turns it into a lot, and issued takes a
 * stock-out from that lot. set_status writes a purchase's status directly to build states the
 * document would not produce. Refusals are checked by comparing the movement tables before and
 * after, and by checking that no transaction is left open.
 */
#include "data/lists/shipin_ruku_list.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

using ado::ole_date;
using namespace samples;

// Fixture registered through STOREROOM_BOTH_DIALECTS, so each TEST_P below runs once for every
// parameter that macro supplies.
class StockIns : public doc_fixture {
protected:
    // Runs the base setup first, then sets the current user's name before any test body runs.
    void SetUp() override
    {
        doc_fixture::SetUp();
        current_user.name = QStringLiteral("保管员");
    }

    // Takes the purchase by value and returns the copy after the add, so the caller gets the
    // fields the add fills in, such as caigou_id, which later helpers look up by.
    jgshipin_caigou added(jgshipin_caigou p)
    {
        EXPECT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        return p;
    }
    // Passes 1 as the last argument, as the standalone tests do; the transaction test passes 0
    // instead from inside run_change.
    jgshipin_ruku stocked(const jgshipin_caigou& p)
    {
        jgshipin_ruku lot = lot_of(p);
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        return lot;
    }
    jgshipin_chuku issued(const jgshipin_ruku& lot, double num)
    {
        jgshipin_chuku out = stock_out_of(lot, num);
        EXPECT_EQ(doc.add_shipin_chuku(&out), result_ok);
        return out;
    }
    // Writes zhuangtai straight into the stored purchase row without going through the document,
    // so no log line or other check is involved.
    void set_status(int caigou_id, int status)
    {
        ado::recordset rs = samples::row_of(conn, QStringLiteral("shipin_caigou"),
                                            QStringLiteral("caigou_id"), caigou_id);
        rs.set_collect(u"zhuangtai", ado::variant(std::int32_t(status)));
        rs.update();
    }
};
STOREROOM_BOTH_DIALECTS(StockIns);

TEST_P(StockIns, AddMarksThePurchaseAndWritesTheLotAsGiven)
{
    const jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    jgshipin_ruku lot = lot_of(p);
    lot.kucun_num = 9.5; // the dialog lets the user enter another quantity
    lot.chuku_price = 5.25;
    ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
    EXPECT_GT(lot.ruku_id, 0);
    // A stocked purchase is marked with status 1.
    EXPECT_EQ(status_of(conn, p.caigou_id), 1);
    EXPECT_FALSE(conn.in_transaction());

    shipin_ruku_list list;
    ASSERT_EQ(doc.load_shipin_ruku({}, list), result_ok);
    ASSERT_EQ(list.size(), 1);
    const jgshipin_ruku back = list.get_at(0);
    EXPECT_EQ(back.ruku_id, lot.ruku_id);
    EXPECT_EQ(back.caigou_id, p.caigou_id);
    EXPECT_EQ(back.name, p.name);
    EXPECT_EQ(back.guige, p.guige);
    EXPECT_EQ(back.shipin_id, p.shipin_id);
    EXPECT_EQ(back.ghs_id, p.ghs_id);
    EXPECT_DOUBLE_EQ(back.kucun_num, 9.5);
    EXPECT_DOUBLE_EQ(back.chuku_price, 5.25);
    // num keeps the purchase quantity of 10, while kucun_num keeps the 9.5 entered on the lot.
    EXPECT_DOUBLE_EQ(back.num, 10);
    EXPECT_EQ(back.ruku_user, lot.ruku_user);
    EXPECT_TRUE(back.ruku_riqi == lot.ruku_riqi);
    EXPECT_EQ(back.pici, p.pici);

    EXPECT_EQ(log_lines(conn).back(), QStringLiteral("增加 物资入库:") + format_id(lot.ruku_id) +
                                          QStringLiteral("采购编号:") + format_id(p.caigou_id) +
                                          QStringLiteral("大米"));
}

TEST_P(StockIns, AddRefusesPurchasesThatCannotBeTakenIntoStock)
{
    const jgshipin_caigou in_stock = added(purchase(QStringLiteral("大米"), 10));
    stocked(in_stock);
    const jgshipin_caigou void_one = added(purchase(QStringLiteral("面粉"), 10));
    // Status 2 is the state the "void" case below expects to be refused as no longer valid.
    set_status(void_one.caigou_id, 2);
    // Status 0 beside an existing lot (rows written outside the system): still one lot only.
    const jgshipin_caigou inconsistent = added(purchase(QStringLiteral("菜油"), 10));
    // The lot is inserted directly, so the purchase keeps status 0; the add must still find the
    // existing lot and refuse it.
    conn.execute(QStringLiteral("INSERT INTO shipin_ruku (caigou_id,name,kucun_num) VALUES(?,?,1)"),
                 {ado::variant(std::int32_t(inconsistent.caigou_id)), QStringLiteral("菜油")});
    jgshipin_caigou gone = purchase(QStringLiteral("盐"), 1);
    // No purchase was stored with this id, so the add must report the purchase as missing.
    gone.caigou_id = 999;

    const struct {
        const char* why;
        jgshipin_caigou purchase;
        QString text;
    } cases[] = {
        {"twice", in_stock, QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!")},
        {"void", void_one, QStringLiteral("当前要入库的采购记录已经无效,所有不能入库!")},
        {"lot exists", inconsistent, QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!")},
        {"gone", gone, QStringLiteral("增加失败:相关的采购记录不存在,可能已经被删除!")},
    };
    // For each refusal, the movement tables must be unchanged and no transaction may be left open.
    for (const auto& c : cases) {
        const QString before = movement_tables(conn);
        jgshipin_ruku lot = lot_of(c.purchase);
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), c.text) << c.why;
        EXPECT_EQ(movement_tables(conn), before) << c.why;
        EXPECT_FALSE(conn.in_transaction()) << c.why;
    }

    // Any status but 1 and 2 is taken into stock.
    const jgshipin_caigou odd = added(purchase(QStringLiteral("糖"), 1));
    // Status 3 is neither stocked nor void, so the add accepts it and overwrites it with 1.
    set_status(odd.caigou_id, 3);
    stocked(odd);
    EXPECT_EQ(status_of(conn, odd.caigou_id), 1);
}

// With 0 as its last argument, the add writes inside run_change's transaction, and the outcome the
// callback returns decides what is kept.
TEST_P(StockIns, AddInsideACallersTransactionFollowsThatTransaction)
{
    const jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    const qsizetype entries = log_lines(conn).size();
    auto run = [&](const QString& outcome) {
        return doc.run_change(
            [&](operation&) {
                jgshipin_ruku lot = lot_of(p);
                const QString r = ClarquentDoc::add_shipin_ruku(&doc, &lot, 0);
                EXPECT_TRUE(conn.in_transaction()); // it committed nothing itself
                return r == result_ok ? outcome : r;
            },
            ClarquentDoc::log_spec{QStringLiteral("外层"), QStringLiteral("增加")});
    };
    // Returning anything but result_ok rolls back everything: the purchase stays at 0, no lot is
    // written and no log line is added.
    EXPECT_EQ(run(QStringLiteral("拒绝")), QStringLiteral("拒绝"));
    EXPECT_EQ(status_of(conn, p.caigou_id), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku")), 0u);
    EXPECT_EQ(log_lines(conn).size(), entries);

    // Returning result_ok keeps two log lines, the inner stock-in first and the outer "增加 外层"
    // after it.
    EXPECT_EQ(run(result_ok), result_ok);
    EXPECT_EQ(status_of(conn, p.caigou_id), 1);
    const QStringList log = log_lines(conn);
    ASSERT_EQ(log.size(), entries + 2);
    EXPECT_TRUE(log[entries].startsWith(QStringLiteral("增加 物资入库:")));
    EXPECT_EQ(log[entries + 1], QStringLiteral("增加 外层"));
}

// The lot of 10 loses 1+2+3 = 6 to stock-outs, so the stored kucun_num is 4, while the local copy
// still holds 10.
TEST_P(StockIns, DeleteTakesStockOutsAndReopensThePurchaseOnce)
{
    const jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    jgshipin_ruku lot = stocked(p);
    issued(lot, 1);
    issued(lot, 2);
    issued(lot, 3);

    // Its stock-outs took its stock: the list read after them holds it as stored.
    EXPECT_EQ(doc.delete_shipin_ruku(&lot), text_delete_changed);
    EXPECT_DOUBLE_EQ(lot.kucun_num, 4); // handed back as stored
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 3u);
    ASSERT_EQ(doc.delete_shipin_ruku(&lot), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku")), 0u);
    EXPECT_EQ(status_of(conn, p.caigou_id), 0);
    EXPECT_EQ(log_lines(conn).back(), QStringLiteral("删除 物资入库:") + format_id(lot.ruku_id) +
                                          QStringLiteral("采购编号:") + format_id(p.caigou_id) +
                                          QStringLiteral("大米"));

    // The reopened purchase can be stocked again, and the new lot gets a larger id.
    const jgshipin_ruku again = stocked(p);
    EXPECT_GT(again.ruku_id, lot.ruku_id);

    // A stale second delete of the first lot must not reopen the purchase, which would let it
    // be taken into stock a second time.
    const QString before = movement_tables(conn);
    // The stale copy names a lot that no longer exists, so nothing changes and the purchase stays
    // at 1.
    EXPECT_EQ(doc.delete_shipin_ruku(&lot), QStringLiteral("要删除的记录不存在,可能已经被删除了"));
    EXPECT_EQ(movement_tables(conn), before);
    EXPECT_EQ(status_of(conn, p.caigou_id), 1);
    jgshipin_ruku third = lot_of(p);
    EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &third, 1),
              QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku")), 1u);
}

// The rice stock-out of 2 on 3-5 is worth 9.00, and the one of 8 that empties the lot on 3-6 is
// worth 45.00 - 9.00 = 36.00; each oil stock-out is worth 4.50 on 3-5.
TEST_P(StockIns, DeletedStockOutsTakeTheirSpendingOffTheStoredDays)
{
    const jgshipin_caigou rice = added(purchase(QStringLiteral("大米"), 10));
    const jgshipin_caigou oil = added(purchase(QStringLiteral("油"), 10));
    jgshipin_ruku rice_lot = stocked(rice);
    const jgshipin_ruku oil_lot = stocked(oil);
    issued(rice_lot, 2); // 3-5: 9.00
    jgshipin_chuku last = stock_out_of(rice_lot, 8);
    last.chuku_riqi = ole_date(2024, 3, 6, 10, 0, 0); // empties the lot: 45.00 less 9.00
    ASSERT_EQ(doc.add_shipin_chuku(&last), result_ok);
    jgshipin_chuku oil_out = issued(oil_lot, 1); // 3-5: 4.50
    issued(oil_lot, 1);

    // As 统计 stored them: the subsidy on (due 65.00, remainder = due less spending) or off.
    const auto stored_day = [&](const QString& xiangmu, ole_date day, double spent, double left) {
        jgmeiri_taizhang d;
        d.riqi = day;
        d.xiangmu = xiangmu;
        d.yinggai_renshu = 10;
        d.price = 6.5;
        d.shiji_zhichu_num = spent;
        d.shengyu_num = left;
        ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);
    };
    stored_day(QStringLiteral("一食堂"), ole_date(2024, 3, 5), 18, 47);
    stored_day(QStringLiteral("一食堂"), ole_date(2024, 3, 6), 36, 0);
    stored_day(QStringLiteral("二食堂"), ole_date(2024, 3, 5), 9, 56);
    const auto days = [&] {
        QStringList out;
        ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM meiri_taizhang ORDER BY id"));
        for (; !rs.eof(); rs.move_next())
            out << QStringLiteral("%1 %2").arg(variant_to_double(rs.collect(u"shiji_zhichu_num")))
                       .arg(variant_to_double(rs.collect(u"shengyu_num")));
        return out;
    };

    // The stored row carries the lot's current stock of 0, so the delete is not refused as
    // changed.
    jgshipin_ruku listed_rice_lot = stored_row(doc, rice_lot);
    ASSERT_EQ(doc.delete_shipin_ruku(&listed_rice_lot), result_ok);
    // Deleting the rice lot takes 9 off 3-5 (18 - 9 = 9, remainder 65 - 9 = 56) and 36 off 3-6 (0
    // spent, remainder 0). 二食堂's day is never touched.
    EXPECT_EQ(days(), QStringList({"9 56", "0 0", "9 56"}));
    ASSERT_EQ(doc.delete_shipin_chuku(&oil_out), result_ok);
    // Deleting one oil stock-out takes 4.5 off: 9 - 4.5 = 4.5 spent, 65 - 4.5 = 60.5 left.
    EXPECT_EQ(days(), QStringList({"4.5 60.5", "0 0", "9 56"}));
    jgshipin_caigou gone = oil;
    // Deleting the oil purchase also removes its remaining stock-out of 4.5, bringing 3-5 to 0
    // spent and 65 left.
    ASSERT_EQ(doc.delete_shipin_caigou(&gone), result_ok);
    EXPECT_EQ(days(), QStringList({"0 65", "0 0", "9 56"}));
}

TEST_P(StockIns, ADeletedStockOutRevaluesTheLastOneOfItsLotOnItsDay)
{
    // Each unit is worth 0.005, so the first stock-out of 1 is worth 0.01, and the last, which
    // empties the lot of 2, is worth 0.01 - 0.01 = 0.
    jgshipin_caigou salt = purchase(QStringLiteral("盐"), 2);
    salt.price = 0.005;
    const jgshipin_ruku lot = stocked(added(salt));
    jgshipin_chuku first = issued(lot, 1); // 3-5: 0.01
    jgshipin_chuku last = stock_out_of(lot, 1);
    last.chuku_riqi = ole_date(2024, 3, 6, 10, 0, 0); // empties the lot: 0.01 less 0.01
    ASSERT_EQ(doc.add_shipin_chuku(&last), result_ok);
    for (const auto& [day, spent] : {std::pair{ole_date(2024, 3, 5), 0.01}, std::pair{ole_date(2024, 3, 6), 0.0}}) {
        jgmeiri_taizhang d;
        d.riqi = day;
        d.xiangmu = QStringLiteral("一食堂");
        d.shiji_zhichu_num = spent;
        ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);
    }

    // Alone, the last stock-out no longer empties the lot and is worth 0.01, as 统计 now shows.
    ASSERT_EQ(doc.delete_shipin_chuku(&first), result_ok);
    QStringList spent;
    ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM meiri_taizhang ORDER BY id"));
    for (; !rs.eof(); rs.move_next())
        spent << QString::number(variant_to_double(rs.collect(u"shiji_zhichu_num")));
    EXPECT_EQ(spent, QStringList({"0", "0.01"}));
}

TEST_P(StockIns, ADeleteThatWouldLeaveADayRecordBeyondHoldingIsRefusedWhole)
{
    // The same refusal must come from deleting the stock-out, its lot or its purchase, each time
    // before anything is written.
    const QString refusal =
        QStringLiteral("删除失败:一食堂 2024-03-05的每日台账减去要删除的出库金额后超出可记录的范围,没有删除。");
    // What another tool wrote: a stock-out's price, the day record's figures. The stock-out of
    // 2 goes; the one of 1 stays in the lot.
    const struct {
        const char* what;
        double price;
        double spent, left;
        int people;
    } cases[] = {
        {"an amount beyond holding", 1e20, 13.5, 51.5, 10},
        {"a remainder that passes the limit", 1e8 * 5e6, -8.99e16, 8.99e16, 0},
        {"a stored spending beyond holding", 4.5, 1e17, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every iteration starts with no ledger rows, so each case leaves exactly one day record.
        conn.execute(QStringLiteral("DELETE FROM meiri_taizhang"));
        const jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
        jgshipin_ruku lot = stocked(p);
        jgshipin_chuku doomed = issued(lot, 2);
        issued(lot, 1);
        // The doomed stock-out's price is rewritten directly, bypassing the document's own checks.
        conn.execute(QStringLiteral("UPDATE shipin_chuku SET price=? WHERE chuku_id=?"),
                     {c.price, ado::variant(std::int32_t(doomed.chuku_id))});
        jgmeiri_taizhang d;
        d.riqi = ole_date(2024, 3, 5);
        d.xiangmu = QStringLiteral("一食堂");
        d.yinggai_renshu = c.people;
        d.price = 6.5;
        d.shiji_zhichu_num = c.spent;
        d.shengyu_num = c.left;
        ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);
        const auto day = [&] {
            ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM meiri_taizhang"));
            return QStringLiteral("%1 %2").arg(variant_to_double(rs.collect(u"shiji_zhichu_num")))
                .arg(variant_to_double(rs.collect(u"shengyu_num")));
        };
        const QString tables = movement_tables(conn);
        const QString stored = day();

        // Both copies are reloaded from the stored rows, so a refusal can only come from the
        // day-record check and not from a changed record.
        doomed = stored_row(doc, doomed);
        lot = stored_row(doc, lot);
        EXPECT_EQ(doc.delete_shipin_chuku(&doomed), refusal);
        EXPECT_EQ(doc.delete_shipin_ruku(&lot), refusal);
        jgshipin_caigou whole = p;
        EXPECT_EQ(doc.delete_shipin_caigou(&whole), refusal);
        // A refused delete must leave the movement tables, the day record and the transaction
        // state exactly as they were.
        EXPECT_EQ(movement_tables(conn), tables);
        EXPECT_EQ(day(), stored);
        EXPECT_FALSE(conn.in_transaction());

        // The movement rows are cleared so the next case starts from empty tables.
        conn.execute(QStringLiteral("DELETE FROM shipin_caigou"));
        conn.execute(QStringLiteral("DELETE FROM shipin_ruku"));
        conn.execute(QStringLiteral("DELETE FROM shipin_chuku"));
    }
}

TEST_P(StockIns, DeleteKeepsEverythingWhenThePurchaseIsGone)
{
    const jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    jgshipin_ruku lot = stocked(p);
    issued(lot, 4);
    lot = stored_row(doc, lot);
    // With the purchase removed outside the document, deleting the lot is refused and no stock-out
    // is removed.
    conn.execute(QStringLiteral("DELETE FROM shipin_caigou"));
    const QString before = movement_tables(conn);
    EXPECT_EQ(doc.delete_shipin_ruku(&lot), QStringLiteral("要修改的采购记录不存在,可能已经被删除了"));
    EXPECT_EQ(movement_tables(conn), before);
}

TEST_P(StockIns, ChangeWritesTheRecordButNeverMovesTheLot)
{
    const jgshipin_caigou p = added(purchase(QStringLiteral("大米"), 10));
    const jgshipin_caigou other = added(purchase(QStringLiteral("面粉"), 10));
    jgshipin_ruku lot = stocked(p);
    const jgshipin_chuku out = issued(lot, 4);

    // kucun_num is written as given, whatever the stock-outs add up to.
    lot.kucun_num = 5; // whatever its stock-outs add up to
    lot.guige = QStringLiteral("不写");
    lot.ruku_user = QStringLiteral("新保管员");
    lot.baozhi_riqi = ole_date(2025, 1, 1);
    lot.danwei = QStringLiteral("箱"); // the lot's own: its stock-outs keep theirs
    lot.caigou_id = other.caigou_id; // a lot stays with its purchase
    // The stored row is passed as the second argument to compare against the edited copy.
    ASSERT_EQ(doc.modify_shipin_ruku(&lot, stored_row(doc, lot)), result_ok);

    ado::recordset rs = row_of(conn, QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), lot.ruku_id);
    EXPECT_DOUBLE_EQ(variant_to_double(rs.collect(u"kucun_num")), 5);
    // guige is not written, so the stored value stays the purchase's.
    EXPECT_EQ(variant_to_string(rs.collect(u"guige")), p.guige);
    EXPECT_EQ(variant_to_string(rs.collect(u"ruku_user")), QStringLiteral("新保管员"));
    EXPECT_TRUE(variant_to_date(rs.collect(u"baozhi_riqi")) == ole_date(2025, 1, 1));
    // caigou_id keeps the original purchase, and the other purchase's status stays at 0.
    EXPECT_EQ(variant_to_int(rs.collect(u"caigou_id")), p.caigou_id);
    EXPECT_EQ(variant_to_string(rs.collect(u"danwei")), QStringLiteral("箱"));
    // The stock-out's snapshot stays at 10 - 4 = 6, and its danwei stays the purchase's, even
    // though the lot's own danwei changed.
    EXPECT_DOUBLE_EQ(snapshot(conn, out.chuku_id), 6);
    EXPECT_EQ(variant_to_string(row_of(conn, QStringLiteral("shipin_chuku"),
                                       QStringLiteral("chuku_id"), out.chuku_id)
                                    .collect(u"danwei")),
              p.danwei);
    EXPECT_EQ(status_of(conn, other.caigou_id), 0);
    EXPECT_EQ(log_lines(conn).back(), QStringLiteral("修改 物资入库:") + format_id(lot.ruku_id) +
                                          QStringLiteral("采购编号:") + format_id(p.caigou_id) +
                                          QStringLiteral("大米"));

    // Once the lot row is gone, the change is refused as a missing record.
    conn.execute(QStringLiteral("DELETE FROM shipin_ruku"));
    EXPECT_EQ(doc.modify_shipin_ruku(&lot, stored_row(doc, lot)), QStringLiteral("要修改的记录不存在,可能已经被删除了"));
}

TEST_P(StockIns, LoadFiltersAndAppends)
{
    stocked(added(purchase(QStringLiteral("大米"), 10)));
    const jgshipin_ruku small = stocked(added(purchase(QStringLiteral("面粉"), 2)));

    // The list already holds one empty row before the load.
    shipin_ruku_list list;
    list.insert(jgshipin_ruku{});
    jgshipin_ruku_query q;
    // The filter keeps the lot of 2 and drops the lot of 10, so the list ends with two rows, with
    // the lot of 2 at index 0.
    q.kucun_num = {QStringLiteral("kucun_num"), 3, 5, 1};
    ASSERT_EQ(doc.load_shipin_ruku(q, list), result_ok);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.get_at(0).ruku_id, small.ruku_id);
    // After clearing the list, an empty query loads both lots.
    list.clear();
    ASSERT_EQ(doc.load_shipin_ruku({}, list), result_ok);
    EXPECT_EQ(list.size(), 2);
}
