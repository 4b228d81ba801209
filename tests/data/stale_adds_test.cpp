#include "data/convert.h"
#include "data/doc/record_rows.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/copy_ruku_to_chuku.h"
#include "data/records/copy_supplier_to_material.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <functional>

using namespace samples;

// Two programs on one book. An add is made from a dialog opened before the other program saved
// the row it copies (a purchase its material, a lot its purchase, a stock-out its lot): the new
// row holds that row's copies as stored at the save. A copy the user may type in the dialog is
// held to what the dialog showed, as a change is held to its row.

namespace {

// The columns each new row copies from the row it is made from, written down here rather than
// taken from the code's column tables.
const QStringList copies_of_material = {
    QStringLiteral("name"),          QStringLiteral("danwei"),       QStringLiteral("guige"),
    QStringLiteral("type"),          QStringLiteral("qiye_name"),    QStringLiteral("ghs_id"),
    QStringLiteral("gonghuoshang"),  QStringLiteral("ghs_lianxi"),   QStringLiteral("ghs_zhizhao"),
    QStringLiteral("ghs_xukezheng"), QStringLiteral("ghs_other_zheng")};
const QStringList copies_of_purchase =
    copies_of_material +
    QStringList{QStringLiteral("shipin_id"),      QStringLiteral("cunfangdi"),
                QStringLiteral("shengchan_riqi"), QStringLiteral("shengchan_pihao"),
                QStringLiteral("caigou_id"),      QStringLiteral("caigou_riqi"),
                QStringLiteral("baozhi_riqi"),    QStringLiteral("num"),
                QStringLiteral("price"),          QStringLiteral("pici"),
                QStringLiteral("caigou_user"),    QStringLiteral("xiangmu"),
                QStringLiteral("danjuhao")};
const QStringList copies_of_lot =
    copies_of_purchase + QStringList{QStringLiteral("ruku_id"), QStringLiteral("ruku_riqi"),
                                     QStringLiteral("ruku_user")};

} // namespace

class StaleAdds : public two_programs_fixture {
protected:
    // A supplier, its material, and two purchases of it as the purchase dialog makes them: the
    // first taken into stock, the second not.
    struct chain {
        jggonghuoshang_info supplier;
        jgshipin_info material;
        jgshipin_caigou in_stock;
        jgshipin_ruku lot;
        jgshipin_caigou waiting;
    };
    chain make_chain(const QString& name)
    {
        chain c;
        c.supplier = {-1, name + QStringLiteral("供货"), QStringLiteral("电话 1"),
                      QStringLiteral("执照 1"), QStringLiteral("许可 1"), QStringLiteral("其它 1")};
        EXPECT_EQ(doc.add_gonghuoshang_info(&c.supplier), result_ok);
        c.material.name = name;
        c.material.danwei = QStringLiteral("袋");
        c.material.guige = QStringLiteral("500g");
        c.material.type = QStringLiteral("水产");
        c.material.qiye_name = QStringLiteral("StaleCo");
        c.material.cunfangdi = QStringLiteral("冷库");
        copy_supplier_to_material(c.material, c.supplier);
        EXPECT_EQ(doc.add_shipin_info(&c.material), result_ok);
        c.material = stored_row(doc, c.material);
        c.in_stock = stored_row(doc, purchased(c.material, 10));
        c.lot = lot_of(c.in_stock);
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &c.lot, 1), result_ok);
        c.lot = stored_row(doc, c.lot);
        c.waiting = stored_row(doc, purchased(c.material, 6));
        return c;
    }

    // A purchase of the material as the purchase dialog builds it from the picker's row.
    static jgshipin_caigou purchase_of(const jgshipin_info& m, double num)
    {
        jgshipin_caigou p = purchase(m.name, num);
        static_cast<jgshipin_info&>(p) = m;
        p.shengchan_pihao = QStringLiteral("P-7");
        return p;
    }
    jgshipin_caigou purchased(const jgshipin_info& m, double num)
    {
        jgshipin_caigou p = purchase_of(m, num);
        EXPECT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        return p;
    }

    static jgshipin_chuku issue_of(const jgshipin_ruku& lot, double num)
    {
        jgshipin_chuku c;
        copy_ruku_to_chuku(c, lot);
        c.chuku_num = num;
        c.chuku_user = QStringLiteral("钱七");
        c.ck_xiangmu = QStringLiteral("午餐");
        return c;
    }

    QString cell(const QString& table, const QString& key, std::int64_t id, const QString& column)
    {
        ado::recordset rs = conn.execute(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(column, table, key), {ado::variant(id)});
        EXPECT_FALSE(rs.eof()) << table.toStdString() << ' ' << id;
        return rs.eof() ? QString() : variant_to_string(rs.collect(column));
    }
    // Each of `columns` holds in the new row what it holds in the row it copies, as stored now.
    void expect_copies(const QString& table, const QString& key, std::int64_t id,
                       const QString& source, const QString& source_key, std::int64_t source_id,
                       const QStringList& columns)
    {
        for (const QString& c : columns)
            EXPECT_EQ(cell(table, key, id, c).toStdString(),
                      cell(source, source_key, source_id, c).toStdString())
                << table.toStdString() << '.' << c.toStdString() << " against " << source.toStdString();
    }

};
STOREROOM_BOTH_DIALECTS(StaleAdds);

// The other program's save, made while this one's dialogs are open on the rows read before it;
// `column` then holds `now` in the rows that copy the one it changed, and `before` in none.
struct other_save {
    const char* what;
    std::function<void(ClarquentDoc&, const jgshipin_info&, const jggonghuoshang_info&,
                       const jgshipin_caigou&)>
        save;
    QString column, before, now;
    bool typed_in_purchase; // the purchase dialog lets the user type the column
};

TEST_P(StaleAdds, ANewRowCopiesWhatItsSourceStoresAtTheSave)
{
    const std::vector<other_save> saves = {
        {"the material's producer",
         [](ClarquentDoc& d, const jgshipin_info& m, const jggonghuoshang_info&, const jgshipin_caigou&) {
             jgshipin_info x = m;
             x.qiye_name = QStringLiteral("NewCo");
             ASSERT_EQ(d.modify_shipin_info(&x, m), result_ok);
         },
         QStringLiteral("qiye_name"), QStringLiteral("StaleCo"), QStringLiteral("NewCo"), true},
        {"the supplier's licence and name",
         [](ClarquentDoc& d, const jgshipin_info&, const jggonghuoshang_info& s, const jgshipin_caigou&) {
             jggonghuoshang_info x = s;
             x.zhizhao = QStringLiteral("执照 2");
             x.name += QStringLiteral("新");
             ASSERT_EQ(d.modify_gonghuoshang_info(&x, s), result_ok);
         },
         QStringLiteral("ghs_zhizhao"), QStringLiteral("执照 1"), QStringLiteral("执照 2"), false},
        {"the purchase's batch number",
         [](ClarquentDoc& d, const jgshipin_info&, const jggonghuoshang_info&, const jgshipin_caigou& p) {
             jgshipin_caigou x = p;
             x.shengchan_pihao = QStringLiteral("P-8");
             ASSERT_EQ(d.modify_shipin_caigou(&x, p), result_ok);
         },
         QStringLiteral("shengchan_pihao"), QStringLiteral("P-7"), QStringLiteral("P-8"), false},
    };
    int n = 0;
    for (const other_save& s : saves) {
        SCOPED_TRACE(s.what);
        const chain c = make_chain(QStringLiteral("鱿鱼") + QString::number(++n));
        // The dialogs, opened now: 新加出库 on the lot, 入库 of the waiting purchase, 新加采购 of
        // the material (with its automatic stock-in).
        jgshipin_chuku issue = issue_of(c.lot, 2);
        jgshipin_ruku lot = lot_of(c.waiting);
        jgshipin_caigou bought = purchase_of(c.material, 4);

        // The other program saves: its change reaches every row stored then.
        s.save(other, c.material, c.supplier, c.in_stock);
        if (s.column == u"shengchan_pihao") {
            // The waiting purchase's batch number too, for the lot made from it.
            jgshipin_caigou x = c.waiting;
            x.shengchan_pihao = QStringLiteral("P-8");
            ASSERT_EQ(other.modify_shipin_caigou(&x, c.waiting), result_ok);
        }

        ASSERT_EQ(doc.add_shipin_chuku(&issue), result_ok);
        EXPECT_TRUE(stock_out_reader::same(issue, stored_row(doc, issue)))
            << "the record handed back holds what was written";
        expect_copies(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), issue.chuku_id,
                      QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), c.lot.ruku_id,
                      copies_of_lot);
        EXPECT_EQ(cell(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), issue.chuku_id, s.column),
                  s.now);

        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        expect_copies(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), lot.ruku_id,
                      QStringLiteral("shipin_caigou"), QStringLiteral("caigou_id"), c.waiting.caigou_id,
                      copies_of_purchase);
        EXPECT_EQ(cell(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), lot.ruku_id, s.column), s.now);

        if (s.column != u"shengchan_pihao") {
            const QString tables = movement_tables(conn);
            jgshipin_caigou p = bought;
            const QString added = doc.add_shipin_caigou(&p, 1, bought);
            if (s.typed_in_purchase) {
                // A copy the user may type there: refused, nothing written, and the record takes
                // the material's copies as stored now.
                EXPECT_EQ(added, text_source_changed);
                EXPECT_EQ(movement_tables(conn), tables);
                EXPECT_EQ(p.qiye_name, s.now);
                EXPECT_DOUBLE_EQ(p.num, 4);
                const jgshipin_caigou held = p;
                ASSERT_EQ(doc.add_shipin_caigou(&p, 1, held), result_ok) << "saved over the copies shown";
            } else {
                ASSERT_EQ(added, result_ok);
            }
            expect_copies(QStringLiteral("shipin_caigou"), QStringLiteral("caigou_id"), p.caigou_id,
                          QStringLiteral("shipin_info"), QStringLiteral("shipin_id"), c.material.shipin_id,
                          copies_of_material);
            const std::int64_t auto_lot = variant_to_key(
                conn.execute(QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE caigou_id=?"),
                             {ado::variant(p.caigou_id)})
                    .collect(u"ruku_id"));
            expect_copies(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), auto_lot,
                          QStringLiteral("shipin_caigou"), QStringLiteral("caigou_id"), p.caigou_id,
                          copies_of_purchase);
            EXPECT_EQ(cell(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), auto_lot, s.column), s.now);
        }

        for (const char* table : {"shipin_caigou", "shipin_ruku", "shipin_chuku"})
            EXPECT_EQ(count(QStringLiteral("SELECT * FROM %1 WHERE %2=? AND shipin_id=?")
                                .arg(QString::fromLatin1(table), s.column),
                            {ado::variant(s.before), ado::variant(c.material.shipin_id)}),
                      0u)
                << table << " still holds the old copy";
    }
}

// A copy the user may type in the add's dialog (a purchase's producer, unit and 规格, a lot's
// expiry, a stock-out's unit and its unit price preset from the lot's): what was typed is saved
// while the source still holds what the dialog showed; once the source changed it, the add is refused, nothing written, and
// the record comes back as shown with the copies as stored now, to which the next save is held.
TEST_P(StaleAdds, ACopyTheUserMayTypeIsHeldToWhatTheDialogShowed)
{
    const chain c = make_chain(QStringLiteral("鱿鱼"));
    {
        SCOPED_TRACE("stock-out");
        const jgshipin_chuku shown = issue_of(c.lot, 1);
        jgshipin_chuku typed = shown;
        typed.danwei = QStringLiteral("箱");
        typed.chuku_price = 5.25;
        ASSERT_EQ(doc.add_shipin_chuku(&typed, shown), result_ok) << "the lot as shown: typed kept";
        EXPECT_EQ(cell(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), typed.chuku_id,
                       QStringLiteral("danwei")),
                  QStringLiteral("箱"));
        EXPECT_DOUBLE_EQ(stored_row(doc, typed).chuku_price, 5.25);

        // The other program changes the material's unit, and with it the lot's, while the next
        // dialog is open.
        const jgshipin_ruku lot_read = stored_row(doc, c.lot);
        const jgshipin_chuku opened = issue_of(lot_read, 1);
        const jgshipin_info material = stored_row(doc, c.material);
        jgshipin_info unit = material;
        unit.danwei = QStringLiteral("盒");
        ASSERT_EQ(other.modify_shipin_info(&unit, material), result_ok);
        const QString tables = movement_tables(conn);
        jgshipin_chuku again = opened;
        again.chuku_user = QStringLiteral("孙八");
        again.chuku_price = 6.5; // typed over the lot's price as shown, which still holds
        EXPECT_EQ(doc.add_shipin_chuku(&again, opened), text_source_changed);
        EXPECT_EQ(movement_tables(conn), tables);
        EXPECT_EQ(again.danwei, QStringLiteral("盒")) << "the copies as stored now";
        EXPECT_EQ(again.chuku_user, opened.chuku_user) << "the rest as shown";
        const jgshipin_chuku held = again;
        jgshipin_chuku retyped = held;
        retyped.chuku_user = QStringLiteral("孙八");
        retyped.chuku_price = 6.5;
        ASSERT_EQ(doc.add_shipin_chuku(&retyped, held), result_ok);
        const jgshipin_chuku stored = stored_row(doc, retyped);
        EXPECT_EQ(stored.danwei, QStringLiteral("盒"));
        EXPECT_DOUBLE_EQ(stored.chuku_price, 6.5);

        // The other program sets the lot's planned price while the next dialog shows the one
        // it had: the price left as preset is no longer the lot's, and is held as the unit is.
        const jgshipin_ruku lot_now = stored_row(doc, c.lot);
        const jgshipin_chuku price_shown = issue_of(lot_now, 1);
        jgshipin_ruku priced = lot_now;
        priced.chuku_price = 1;
        ASSERT_EQ(other.modify_shipin_ruku(&priced, lot_now), result_ok);
        const QString before_price = movement_tables(conn);
        jgshipin_chuku left_alone = price_shown;
        EXPECT_EQ(doc.add_shipin_chuku(&left_alone, price_shown), text_source_changed);
        EXPECT_EQ(movement_tables(conn), before_price);
        EXPECT_DOUBLE_EQ(left_alone.chuku_price, 1) << "the lot's price as stored now";
        const jgshipin_chuku price_held = left_alone;
        ASSERT_EQ(doc.add_shipin_chuku(&left_alone, price_held), result_ok);
        EXPECT_DOUBLE_EQ(stored_row(doc, left_alone).chuku_price, 1);
    }
    {
        SCOPED_TRACE("stock-in");
        const jgshipin_caigou waiting = stored_row(doc, c.waiting);
        const jgshipin_ruku opened = lot_of(waiting);
        jgshipin_caigou expiring = waiting;
        expiring.baozhi_riqi = ado::ole_date(2024, 12, 1);
        ASSERT_EQ(other.modify_shipin_caigou(&expiring, waiting), result_ok);
        const QString tables = movement_tables(conn);
        jgshipin_ruku lot = opened;
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1, opened), text_source_changed);
        EXPECT_EQ(movement_tables(conn), tables);
        EXPECT_EQ(lot.baozhi_riqi.format(u"%Y-%m-%d"), QStringLiteral("2024-12-01"));
        const jgshipin_ruku held = lot;
        lot.baozhi_riqi = ado::ole_date(2024, 11, 1); // typed over the expiry shown now
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1, held), result_ok);
        EXPECT_EQ(variant_to_date(conn.execute(QStringLiteral("SELECT baozhi_riqi FROM shipin_ruku "
                                                              "WHERE ruku_id=?"),
                                               {ado::variant(lot.ruku_id)})
                                      .collect(u"baozhi_riqi"))
                      .format(u"%Y-%m-%d"),
                  QStringLiteral("2024-11-01"));
    }
    {
        SCOPED_TRACE("purchase");
        const jgshipin_info picked = stored_row(doc, c.material);
        const jgshipin_caigou opened = purchase_of(picked, 3);
        jgshipin_caigou typed = opened;
        typed.qiye_name = QStringLiteral("OwnCo");
        ASSERT_EQ(doc.add_shipin_caigou(&typed, 0, opened), result_ok) << "the material as shown";
        EXPECT_EQ(stored_row(doc, typed).qiye_name, QStringLiteral("OwnCo"));

        jgshipin_info unit = picked;
        unit.danwei = QStringLiteral("桶");
        ASSERT_EQ(other.modify_shipin_info(&unit, picked), result_ok);
        const QString tables = movement_tables(conn);
        jgshipin_caigou again = opened;
        again.qiye_name = QStringLiteral("OwnCo");
        EXPECT_EQ(doc.add_shipin_caigou(&again, 0, opened), text_source_changed);
        EXPECT_EQ(movement_tables(conn), tables);
        EXPECT_EQ(again.danwei, QStringLiteral("桶"));
        EXPECT_EQ(again.qiye_name, QStringLiteral("StaleCo")) << "the material's, as the dialog showed it";
        const jgshipin_caigou held = again;
        jgshipin_caigou retyped = held;
        retyped.qiye_name = QStringLiteral("OwnCo");
        ASSERT_EQ(doc.add_shipin_caigou(&retyped, 0, held), result_ok);
        const jgshipin_caigou stored = stored_row(doc, retyped);
        EXPECT_EQ(stored.danwei, QStringLiteral("桶"));
        EXPECT_EQ(stored.qiye_name, QStringLiteral("OwnCo"));
    }
}

// A lot's stock and 出库单价, which its dialog presets from its purchase's quantity and price for
// the user to change, are held to the purchase as the dialog showed it, as a typed copy is: once
// the other program changed the one they come from, nothing is written and the record comes back
// with the purchase's values now, over which the user may type again.
TEST_P(StaleAdds, ALotsPresetsAreHeldToItsPurchase)
{
    const chain c = make_chain(QStringLiteral("鳕鱼"));
    struct purchase_change {
        const char* what;
        double num;
        double price;
    };
    for (const purchase_change& pc : {purchase_change{"quantity", 4, 0}, purchase_change{"price", 0, 9.5}}) {
        SCOPED_TRACE(pc.what);
        const jgshipin_caigou read = stored_row(doc, purchased(c.material, 6));
        const jgshipin_ruku opened = lot_of(read);
        jgshipin_caigou changed = read;
        if (pc.num > 0)
            changed.num = pc.num;
        if (pc.price > 0)
            changed.price = pc.price;
        ASSERT_EQ(other.modify_shipin_caigou(&changed, read), result_ok);
        const QString tables = movement_tables(conn);
        jgshipin_ruku lot = opened;
        lot.ruku_user = QStringLiteral("孙八");
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1, opened), text_source_changed);
        EXPECT_EQ(movement_tables(conn), tables);
        EXPECT_DOUBLE_EQ(lot.kucun_num, changed.num);
        EXPECT_DOUBLE_EQ(lot.chuku_price, changed.price);
        EXPECT_EQ(lot.ruku_user, opened.ruku_user) << "the rest as shown";

        const jgshipin_ruku held = lot;
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1, held), result_ok);
        const jgshipin_ruku stored = stored_row(doc, lot);
        EXPECT_DOUBLE_EQ(stored.kucun_num, changed.num);
        EXPECT_DOUBLE_EQ(stored.chuku_price, changed.price);

        // Typed over the presets held: what was typed is stored.
        const jgshipin_caigou next = stored_row(doc, purchased(c.material, 6));
        const jgshipin_ruku shown = lot_of(next);
        jgshipin_ruku typed = shown;
        typed.kucun_num = 2;
        typed.chuku_price = 7.25;
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &typed, 1, shown), result_ok);
        EXPECT_DOUBLE_EQ(stored_row(doc, typed).kucun_num, 2);
        EXPECT_DOUBLE_EQ(stored_row(doc, typed).chuku_price, 7.25);
    }
}

// The data layer's add without the picture its dialog showed stores what its record carries in
// the copies a dialog lets the user type (冬瓜 bought by the 箱 though its material counts in 袋)
// and the unit price a stock-out carries, whatever the source holds there now; the copies a
// dialog shows read-only are the source's as stored.
TEST_P(StaleAdds, AnAddWithoutItsDialogsPictureStoresWhatItsRecordCarries)
{
    const chain c = make_chain(QStringLiteral("冬瓜"));
    {
        SCOPED_TRACE("purchase");
        jgshipin_caigou p = purchase_of(c.material, 3);
        p.danwei = QStringLiteral("箱");
        p.guige = QStringLiteral("10斤");
        p.qiye_name = QStringLiteral("OwnCo");
        p.gonghuoshang = QStringLiteral("别家供货");
        ASSERT_EQ(doc.add_shipin_caigou(&p, 1), result_ok);
        const jgshipin_caigou stored = stored_row(doc, p);
        EXPECT_EQ(stored.danwei, QStringLiteral("箱"));
        EXPECT_EQ(stored.guige, QStringLiteral("10斤"));
        EXPECT_EQ(stored.qiye_name, QStringLiteral("OwnCo"));
        EXPECT_EQ(stored.gonghuoshang, c.material.gonghuoshang) << "read-only: the material's";
        EXPECT_EQ(stored.zhuangtai, 1);
        EXPECT_EQ(cell(QStringLiteral("shipin_ruku"), QStringLiteral("caigou_id"), p.caigou_id,
                       QStringLiteral("danwei")),
                  QStringLiteral("箱"))
            << "its automatic stock-in copies it";
    }
    {
        SCOPED_TRACE("stock-in");
        jgshipin_ruku lot = lot_of(c.waiting);
        lot.baozhi_riqi = ado::ole_date(2030, 1, 1);
        lot.qiye_name = QStringLiteral("别厂");
        lot.kucun_num = 5;
        lot.chuku_price = 7.75;
        // The other program changes the purchase's price and quantity after the record was made.
        jgshipin_caigou changed = c.waiting;
        changed.price += 2;
        changed.num += 1;
        ASSERT_EQ(other.modify_shipin_caigou(&changed, c.waiting), result_ok);
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        const jgshipin_ruku stored = stored_row(doc, lot);
        EXPECT_EQ(stored.baozhi_riqi.format(u"%Y-%m-%d"), QStringLiteral("2030-01-01"));
        EXPECT_EQ(stored.qiye_name, c.waiting.qiye_name) << "read-only: the purchase's";
        EXPECT_DOUBLE_EQ(stored.kucun_num, 5);
        EXPECT_DOUBLE_EQ(stored.chuku_price, 7.75);
        EXPECT_DOUBLE_EQ(stored.price, changed.price) << "read-only: the purchase's";
    }
    {
        SCOPED_TRACE("stock-out");
        jgshipin_chuku out = issue_of(c.lot, 1);
        out.danwei = QStringLiteral("箱");
        out.type = QStringLiteral("别类");
        const double carried = out.chuku_price;
        // The other program sets the lot's planned price after the record was made.
        const jgshipin_ruku lot_now = stored_row(doc, c.lot);
        jgshipin_ruku priced = lot_now;
        priced.chuku_price = carried + 3;
        ASSERT_EQ(other.modify_shipin_ruku(&priced, lot_now), result_ok);
        ASSERT_EQ(doc.add_shipin_chuku(&out), result_ok);
        const jgshipin_chuku stored = stored_row(doc, out);
        EXPECT_EQ(stored.danwei, QStringLiteral("箱"));
        EXPECT_DOUBLE_EQ(stored.chuku_price, carried);
        EXPECT_EQ(stored.type, c.lot.type) << "read-only: the lot's";
    }
}

// A change holds every copy to the row its dialog opened on: one opened before the source's
// save (which rewrote the row's copies) is refused, nothing written, however the change was
// made otherwise.
TEST_P(StaleAdds, AChangeOpenedBeforeItsSourceWasSavedIsRefused)
{
    const chain c = make_chain(QStringLiteral("鱿鱼"));
    jgshipin_chuku issue = issue_of(c.lot, 2);
    ASSERT_EQ(doc.add_shipin_chuku(&issue), result_ok);
    const jgshipin_chuku out = stored_row(doc, issue);
    const jgshipin_ruku lot = stored_row(doc, c.lot);
    const jgshipin_caigou p = stored_row(doc, c.in_stock);

    jgshipin_info producer = c.material;
    producer.qiye_name = QStringLiteral("NewCo");
    ASSERT_EQ(other.modify_shipin_info(&producer, c.material), result_ok);
    const QString tables = movement_tables(conn);

    jgshipin_caigou changed_purchase = p;
    changed_purchase.num = 12;
    EXPECT_EQ(doc.modify_shipin_caigou(&changed_purchase, p), text_changed_meanwhile);
    jgshipin_ruku changed_lot = lot;
    changed_lot.chuku_price = 9;
    EXPECT_EQ(doc.modify_shipin_ruku(&changed_lot, lot), text_changed_meanwhile);
    jgshipin_chuku changed_out = out;
    changed_out.chuku_num = 1;
    EXPECT_EQ(doc.modify_shipin_chuku(&changed_out, out), text_changed_meanwhile);
    EXPECT_EQ(movement_tables(conn), tables);
    EXPECT_EQ(changed_out.qiye_name, QStringLiteral("NewCo")) << "handed back as stored";
}
