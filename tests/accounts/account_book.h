/*
 * Test helpers that record purchases, stock-ins and stock-outs through ClarquentDoc. Each call's
 * result is checked against result_ok with a non-fatal expectation, so a test keeps running after
 * a failed record.
 */
#pragma once

// Builds small books of movements through the data layer, as the screens would record them.

#include "data/movement_samples.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"

#include <gtest/gtest.h>

namespace account_book {

// Fields left at their defaults give a lot of project 一食堂 in category 粮油.
struct lot_spec {
    QString name;
    double num = 0;
    double price = 0;
    double sale = 0; // planned stock-out price
    ado::ole_date bought;
    ado::ole_date taken_in;
    QString xiangmu = QStringLiteral("一食堂");
    QString type = QStringLiteral("粮油");
    QString guige{}; // empty: the sample purchase's
};

inline jgshipin_ruku add_lot(ClarquentDoc& doc, const lot_spec& s)
{
    // The purchase is recorded first; the lot is then made from it by samples::lot_of.
    jgshipin_caigou p = samples::purchase(s.name, s.num, s.bought);
    p.price = s.price;
    p.xiangmu = s.xiangmu;
    p.type = s.type;
    if (!s.guige.isEmpty())
        p.guige = s.guige;
    EXPECT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
    jgshipin_ruku lot = samples::lot_of(p);
    lot.ruku_riqi = s.taken_in;
    lot.chuku_price = s.sale;
    EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
    return lot;
}

inline jgshipin_chuku issue(ClarquentDoc& doc, const jgshipin_ruku& lot, double num,
                            const ado::ole_date& when)
{
    // The stock-out is built from the lot by samples; only its date is set here.
    jgshipin_chuku out = samples::stock_out_of(lot, num);
    out.chuku_riqi = when;
    EXPECT_EQ(doc.add_shipin_chuku(&out), result_ok);
    return out;
}

} // namespace account_book
