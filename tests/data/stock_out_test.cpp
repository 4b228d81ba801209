/*
 * Tests issuing stock from a stock-in lot: adding, changing, deleting and listing stock-outs, each
 * of which moves the lot's stock and stores a snapshot of what the lot held after it. The fixture
 * builds each lot by recording a purchase and taking it into stock whole, and sets the current
 * user for the logged operations. Tests start from lots made by lot_holding and stock-outs made by
 * issued or by the sample builder stock_out_of, then read back lot stock, snapshots, movement
 * tables and log lines through the support helpers. Every refusal must leave the movement tables
 * exactly as they were.
 */
#include "data/lists/shipin_chuku_list.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

using namespace samples;

class StockOuts : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        // Sets the user the logged operations are recorded under.
        current_user.name = QStringLiteral("发料员");
    }

    // A purchase of `num` taken into stock whole.
    jgshipin_ruku lot_holding(double num, const QString& name = QStringLiteral("大米"))
    {
        // Each call makes a new purchase and lot, so a test calling it twice gets two independent
        // lots.
        jgshipin_caigou p = purchase(name, num);
        EXPECT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        // Stock-outs later built from this copy carry its full kucun_num, not the lot's current
        // stock.
        jgshipin_ruku lot = lot_of(p);
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        return lot;
    }
    jgshipin_chuku issued(const jgshipin_ruku& lot, double num)
    {
        // Fails the test if the add is refused; the returned copy carries the id and snapshot the
        // add wrote back.
        jgshipin_chuku out = stock_out_of(lot, num);
        EXPECT_EQ(doc.add_shipin_chuku(&out), result_ok);
        return out;
    }
};
STOREROOM_BOTH_DIALECTS(StockOuts);

// The refusal text expected whenever a stock-out would take more than its lot holds.
const QString text_shortage = QStringLiteral("库存不够,请重新更改出库数量!");

TEST_P(StockOuts, AddTakesFromTheLotAndKeepsASnapshot)
{
    const jgshipin_ruku lot = lot_holding(10);
    // 10 less 4 leaves 6, both in the lot and in the stock-out's own snapshot.
    const jgshipin_chuku a = issued(lot, 4);
    EXPECT_DOUBLE_EQ(a.kucun_num, 6);
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 6);
    const jgshipin_chuku b = issued(lot, 6);
    EXPECT_DOUBLE_EQ(b.kucun_num, 0);
    // The second stock-out does not rewrite the first one's snapshot, which still reads 6.
    EXPECT_DOUBLE_EQ(snapshot(conn, a.chuku_id), 6);

    const QString before = movement_tables(conn);
    // 0.5 from an empty lot is 500 thousandths against 0, so it is refused.
    jgshipin_chuku c = stock_out_of(lot, 0.5);
    const jgshipin_chuku given = c;
    EXPECT_EQ(doc.add_shipin_chuku(&c), text_shortage);
    // The refused record keeps its quantity and its unset id.
    EXPECT_EQ(movement_tables(conn), before);
    EXPECT_DOUBLE_EQ(c.chuku_num, given.chuku_num);
    EXPECT_EQ(c.chuku_id, 0);
    // The record was made when the lot held 10: it now holds the stock the refusal read.
    EXPECT_DOUBLE_EQ(given.kucun_num, 10);
    EXPECT_DOUBLE_EQ(c.kucun_num, 0);

    shipin_chuku_list list;
    ASSERT_EQ(doc.load_shipin_chuku({}, list), result_ok);
    ASSERT_EQ(list.size(), 2);
    // Reading back by id checks that each field passed to the add, the sample's project, number,
    // user and reason included, is stored as given.
    const jgshipin_chuku back = list.get_at(list.find_by_id(a.chuku_id));
    EXPECT_EQ(back.ruku_id, lot.ruku_id);
    EXPECT_EQ(back.caigou_id, lot.caigou_id);
    EXPECT_EQ(back.guige, lot.guige);
    EXPECT_EQ(back.ck_xiangmu, QStringLiteral("午餐"));
    EXPECT_EQ(back.ck_danhao, QStringLiteral("C-9"));
    EXPECT_EQ(back.chuku_user, QStringLiteral("钱七"));
    EXPECT_EQ(back.chuku_yuanyin, QStringLiteral("正常"));
    EXPECT_DOUBLE_EQ(back.chuku_num, 4);
    EXPECT_DOUBLE_EQ(back.kucun_num, 6);
    EXPECT_TRUE(back.chuku_riqi == a.chuku_riqi);

    // The log line names the stock-out, its lot and purchase ids and the goods name, with no
    // separator before the name.
    EXPECT_EQ(log_lines(conn).back(),
              QStringLiteral("增加 物资出库:") + format_id(b.chuku_id) + QStringLiteral(" 入库编号:") +
                  format_id(lot.ruku_id) + QStringLiteral(" 采购编号:") + format_id(lot.caigou_id) +
                  QStringLiteral("大米"));
}

TEST_P(StockOuts, ShortageIsJudgedInThousandths)
{
    // Worked against the lot's 10000 thousandths: 10.0004 and 9.9996 both land on 10000, equal to
    // the lot, so the whole 10 is taken; 9.9994 lands on 9999 and is kept as asked; 10.0006 and
    // 10.002 land above 10000 and are refused.
    const struct {
        double wanted;
        bool accepted;
        double recorded;
    } cases[] = {
        {10.0004, true, 10}, {9.9996, true, 10}, {9.9994, true, 9.9994},
        {10.0006, false, 0}, {10.002, false, 0},
    };
    for (const auto& c : cases) {
        // A fresh lot per case keeps one case's taking or refusal from carrying into the next.
        const jgshipin_ruku lot = lot_holding(10);
        jgshipin_chuku out = stock_out_of(lot, c.wanted);
        const QString result = doc.add_shipin_chuku(&out);
        SCOPED_TRACE(c.wanted);
        if (!c.accepted) {
            EXPECT_EQ(result, text_shortage);
            // A refused case must leave the lot at its full 10.
            EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 10);
            continue;
        }
        ASSERT_EQ(result, result_ok);
        EXPECT_DOUBLE_EQ(out.chuku_num, c.recorded);
        // After taking 9.9994 the lot keeps about 0.0006, hence the tolerance; it must never dip
        // below zero.
        EXPECT_NEAR(lot_stock(conn, lot.ruku_id), 10 - c.recorded, 1e-12);
        EXPECT_GE(lot_stock(conn, lot.ruku_id), 0);
    }

    // A lot a little below zero and a tiny quantity both scale to 0: the stock-out takes what
    // the lot holds.
    jgshipin_ruku low = lot_holding(1);
    // Stock below zero is only reached here by editing the lot directly.
    low.kucun_num = -0.001;
    ASSERT_EQ(doc.modify_shipin_ruku(&low, stored_row(doc, low)), result_ok);
    jgshipin_chuku tiny = stock_out_of(low, 0.0004);
    ASSERT_EQ(doc.add_shipin_chuku(&tiny), result_ok);
    // -0.001 lands on 0 thousandths like 0.0004, so the stock-out records the lot's -0.001 and the
    // lot ends at 0.
    EXPECT_DOUBLE_EQ(tiny.chuku_num, -0.001);
    EXPECT_DOUBLE_EQ(lot_stock(conn, low.ruku_id), 0);
}

TEST_P(StockOuts, ChangeMovesTheLotAndNeverBelowZero)
{
    const jgshipin_ruku lot = lot_holding(10);
    jgshipin_chuku a = issued(lot, 3); // snapshot 7
    jgshipin_chuku b = issued(lot, 3); // snapshot 4, lot 4

    // 5 instead of 3 takes 2 more: lot 4 becomes 2, and a's snapshot 7 drops by the same 2 to 5
    // while b's stays 4.
    a.chuku_num = 5;
    ASSERT_EQ(doc.modify_shipin_chuku(&a, stored_row(doc, a)), result_ok);
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 2);
    EXPECT_DOUBLE_EQ(a.kucun_num, 5);
    EXPECT_DOUBLE_EQ(snapshot(conn, a.chuku_id), 5);
    EXPECT_DOUBLE_EQ(snapshot(conn, b.chuku_id), 4);

    a.chuku_num = 4; // gives 1 back
    ASSERT_EQ(doc.modify_shipin_chuku(&a, stored_row(doc, a)), result_ok);
    // Lot 2 plus the 1 given back is 3; a's snapshot rises from 5 to 6.
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 3);
    EXPECT_DOUBLE_EQ(snapshot(conn, a.chuku_id), 6);

    // Taking more than the lot holds is refused like an add, and changes nothing.
    const QString before = movement_tables(conn);
    jgshipin_chuku greedy = a;
    // 9 instead of 4 needs 5 more than the 3 the lot holds.
    greedy.chuku_num = 9;
    greedy.ck_danhao = QStringLiteral("改");
    EXPECT_EQ(doc.modify_shipin_chuku(&greedy, stored_row(doc, greedy)), text_shortage);
    EXPECT_EQ(movement_tables(conn), before);
    EXPECT_DOUBLE_EQ(greedy.chuku_num, 9);
    EXPECT_DOUBLE_EQ(greedy.kucun_num, 3) << "the lot's stock the refusal read";

    // Up to the thousandth of what the lot holds: takes it all, leaves exactly 0.
    greedy.chuku_num = 7.0004;
    // 7.0004 needs 3.0004 more, which matches the lot's 3 in thousandths, so the change records 7
    // and empties the lot.
    ASSERT_EQ(doc.modify_shipin_chuku(&greedy, stored_row(doc, greedy)), result_ok);
    EXPECT_DOUBLE_EQ(greedy.chuku_num, 7);
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 0);
    // Same log format as an add, with the change's word in front.
    EXPECT_EQ(log_lines(conn).back(),
              QStringLiteral("修改 物资出库:") + format_id(a.chuku_id) + QStringLiteral(" 入库编号:") +
                  format_id(lot.ruku_id) + QStringLiteral(" 采购编号:") + format_id(lot.caigou_id) +
                  QStringLiteral("大米"));
}

TEST_P(StockOuts, ChangeFollowsTheStoredLotAndNeedsItOnlyForANewQuantity)
{
    const jgshipin_ruku lot = lot_holding(10);
    const jgshipin_ruku other = lot_holding(10, QStringLiteral("面粉"));
    jgshipin_chuku a = issued(lot, 4);

    // A record naming another lot still moves its own lot, and stays there.
    jgshipin_chuku wrong = a;
    // The lot and purchase ids on the record given are not used to find the lot; only the quantity
    // differs from the stored row.
    wrong.ruku_id = other.ruku_id;
    wrong.caigou_id = other.caigou_id;
    wrong.chuku_num = 5;
    ASSERT_EQ(doc.modify_shipin_chuku(&wrong, stored_row(doc, wrong)), result_ok);
    // 10 less the 5 now taken; the other lot keeps its 10.
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 5);
    EXPECT_DOUBLE_EQ(lot_stock(conn, other.ruku_id), 10);
    // The stored row still points at its own lot and purchase.
    ado::recordset rs = row_of(conn, QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), a.chuku_id);
    EXPECT_EQ(variant_to_int(rs.collect(u"ruku_id")), lot.ruku_id);
    EXPECT_EQ(variant_to_int(rs.collect(u"caigou_id")), lot.caigou_id);

    // With its lot gone, a stock-out is read for its 修改, which says the lot is gone. A change
    // of its quantity is refused as a change of a row that is gone, writing and logging
    // nothing; a change that keeps the quantity is saved and logged.
    conn.execute(QStringLiteral("DELETE FROM shipin_ruku WHERE ruku_id=?"),
                 {ado::variant(std::int32_t(lot.ruku_id))});
    jgshipin_chuku opened = a;
    // The stored row is handed back even though the lot's absence is reported.
    EXPECT_EQ(doc.load_stored(opened), text_stock_out_lot_gone);
    EXPECT_EQ(opened.chuku_num, 5);
    const QString before = movement_tables(conn);
    const std::size_t logged = count(QStringLiteral("SELECT * FROM caozuo_jilu"));
    jgshipin_chuku more = stored_row(doc, a);
    more.chuku_num = 6;
    more.chuku_yuanyin = QStringLiteral("报损");
    // A new quantity needs the lot to move, so with the lot gone the change is refused with the
    // gone-row text.
    EXPECT_EQ(doc.modify_shipin_chuku(&more, stored_row(doc, a)), text_modify_gone);
    EXPECT_EQ(movement_tables(conn), before);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged);
    jgshipin_chuku kept = stored_row(doc, a);
    kept.chuku_yuanyin = QStringLiteral("报损");
    // Keeping the quantity at 5 needs no lot, so only the reason changes and one log row is added.
    ASSERT_EQ(doc.modify_shipin_chuku(&kept, stored_row(doc, a)), result_ok);
    EXPECT_EQ(stored_row(doc, a).chuku_yuanyin, QStringLiteral("报损"));
    EXPECT_EQ(stored_row(doc, a).chuku_num, 5);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged + 1);
    conn.execute(QStringLiteral("DELETE FROM shipin_chuku"));
    // With no stock-out row left, the change reports the record as missing.
    EXPECT_EQ(doc.modify_shipin_chuku(&a, stored_row(doc, a)), QStringLiteral("要修改的记录不存在,可能已经被删除了"));
}

TEST_P(StockOuts, DeleteGivesBackToItsOwnLot)
{
    const jgshipin_ruku lot = lot_holding(10);
    const jgshipin_ruku other = lot_holding(10, QStringLiteral("面粉"));
    jgshipin_chuku a = issued(lot, 4);
    const jgshipin_chuku b = issued(lot, 1);

    // A wrong record is no row as listed: refused, and handed back as stored.
    a.ruku_id = other.ruku_id;
    // a now names the other lot, so it no longer matches the stored row.
    EXPECT_EQ(doc.delete_shipin_chuku(&a), text_delete_changed);
    // The refusal rewrote a with the stored lot id, so the next delete matches.
    EXPECT_EQ(a.ruku_id, lot.ruku_id);
    EXPECT_DOUBLE_EQ(lot_stock(conn, other.ruku_id), 10);
    ASSERT_EQ(doc.delete_shipin_chuku(&a), result_ok);
    // Lot 5 plus the 4 given back is 9; b's snapshot stays 5, as the delete rewrites no other
    // stock-out.
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 9);
    EXPECT_DOUBLE_EQ(lot_stock(conn, other.ruku_id), 10);
    EXPECT_DOUBLE_EQ(snapshot(conn, b.chuku_id), 5);
    EXPECT_EQ(log_lines(conn).back(),
              QStringLiteral("删除 物资出库:") + format_id(a.chuku_id) + QStringLiteral(" 入库编号:") +
                  format_id(lot.ruku_id) + QStringLiteral(" 采购编号:") + format_id(lot.caigou_id) +
                  QStringLiteral("大米"));
    // A second delete of the same row finds nothing.
    EXPECT_EQ(doc.delete_shipin_chuku(&a), QStringLiteral("要删除的记录不存在,可能已经被删除了"));

    // With its lot gone a stock-out is deleted and gives nothing back.
    jgshipin_chuku c = issued(other, 2);
    // Removing the lot by SQL leaves c pointing at a lot that is gone.
    conn.execute(QStringLiteral("DELETE FROM shipin_ruku WHERE ruku_id=?"),
                 {ado::variant(std::int32_t(other.ruku_id))});
    ASSERT_EQ(doc.delete_shipin_chuku(&c), result_ok);
    // The row is removed even though no lot took its quantity back.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE chuku_id=?"),
                    {ado::variant(std::int32_t(c.chuku_id))}),
              0u);
}

TEST_P(StockOuts, AddOnALotThatIsGoneIsRefused)
{
    jgshipin_ruku lot = lot_holding(10);
    // Every lot is removed before the add, so its lot lookup fails.
    conn.execute(QStringLiteral("DELETE FROM shipin_ruku"));
    jgshipin_chuku out = stock_out_of(lot, 1);
    EXPECT_EQ(doc.add_shipin_chuku(&out), QStringLiteral("增加失败:相关的库存记录不存在,可能已经被删除!"));
    // The refusal writes no stock-out row.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 0u);
}

TEST_P(StockOuts, LoadFiltersByStockOutProject)
{
    const jgshipin_ruku lot = lot_holding(10);
    // This sample stock-out carries the sample's own project, so only supper should match the
    // filter below.
    issued(lot, 1);
    jgshipin_chuku supper = stock_out_of(lot, 2);
    supper.ck_xiangmu = QStringLiteral("晚餐");
    ASSERT_EQ(doc.add_shipin_chuku(&supper), result_ok);

    jgshipin_chuku_query q;
    // Sets the project filter's value and turns it on.
    q.ck_xiangmu.value = QStringLiteral("晚餐");
    q.ck_xiangmu.enabled = 1;
    shipin_chuku_list list;
    ASSERT_EQ(doc.load_shipin_chuku(q, list), result_ok);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.get_at(0).chuku_id, supper.chuku_id);
}

