#pragma once

// A fresh database with a document on it, and builders that record purchases, stock-ins and
// stock-outs through the document, as the screens do.

#include "data/clarquent_doc.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"
#include "data/settings/app_globals.h"
#include "reports/movement_ledgers/movement_report_inputs.h"

#include "support/doc_fixture.h"

class ledger_fixture : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("保管员");
    }

    static jgshipin_caigou purchase(const QString& name, double num, double price,
                                    ado::ole_date day,
                                    const QString& xiangmu = QStringLiteral("一食堂"))
    {
        jgshipin_caigou p;
        p.name = name;
        p.danwei = QStringLiteral("公斤");
        p.guige = QStringLiteral("袋装");
        p.type = QStringLiteral("粮油");
        p.qiye_name = QStringLiteral("北方粮油");
        p.gonghuoshang = QStringLiteral("东城供货");
        p.caigou_riqi = day;
        p.baozhi_riqi = ado::ole_date(2024, 9, 1);
        p.num = num;
        p.price = price;
        p.xiangmu = xiangmu;
        return p;
    }
    jgshipin_caigou bought(jgshipin_caigou p)
    {
        EXPECT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        return p;
    }
    // A purchase taken into stock on stock_in_day, its planned stock-out price chuku_price.
    jgshipin_ruku stocked(const jgshipin_caigou& bought_purchase, ado::ole_date stock_in_day,
                          double chuku_price)
    {
        jgshipin_ruku lot;
        copy_caigou_to_ruku(lot, bought_purchase);
        lot.ruku_riqi = stock_in_day;
        lot.kucun_num = bought_purchase.num;
        lot.chuku_price = chuku_price;
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        return lot;
    }
    // Another program on the same book: its own connection and document, in this dialect.
    void open_other_program(ado::connection& other_conn, ClarquentDoc& other) const
    {
        open_same_book(other_conn);
        other.set_connection(&other_conn);
        other.sql_server_dialect = dialect();
    }

    // A stock-out of the lot as 增加出库 makes it, not yet saved (another program's document
    // may save it).
    static jgshipin_chuku stock_out(const jgshipin_ruku& lot, double num, ado::ole_date day,
                                    const QString& ck_xiangmu = QStringLiteral("午餐"))
    {
        jgshipin_chuku c;
        static_cast<jgshipin_info&>(c) = lot;
        c.caigou_id = lot.caigou_id;
        c.xiangmu = lot.xiangmu;
        c.caigou_riqi = lot.caigou_riqi;
        c.baozhi_riqi = lot.baozhi_riqi;
        c.num = lot.num;
        c.price = lot.price;
        c.ruku_id = lot.ruku_id;
        c.ruku_riqi = lot.ruku_riqi;
        c.kucun_num = lot.kucun_num;
        c.chuku_price = lot.chuku_price;
        c.chuku_riqi = day;
        c.chuku_num = num;
        c.ck_xiangmu = ck_xiangmu;
        return c;
    }
    jgshipin_chuku issued(const jgshipin_ruku& lot, double num, ado::ole_date day,
                          const QString& ck_xiangmu = QStringLiteral("午餐"))
    {
        jgshipin_chuku c = stock_out(lot, num, day, ck_xiangmu);
        EXPECT_EQ(doc.add_shipin_chuku(&c), result_ok);
        return c;
    }

    static movement_report_inputs inputs(ado::ole_date from, ado::ole_date to,
                                         const QString& xiangmu = QStringLiteral("一食堂"))
    {
        movement_report_inputs in;
        in.xiangmu = xiangmu;
        in.date_from = from;
        in.date_to = to;
        return in;
    }
};
