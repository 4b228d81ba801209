/*
 * A test fixture that builds a small stock book on the `doc` that `doc_fixture` provides.
 * `take_in` writes a purchase, copies it into a stock-in lot and writes that lot. `issue` writes a
 * stock-out from the lot that `take_in` returned, so a lot must be taken in before it is issued.
 * `march` and `on` build the query and the dates the statement tests use.
 */
#pragma once

// A small book for the statement tests: lots and stock-outs with chosen materials, projects,
// prices and days, written through the data layer.

#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"
#include "data/records/jgshipin_type.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/statements/account_movements.h"

#include "support/doc_fixture.h"

class statement_fixture : public doc_fixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The global `current_user` is then named before any test
        // writes a record.
        doc_fixture::SetUp();
        current_user.name = QStringLiteral("保管员");
    }

    // By default a lot is 10 units bought at 2.0 and issued at 3.0. `day` is default-constructed
    // unless a test sets it.
    struct lot_spec {
        QString name;
        QString type = QStringLiteral("粮油");
        double num = 10;
        double price = 2.0;
        double chuku_price = 3.0;
        ado::ole_date day;
        QString xiangmu = QStringLiteral("一食堂");
    };

    jgshipin_ruku take_in(const lot_spec& s)
    {
        jgshipin_caigou p;
        p.name = s.name;
        p.type = s.type;
        p.danwei = QStringLiteral("公斤");
        p.guige = QStringLiteral("袋装");
        p.cunfangdi = QStringLiteral("一号库");
        p.gonghuoshang = QStringLiteral("东城供货");
        p.xiangmu = s.xiangmu;
        p.caigou_riqi = s.day;
        p.num = s.num;
        p.price = s.price;
        // A failed add is only reported, and the lot is still built and returned.
        EXPECT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        jgshipin_ruku lot;
        // The copy is made after the purchase was added, so whatever the add wrote into `p`
        // reaches the lot too.
        copy_caigou_to_ruku(lot, p);
        lot.ruku_riqi = s.day;
        // The stock-in day equals the purchase day, and the whole quantity starts in stock.
        lot.kucun_num = s.num;
        lot.chuku_price = s.chuku_price;
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        // `lot` was passed to the add by pointer, so the returned value holds whatever the add
        // wrote into it; `issue` reads its ids from it.
        return lot;
    }

    jgshipin_chuku issue(const jgshipin_ruku& lot, double num, const ado::ole_date& day)
    {
        jgshipin_chuku c;
        // Copies the `jgshipin_info` base part of the lot. The fields below are outside that part
        // and are copied one by one.
        static_cast<jgshipin_info&>(c) = lot;
        c.caigou_id = lot.caigou_id;
        c.xiangmu = lot.xiangmu;
        // `num` carries the lot's bought quantity, while `chuku_num` is the amount this stock-out
        // takes.
        c.num = lot.num;
        c.price = lot.price;
        c.ruku_id = lot.ruku_id;
        c.ruku_riqi = lot.ruku_riqi;
        c.chuku_price = lot.chuku_price;
        c.chuku_riqi = day;
        c.chuku_num = num;
        EXPECT_EQ(doc.add_shipin_chuku(&c), result_ok);
        return c;
    }

    void add_category(const QString& name)
    {
        jgshipin_type t;
        t.name = name;
        EXPECT_EQ(doc.add_shipin_type(&t), result_ok);
    }

    // March 2024, stock counted from the first of January.
    static account_query march(const QString& xiangmu = QStringLiteral("一食堂"))
    {
        // Stock is counted from 1 January, and movements are reported for 1 to 31 March.
        account_query q;
        q.xiangmu = xiangmu;
        q.balance_day = ado::ole_date(2024, 1, 1);
        q.first_day = ado::ole_date(2024, 3, 1);
        q.last_day = ado::ole_date(2024, 3, 31);
        return q;
    }

    // Builds a 2024 date at a whole hour: `on(3, 5)` is 5 March 2024 at 09:00, and a later hour
    // lets two events on one day be ordered.
    static ado::ole_date on(int month, int day, int hour = 9) { return {2024, month, day, hour, 0, 0}; }
};
