/*
 * Checks that every writer of a quantity, price or amount refuses NaN and both infinities, and
 * that a stock-out refuses a quantity of zero or less, each time returning a fixed text and
 * changing nothing. SetUp stores one of each record: a purchase of 10, a lot from it, a stock-out
 * of 2 from that lot, a ledger entry and a project. Each refusal case copies one of these records
 * and sets a single field to a bad value. `everything()` renders the tables as one string, and
 * every refused write is compared against one snapshot taken before all the cases.
 */
#include "data/records/jgmeiri_taizhang.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <functional>
#include <limits>

using namespace samples;

// Every writer of a quantity, price or amount refuses one that is not a number, and a
// stock-out refuses a quantity of zero or less; the record and the database stay as they were.
class NumberRefusals : public doc_fixture {
protected:
    void SetUp() override {
        doc_fixture::SetUp();
        // When the base SetUp skipped the test, no records are stored.
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("库管员");
        bought = purchase(QStringLiteral("大米"), 10);
        ASSERT_EQ(doc.add_shipin_caigou(&bought, 0), result_ok);
        lot = lot_of(bought);
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        issued = stock_out_of(lot, 2);
        ASSERT_EQ(doc.add_shipin_chuku(&issued), result_ok);
        // Matches the stored stock after issuing 2 of 10, so the in-memory lot agrees with its row
        // and the final stock check expects 8.
        lot.kucun_num = 8;
        ledger.riqi = ado::ole_date(2024, 3, 1, 12, 0, 0);
        ledger.xiangmu = QStringLiteral("一食堂");
        ledger.price = 6.5;
        ASSERT_EQ(doc.add_meiri_taizhang(&ledger), result_ok);
        project = {QStringLiteral("高一年级"), 320, 12.5};
        ASSERT_EQ(doc.add_xiangmu_info(&project), result_ok);
    }

    // Joins every field of the movement tables, ledger and projects with '|'; any stored change
    // alters the string.
    QString everything() {
        QString out = movement_tables(conn);
        for (const char* sql : {"SELECT * FROM meiri_taizhang", "SELECT * FROM xiangmu_info"}) {
            ado::recordset rs = conn.execute(QString::fromLatin1(sql));
            for (; !rs.eof(); rs.move_next())
                for (int i = 0; i < rs.field_count(); ++i)
                    out += variant_to_string(rs.collect_at(i)) + u'|';
        }
        return out;
    }

    jgshipin_caigou bought;
    jgshipin_ruku lot;
    jgshipin_chuku issued;
    jgmeiri_taizhang ledger;
    jgxiangmu_info project;
};
STOREROOM_BOTH_DIALECTS(NumberRefusals);

TEST_P(NumberRefusals, NoWriterTakesANumberThatIsNotFinite) {
    const double bad_values[] = {std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
    // Each case poisons one field of a copy and runs one writer on it.
    const struct {
        const char* what;
        // std::function lets lambdas capturing the fixture share one array type.
        std::function<QString(double)> run;
    } writers[] = {
        {"purchase quantity",
         [&](double x) {
             auto p = purchase(QStringLiteral("面粉"), x);
             return doc.add_shipin_caigou(&p, 0);
         }},
        {"purchase price, stocked at once",
         [&](double x) {
             auto p = purchase(QStringLiteral("面粉"), 3);
             p.price = x;
             return doc.add_shipin_caigou(&p, 1);
         }},
        {"purchase change",
         [&](double x) {
             // Works on a copy, so the fixture's record stays equal to the stored row.
             auto p = bought;
             p.num = x;
             return doc.modify_shipin_caigou(&p, stored_row(doc, p));
         }},
        {"lot quantity",
         [&](double x) {
             auto r = lot_of(bought);
             r.num = x;
             return ClarquentDoc::add_shipin_ruku(&doc, &r, 1);
         }},
        {"lot stock",
         [&](double x) {
             auto r = lot_of(bought);
             r.kucun_num = x;
             return ClarquentDoc::add_shipin_ruku(&doc, &r, 1);
         }},
        {"lot change",
         [&](double x) {
             auto r = lot;
             r.chuku_price = x;
             return doc.modify_shipin_ruku(&r, stored_row(doc, r));
         }},
        {"stock-out quantity",
         [&](double x) {
             auto c = stock_out_of(lot, x);
             return doc.add_shipin_chuku(&c);
         }},
        {"stock-out price",
         [&](double x) {
             auto c = stock_out_of(lot, 1);
             c.chuku_price = x;
             return doc.add_shipin_chuku(&c);
         }},
        {"stock-out change",
         [&](double x) {
             auto c = issued;
             c.chuku_num = x;
             return doc.modify_shipin_chuku(&c, stored_row(doc, c));
         }},
        {"ledger add",
         [&](double x) {
             auto d = ledger;
             // The entry is given a date other than the stored entry's.
             d.riqi = ado::ole_date(2024, 3, 2);
             d.shiji_zhichu_num = x;
             return doc.add_meiri_taizhang(&d);
         }},
        {"ledger change",
         [&](double x) {
             auto d = ledger;
             d.shengyu_num = x;
             return doc.modify_meiri_taizhang(&d, ledger);
         }},
        {"project subsidy",
         [&](double x) {
             jgxiangmu_info p{QStringLiteral("高二年级"), 1, x};
             return doc.add_xiangmu_info(&p);
         }},
        {"project change",
         [&](double x) {
             auto p = project;
             p.price = x;
             return doc.modify_xiangmu_info(&p, stored_row(doc, p));
         }},
    };
    // One snapshot for all cases: a write that slipped through would make every later comparison
    // fail as well.
    const QString before = everything();
    for (const auto& w : writers)
        for (const double x : bad_values) {
            // Labels a failure with the case and the bad value, since 39 runs share one loop.
            SCOPED_TRACE(std::string(w.what) + " = " + std::to_string(x));
            EXPECT_EQ(w.run(x), text_not_a_number);
            EXPECT_EQ(everything(), before);
        }
}

TEST_P(NumberRefusals, AStockOutOfZeroOrLessIsRefused) {
    const QString before = everything();
    for (const double n : {0.0, -5.0}) {
        SCOPED_TRACE(n);
        jgshipin_chuku c = stock_out_of(lot, n);
        EXPECT_EQ(doc.add_shipin_chuku(&c), text_chuku_num_not_positive);
        // A refused add leaves the record without an id.
        EXPECT_EQ(c.chuku_id, 0);
        jgshipin_chuku changed = issued;
        changed.chuku_num = n;
        // A change to the stored stock-out is refused with the same text as an add.
        EXPECT_EQ(doc.modify_shipin_chuku(&changed, stored_row(doc, changed)), text_chuku_num_not_positive);
        EXPECT_EQ(everything(), before);
    }
    // Neither refusal moved the lot's stock from 8.
    EXPECT_DOUBLE_EQ(lot_stock(conn, lot.ruku_id), 8);
}
