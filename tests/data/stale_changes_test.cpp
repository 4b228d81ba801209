/*
 * Two documents open on one book test the optimistic check on saves: a change carries the row it
 * was opened on, and the save is refused with text_changed_meanwhile, or a not-found message, when
 * the stored row differs or is gone. The fixture's helpers build the rows. purchased adds a
 * purchase, stocked turns it into a lot, and issued_by_other issues from a lot through the other
 * document, so only `other` knows that stock-out came after. Each test reads a row, lets the other
 * side change it, and checks that the refused save writes and logs nothing and hands back the
 * stored row. It then checks that the same change, made again from that row, saves.
 */
#include "data/doc/record_rows.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <functional>

using namespace samples;

// Two programs on one book: a second connection and document on the same file, in the same
// dialect. A change is saved only over the row its dialog or list read.
class StaleChanges : public two_programs_fixture {
protected:
    // Returns the record as add_shipin_caigou left it, not a fresh read; callers that need the
    // stored columns pass it through stored_row.
    jgshipin_caigou purchased(double num)
    {
        jgshipin_caigou p = purchase(QStringLiteral("大米"), num);
        EXPECT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        return p;
    }
    jgshipin_ruku stocked(const jgshipin_caigou& p)
    {
        // The returned lot is read back through doc, so it holds the stock the book stores after
        // the add, not only what lot_of filled in.
        jgshipin_ruku lot = lot_of(p);
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        return stored_row(doc, lot);
    }
    // A stock-out made by the other program.
    jgshipin_chuku issued_by_other(const jgshipin_ruku& lot, double num)
    {
        // Goes through the other document, so doc's earlier reads of the lot become stale. The
        // stock-out itself is returned as the other side stores it.
        jgshipin_chuku out = stock_out_of(lot, num);
        EXPECT_EQ(other.add_shipin_chuku(&out), result_ok);
        return stored_row(other, out);
    }

    // A lot with a stock-out of the other program, a purchase of its own and a material.
    struct movement_rows {
        jgshipin_ruku lot;
        jgshipin_caigou purchase;
        jgshipin_chuku stock_out;
        jgshipin_info material;
    };
    // rows.lot is read before the other program issues 2 from it, so it is stale: stored stock is
    // 10 - 2 = 8. rows.material is the added record, never read back. Tests that hold a change to
    // either first take stored_row.
    movement_rows one_row_of_each_table()
    {
        movement_rows rows;
        rows.lot = stocked(purchased(10));
        rows.purchase = stored_row(doc, purchased(5));
        // This comes after the lot and purchase are read, so it changes only the lot's stored row.
        rows.stock_out = issued_by_other(rows.lot, 2);
        rows.material.name = QStringLiteral("面粉");
        EXPECT_EQ(doc.add_shipin_info(&rows.material), result_ok);
        return rows;
    }

};
STOREROOM_BOTH_DIALECTS(StaleChanges);

// Both programs open the same lot. doc saves a new price first, so the other's stock count, made
// from its older read, must be refused while doc's price stays.
TEST_P(StaleChanges, TheSecondOfTwoOpenLotDialogsIsRefusedAndTheFirstSaveStays)
{
    jgshipin_caigou p = purchase(QStringLiteral("大米"), 36);
    p.price = 30.75;
    ASSERT_EQ(doc.add_shipin_caigou(&p, 1), result_ok);
    jgshipin_ruku lot;
    // The book holds exactly one lot here, so the only ruku_id in the table is this lot's.
    lot.ruku_id = variant_to_int(
        conn.execute(QStringLiteral("SELECT ruku_id FROM shipin_ruku")).collect(u"ruku_id"));
    const jgshipin_ruku read_here = stored_row(doc, lot);
    const jgshipin_ruku read_there = stored_row(other, lot);
    ASSERT_DOUBLE_EQ(read_here.kucun_num, 36);
    ASSERT_DOUBLE_EQ(read_here.chuku_price, 30.75);

    jgshipin_ruku priced = read_here;
    priced.chuku_price = 33.33;
    ASSERT_EQ(doc.modify_shipin_ruku(&priced, read_here), result_ok);
    // Snapshot of the operation log, to prove that the refused save appends nothing.
    const QStringList log = log_lines(conn);

    jgshipin_ruku counted = read_there;
    counted.kucun_num = 30;
    EXPECT_EQ(other.modify_shipin_ruku(&counted, read_there), text_changed_meanwhile);
    // A refused save must not leave the other connection inside an open transaction, or its next
    // write would hang on it.
    EXPECT_FALSE(other_conn.in_transaction());
    // Nothing written, nothing logged; the refused record is the stored row, for the list.
    const jgshipin_ruku now = stored_row(doc, lot);
    EXPECT_DOUBLE_EQ(now.kucun_num, 36);
    EXPECT_DOUBLE_EQ(now.chuku_price, 33.33);
    EXPECT_EQ(log_lines(conn), log);
    // The refused call overwrote counted with the stored row, so a list that shows the record now
    // shows what is stored.
    EXPECT_TRUE(lot_reader::same(counted, now));

    // Opened again, the same change saves.
    jgshipin_ruku again = counted;
    again.kucun_num = 30;
    ASSERT_EQ(other.modify_shipin_ruku(&again, counted), result_ok);
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 30);
    EXPECT_DOUBLE_EQ(stored_row(doc, lot).chuku_price, 33.33);
}

// If a save from a read taken before a stock-out were let through, it would write 10 back over the
// 10 - 4 = 6 left.
TEST_P(StaleChanges, ALotIssuedFromMeanwhileNeverGetsItsOldStockBack)
{
    const jgshipin_ruku lot = stocked(purchased(10));
    issued_by_other(lot, 4);
    // Full snapshot of the movement tables, to show that the refused save touched none of them.
    const QString tables = movement_tables(conn);

    jgshipin_ruku priced = lot; // read before the stock-out
    priced.chuku_price = 6;
    EXPECT_EQ(doc.modify_shipin_ruku(&priced, lot), text_changed_meanwhile);
    EXPECT_EQ(movement_tables(conn), tables);
    // The refused record now carries the stored stock of 6, not the 10 it was read with.
    EXPECT_DOUBLE_EQ(priced.kucun_num, 6);
}

// After the other program deletes a stock-out, a material and a lot, saves on each from doc get
// the deleted-row message rather than text_changed_meanwhile, and nothing is written.
TEST_P(StaleChanges, AChangeOfARowDeletedMeanwhileIsRefused)
{
    const jgshipin_caigou p = purchased(10);
    const jgshipin_ruku lot = stocked(p);
    const jgshipin_chuku out = issued_by_other(lot, 1);
    const jgshipin_info material = [&] {
        jgshipin_info m;
        m.name = QStringLiteral("面粉");
        m.cunfangdi = QStringLiteral("二号库");
        EXPECT_EQ(doc.add_shipin_info(&m), result_ok);
        return stored_row(doc, m);
    }();
    jgshipin_chuku gone_out = out;
    ASSERT_EQ(other.delete_shipin_chuku(&gone_out), result_ok);
    jgshipin_info gone_material = material;
    ASSERT_EQ(other.delete_shipin_info(&gone_material), result_ok);
    jgshipin_ruku gone_lot = lot;
    ASSERT_EQ(other.delete_shipin_ruku(&gone_lot), result_ok);
    const QString tables = movement_tables(conn);

    // The exact text returned when no row is stored under the record's id.
    const QString gone = QStringLiteral("要修改的记录不存在,可能已经被删除了");
    jgshipin_chuku c = out;
    c.chuku_num = 2;
    EXPECT_EQ(doc.modify_shipin_chuku(&c, out), gone);
    jgshipin_ruku l = lot;
    l.chuku_price = 9;
    EXPECT_EQ(doc.modify_shipin_ruku(&l, lot), gone);
    jgshipin_info m = material;
    m.danwei = QStringLiteral("袋");
    EXPECT_EQ(doc.modify_shipin_info(&m, material), gone);
    EXPECT_EQ(movement_tables(conn), tables);
}

// What a 修改 opens on: the row stored now under the record's id, as the list's load reads it,
// whatever the record held; nothing for a row deleted meanwhile.
TEST_P(StaleChanges, AChangeOpensOnTheRowStoredNowOrOnNothingWhenItIsGone)
{
    // Before opening, the other program changes the purchase's price and the material's maker. The
    // lot has already lost 2 to its stock-out, so each opened record must differ from what doc
    // first read.
    const movement_rows rows = one_row_of_each_table();
    jgshipin_caigou priced = rows.purchase;
    priced.price = 4.25;
    ASSERT_EQ(other.modify_shipin_caigou(&priced, rows.purchase), result_ok);
    jgshipin_info renamed = stored_row(doc, rows.material);
    renamed.qiye_name = QStringLiteral("南方面粉厂");
    ASSERT_EQ(other.modify_shipin_info(&renamed, stored_row(doc, rows.material)), result_ok);

    // A generic lambda, so one check serves four record types: load_stored must replace the
    // record's columns with the row stored under its id.
    const auto opens_on_the_stored_row = [&](auto listed) {
        auto opened = listed;
        EXPECT_EQ(doc.load_stored(opened), result_ok);
        EXPECT_TRUE(same_columns(opened, stored_row(doc, listed)));
        return opened;
    };
    EXPECT_EQ(opens_on_the_stored_row(rows.purchase).price, 4.25);
    EXPECT_EQ(opens_on_the_stored_row(rows.material).qiye_name, QStringLiteral("南方面粉厂"));
    // Read at 10, the lot opens at 10 - 2 = 8 because of the other program's stock-out.
    EXPECT_DOUBLE_EQ(opens_on_the_stored_row(rows.lot).kucun_num, 8) << "the other's stock-out";
    EXPECT_DOUBLE_EQ(opens_on_the_stored_row(rows.stock_out).chuku_num, 2);

    jgshipin_chuku gone_out = rows.stock_out;
    ASSERT_EQ(other.delete_shipin_chuku(&gone_out), result_ok);
    jgshipin_chuku opened = rows.stock_out;
    // Once the row is deleted, load_stored reports it gone and leaves the record untouched, as the
    // next check confirms.
    EXPECT_EQ(doc.load_stored(opened), QStringLiteral("要修改的记录不存在,可能已经被删除了"));
    EXPECT_TRUE(same_columns(opened, rows.stock_out)) << "the record stays as it was";
}

// The purchase was read before its lot and the other's stock-out, yet its change saves, because
// those only move its status. Its new name and quantity are carried down its lot and stock-out.
TEST_P(StaleChanges, APurchaseChangeStillRewritesItsChainAndStockOutsAreNoChangeOfThePurchase)
{
    const jgshipin_caigou p = stored_row(doc, purchased(10));
    const jgshipin_ruku lot = stocked(p);
    // The purchase list was read before its lot and the other program's stock-out: neither
    // changes the purchase's own row but its status, which the change leaves to the stock-in.
    const jgshipin_chuku out = issued_by_other(lot, 4);

    jgshipin_caigou changed = p;
    changed.name = QStringLiteral("香米");
    changed.num = 12;
    ASSERT_EQ(doc.modify_shipin_caigou(&changed, p), result_ok);
    // The change comes back with the status the stock-in set, not the 0-status it was read with.
    EXPECT_EQ(changed.zhuangtai, 1);
    const jgshipin_ruku lot_now = stored_row(doc, lot);
    EXPECT_EQ(lot_now.name, QStringLiteral("香米"));
    // Quantity 10 -> 12 with 4 issued: the lot's stock becomes 12 - 4 = 8, and the stock-out's
    // recorded stock follows.
    EXPECT_DOUBLE_EQ(lot_now.kucun_num, 8);
    const jgshipin_chuku out_now = stored_row(doc, out);
    EXPECT_EQ(out_now.name, QStringLiteral("香米"));
    EXPECT_DOUBLE_EQ(out_now.kucun_num, 8);

    // Its lot and stock-out, read before that change, are stale now.
    jgshipin_ruku l = lot;
    l.ruku_user = QStringLiteral("孙八");
    EXPECT_EQ(other.modify_shipin_ruku(&l, lot), text_changed_meanwhile);
    jgshipin_chuku c = out;
    c.chuku_num = 3;
    EXPECT_EQ(other.modify_shipin_chuku(&c, out), text_changed_meanwhile);
    // Both stale saves were refused, so the rewritten stock of 8 stays.
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 8);
}

// The other program saves its change over a row; then this one saves its own from the record it
// read before: refused, nothing written, and the record comes back as the stored row. Read
// again, the same change saves.
template <typename Record, typename Modify, typename Same>
void expect_held_to_opened_row(ClarquentDoc& here, ClarquentDoc& there, const Record& read,
                               const std::function<void(Record&)>& their_change,
                               const std::function<void(Record&)>& own_change, Modify modify,
                               Same same)
{
    // The other side saves first. `same` must then tell the stored row from the read one, or the
    // refusal below would prove nothing. Next, this side saves from the old read and must be
    // refused, with `mine` turned into the stored row. Finally the same own change made from the
    // stored row saves.
    Record theirs = read;
    their_change(theirs);
    ASSERT_EQ(modify(there, theirs, read), result_ok);
    const Record stored = stored_row(here, read);
    // Guards the test itself: their change must alter a column that `same` compares.
    ASSERT_FALSE(same(stored, read));

    Record mine = read;
    own_change(mine);
    EXPECT_EQ(modify(here, mine, read), text_changed_meanwhile);
    // The refused record is handed back as the stored row, so reopening needs no separate load.
    EXPECT_TRUE(same(mine, stored));
    EXPECT_TRUE(same(stored_row(here, read), stored));

    // Reopened on the stored row, the own change is applied again and saved with `stored` as the
    // opened row.
    Record again = stored;
    own_change(again);
    EXPECT_EQ(modify(here, again, stored), result_ok);
    EXPECT_TRUE(same(stored_row(here, read), again));
}

// Runs the held-to-opened-row check over all nine editable kinds. Records with a reader's `same`
// compare through it; the rest use operator==.
TEST_P(StaleChanges, EveryChangeOfAWholeRowIsHeldToTheRowItWasOpenedOn)
{
    const movement_rows rows = one_row_of_each_table();
    const jgshipin_ruku& lot = rows.lot;
    const jgshipin_caigou& p = rows.purchase;
    const jgshipin_chuku& out = rows.stock_out;
    const jgshipin_info& material = rows.material;
    jggonghuoshang_info supplier{-1, QStringLiteral("东城供货"), QStringLiteral("李四"), {}, {}, {}};
    ASSERT_EQ(doc.add_gonghuoshang_info(&supplier), result_ok);
    jgxiangmu_info project{QStringLiteral("一食堂"), 100, 5};
    ASSERT_EQ(doc.add_xiangmu_info(&project), result_ok);
    jgchuku_xiangmu use{-1, QStringLiteral("午餐"), QStringLiteral("旧")};
    ASSERT_EQ(doc.add_chuku_xiangmu(&use), result_ok);
    jguser_type type{QStringLiteral("保管"), 0x2};
    ASSERT_EQ(doc.add_user_type(&type), result_ok);
    jguser_type buyer{QStringLiteral("采购"), 0x5};
    ASSERT_EQ(doc.add_user_type(&buyer), result_ok);
    jgUserInfo user;
    user.name = QStringLiteral("张三");
    user.leibie = type.name;
    ASSERT_EQ(doc.add_user_info(&user), result_ok);

    // Used for the record types that have no reader `same` of their own here.
    const auto equal = [](const auto& a, const auto& b) { return a == b; };
    {
        SCOPED_TRACE("purchase");
        expect_held_to_opened_row<jgshipin_caigou>(
            doc, other, p, [](auto& x) { x.danjuhao = QStringLiteral("D-2"); },
            [](auto& x) { x.price = 9; },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_shipin_caigou(&x, o); },
            &purchase_reader::same);
    }
    {
        SCOPED_TRACE("stock-out");
        expect_held_to_opened_row<jgshipin_chuku>(
            doc, other, out, [](auto& x) { x.ck_danhao = QStringLiteral("C-2"); },
            [](auto& x) { x.chuku_num = 3; },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_shipin_chuku(&x, o); },
            &stock_out_reader::same);
    }
    {
        SCOPED_TRACE("lot");
        // rows.lot is stale from the other's stock-out, so the check starts from the lot as stored
        // now.
        expect_held_to_opened_row<jgshipin_ruku>(
            doc, other, stored_row(doc, lot), [](auto& x) { x.ruku_user = QStringLiteral("孙八"); },
            [](auto& x) { x.chuku_price = 5; },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_shipin_ruku(&x, o); },
            &lot_reader::same);
    }
    {
        SCOPED_TRACE("material");
        // rows.material was never read back, so it is read here before the check.
        expect_held_to_opened_row<jgshipin_info>(
            doc, other, stored_row(doc, material), [](auto& x) { x.baozhi_days = 30; },
            [](auto& x) { x.danwei = QStringLiteral("袋"); },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_shipin_info(&x, o); },
            &material_reader::same);
    }
    {
        SCOPED_TRACE("supplier");
        expect_held_to_opened_row<jggonghuoshang_info>(
            doc, other, stored_row(doc, supplier), [](auto& x) { x.zhizhao = QStringLiteral("新执照"); },
            [](auto& x) { x.lianxi = QStringLiteral("王五"); },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_gonghuoshang_info(&x, o); },
            equal);
    }
    {
        SCOPED_TRACE("project");
        expect_held_to_opened_row<jgxiangmu_info>(
            doc, other, stored_row(doc, project), [](auto& x) { x.price = 6; },
            [](auto& x) { x.xuesheng_num = 120; },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_xiangmu_info(&x, o); },
            equal);
    }
    {
        SCOPED_TRACE("stock-out project");
        // Both sides change the same column to different texts, so only the order of saves decides
        // what is stored.
        expect_held_to_opened_row<jgchuku_xiangmu>(
            doc, other, stored_row(doc, use), [](auto& x) { x.beizhu = QStringLiteral("他的"); },
            [](auto& x) { x.beizhu = QStringLiteral("我的"); },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_chuku_xiangmu(&x, o); },
            equal);
    }
    {
        SCOPED_TRACE("user type");
        expect_held_to_opened_row<jguser_type>(
            doc, other, stored_row(doc, type), [](auto& x) { x.quanxian = 0x6; },
            [](auto& x) { x.quanxian = 0x3; },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_user_type(&x, o); },
            equal);
    }
    {
        SCOPED_TRACE("user's type");
        // Their change moves the user to the buyer type, and the own change moves it back. The two
        // differ only in leibie, which is all this comparison reads along with the name.
        expect_held_to_opened_row<jgUserInfo>(
            doc, other, stored_row(doc, user), [&](auto& x) { x.leibie = buyer.name; },
            [&](auto& x) { x.leibie = type.name; },
            [](ClarquentDoc& d, auto& x, const auto& o) { return d.modify_user_info(&x, o, 0, 1); },
            [](const jgUserInfo& a, const jgUserInfo& b) {
                // Only name and leibie are compared, so the check covers the user's type and
                // nothing else.
                return a.name == b.name && a.leibie == b.leibie;
            });
    }
}

namespace {

// Every column a list reads of each table, written down here rather than taken from the code's
// column tables, so a field left out of the comparison is caught. Keys, a purchase's status and
// a day's key, spending and remainder are not held to the opened row.
const QStringList material_fields = {
    QStringLiteral("shipin_id"),       QStringLiteral("name"),          QStringLiteral("danwei"),
    QStringLiteral("guige"),           QStringLiteral("type"),          QStringLiteral("qiye_name"),
    QStringLiteral("cunfangdi"),       QStringLiteral("ghs_id"),        QStringLiteral("gonghuoshang"),
    QStringLiteral("ghs_lianxi"),      QStringLiteral("ghs_zhizhao"),   QStringLiteral("ghs_xukezheng"),
    QStringLiteral("ghs_other_zheng")};
// Each list extends the one before: purchase = the 13 material columns + 10; lot = purchase + 5;
// stock-out = lot + 7.
const QStringList purchase_fields =
    material_fields +
    QStringList{QStringLiteral("shengchan_riqi"), QStringLiteral("shengchan_pihao"),
                QStringLiteral("caigou_riqi"),    QStringLiteral("baozhi_riqi"),
                QStringLiteral("num"),            QStringLiteral("price"),
                QStringLiteral("pici"),           QStringLiteral("caigou_user"),
                QStringLiteral("xiangmu"),        QStringLiteral("danjuhao")};
// A lot also carries its purchase's id, so a changed link to the purchase is refused too.
const QStringList lot_fields =
    purchase_fields + QStringList{QStringLiteral("caigou_id"), QStringLiteral("ruku_riqi"),
                                  QStringLiteral("ruku_user"), QStringLiteral("kucun_num"),
                                  QStringLiteral("chuku_price")};
// A stock-out carries the lot id and every lot column it copies.
const QStringList stock_out_fields =
    lot_fields + QStringList{QStringLiteral("ruku_id"),       QStringLiteral("chuku_riqi"),
                             QStringLiteral("chuku_yuanyin"), QStringLiteral("chuku_num"),
                             QStringLiteral("chuku_user"),    QStringLiteral("ck_xiangmu"),
                             QStringLiteral("ck_danhao")};

// Another value of the same kind.
ado::variant other_value(const ado::variant& v)
{
    // Gives a value of the same type that differs from v: a date one day later, a real 0.5 larger,
    // an integer 1 larger, and any other type read as text with a character appended.
    switch (v.type()) {
    case ado::VT_DATE: return ado::variant(ado::ole_date(variant_to_date(v).day_number() + 1));
    case ado::VT_R8:
    case ado::VT_R4:
    case ado::VT_DECIMAL: return ado::variant(variant_to_double(v) + 0.5);
    case ado::VT_I4:
    case ado::VT_I8: return ado::variant(std::int32_t(variant_to_int(v) + 1));
    default: return ado::variant(variant_to_string(v) + QStringLiteral("改"));
    }
}

} // namespace

// Another tool changes one column of the stored row at a time: each change refuses a save from
// the row as it was read, and the row is put back before the next column.
TEST_P(StaleChanges, EachStoredFieldChangedMeanwhileRefusesTheChange)
{
    // For each column of each editable row, another tool writes a new value directly through SQL.
    // The save from the earlier read must then be refused, after which the column is put back.
    const movement_rows rows = one_row_of_each_table();
    const jgshipin_ruku& lot = rows.lot;
    const jgshipin_caigou& p = rows.purchase;
    const jgshipin_chuku& out = rows.stock_out;
    const jgshipin_info& material = rows.material;
    jgmeiri_taizhang day;
    day.riqi = ado::ole_date(2025, 6, 29, 11, 0, 0);
    day.xiangmu = QStringLiteral("二食堂南");
    day.shiji_renshu = 321;
    ASSERT_EQ(doc.add_meiri_taizhang(&day), result_ok);
    // Loads every day with no filter and takes the first; only one day was added. An empty load
    // yields a default record, so a missing row fails the later checks instead of crashing.
    const auto stored_day = [this] {
        std::vector<jgmeiri_taizhang> rows;
        EXPECT_EQ(doc.load_meiri_taizhang({}, rows), result_ok);
        return rows.empty() ? jgmeiri_taizhang{} : rows.front();
    };

    // Reads the column through the other connection, writes a different value, checks the refusal,
    // then writes the old value back. Without the restore, every later column's refusal could come
    // from an earlier change.
    const auto each_field = [this](const QString& table, const QString& key, int id,
                                   const QStringList& fields, const auto& refused) {
        for (const QString& field : fields) {
            SCOPED_TRACE((table + u'.' + field).toStdString());
            const QString where = QStringLiteral(" WHERE ") + key + QStringLiteral("=?");
            const ado::variant was =
                other_conn
                    .execute(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + where,
                             {ado::variant(std::int32_t(id))})
                    .collect(field);
            const auto set = [&](const ado::variant& v) {
                other_conn.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + field +
                                       QStringLiteral("=?") + where,
                                   {v, ado::variant(std::int32_t(id))});
            };
            set(other_value(was));
            // The save must be refused with only this one column changed.
            refused();
            set(was);
        }
    };
    each_field(QStringLiteral("shipin_caigou"), QStringLiteral("caigou_id"), p.caigou_id,
               purchase_fields, [&] {
                   jgshipin_caigou x = p;
                   EXPECT_EQ(doc.modify_shipin_caigou(&x, p), text_changed_meanwhile);
               });
    // The stored lot, not rows.lot, which predates the other's stock-out; otherwise every column
    // would be refused for the stock alone.
    const jgshipin_ruku lot_now = stored_row(doc, lot);
    each_field(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), lot.ruku_id, lot_fields,
               [&] {
                   jgshipin_ruku x = lot_now;
                   EXPECT_EQ(doc.modify_shipin_ruku(&x, lot_now), text_changed_meanwhile);
               });
    each_field(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), out.chuku_id,
               stock_out_fields, [&] {
                   // out is already the stored row, since issued_by_other reads it back.
                   jgshipin_chuku x = out;
                   EXPECT_EQ(doc.modify_shipin_chuku(&x, out), text_changed_meanwhile);
               });
    const jgshipin_info material_now = stored_row(doc, material);
    QStringList own_material_fields = material_fields;
    // shipin_id is the key used in the WHERE clause, so it is not changed. baozhi_days is the
    // material's own column, which the list of shared columns does not hold.
    own_material_fields.removeOne(QStringLiteral("shipin_id"));
    own_material_fields.append(QStringLiteral("baozhi_days"));
    each_field(QStringLiteral("shipin_info"), QStringLiteral("shipin_id"), material.shipin_id,
               own_material_fields, [&] {
                   jgshipin_info x = material_now;
                   EXPECT_EQ(doc.modify_shipin_info(&x, material_now), text_changed_meanwhile);
               });
    const jgmeiri_taizhang day_now = stored_day();
    // The book holds one day here, so the only id in the table is its key.
    const int day_id = variant_to_int(
        conn.execute(QStringLiteral("SELECT id FROM meiri_taizhang")).collect(u"id"));
    // Only these day columns are held to the opened row; the date, the project and the derived
    // sums are left out.
    each_field(QStringLiteral("meiri_taizhang"), QStringLiteral("id"), day_id,
               {QStringLiteral("yinggai_renshu"), QStringLiteral("shiji_renshu"),
                QStringLiteral("price"), QStringLiteral("guanli_user"),
                QStringLiteral("chuhuo_user"), QStringLiteral("fenguan_lingdao"),
                QStringLiteral("shipu"), QStringLiteral("beizhu")},
               [&] {
                   jgmeiri_taizhang x = day_now;
                   EXPECT_EQ(doc.modify_meiri_taizhang(&x, day_now), text_changed_meanwhile);
               });
    // Unchanged since, every row still saves.
    jgshipin_caigou x = p;
    EXPECT_EQ(doc.modify_shipin_caigou(&x, p), result_ok);
    jgmeiri_taizhang d = day_now;
    EXPECT_EQ(doc.modify_meiri_taizhang(&d, day_now), result_ok);
}
