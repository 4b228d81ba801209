/*
 * Generates the year's book and checks each material it empties over the year. The stock-in and
 * stock-out ledgers must reach the same total at the purchase price. The stock-out forms and the
 * monthly stock-out must reach the sale value of the material's lots. The general ledger must net
 * to zero, and the stock detail must list no lot of it.
 */
#include "typed_book.h"

#include "data/lists/shipin_ruku_list.h"
#include "data/money.h"
#include "reports/accounts/model/kucun_mingxi_compute.h"
#include "reports/accounts/model/tongji_zongzhang_compute.h"
#include "reports/movement_ledgers/movement_reports.h"

#include "support/doc_fixture.h"

using namespace typed_book;
using ado::ole_date;

namespace {

// The last page carries the running total of all pages. A report with no pages counts as 0, so an
// empty stock-in ledger fails the EXPECT_GT below instead of reading past the end.
qint64 running_total(const paged_report& r)
{
    return r.pages.empty() ? 0 : r.pages.back().running_fen;
}

std::int64_t general_ledger_balance(const tongji_zongzhang_report& r)
{
    // Rows of leixing 0 count positive and every other leixing negative, so a material whose
    // entries of the two kinds match nets to 0.
    std::int64_t balance = 0;
    for (const jgtongji_zongzhang& row : r.rows)
        balance += row.leixing == 0 ? fen::of(row.jine) : -fen::of(row.jine);
    return balance;
}

} // namespace

class GeneratedBookMovements : public doc_fixture {};
INSTANTIATE_TEST_SUITE_P(Dialects, GeneratedBookMovements, ::testing::Values(0), dialect_name);

// Over the year an emptied material's stock-outs add up to what it was taken in at: at the
// purchase price on the ledgers and the general ledger, at the sale price on the forms; no lot
// of it is left on the stock detail.
TEST_P(GeneratedBookMovements, AnEmptiedMaterialIsIssuedAtWhatItWasTakenInAt)
{
    const generated_book book = generate(doc, conn);
    for (const QString& name : materials) {
        // A material that keeps stock still holds the 777-thousandth remainder of its last lot, so
        // its ledgers do not close.
        if (!book.emptied.contains(name))
            continue;
        const std::string why = name.toStdString();
        movement_report_inputs year;
        year.xiangmu = project;
        year.date_from = ole_date(2024, 1, 1);
        year.date_to = ole_date(2024, 12, 31);
        year.name = name;
        const qint64 taken_in = running_total(compute_stock_in_ledger(doc, year));
        // A positive total keeps the equality below from passing as 0 == 0.
        EXPECT_GT(taken_in, 0) << why;
        EXPECT_EQ(running_total(compute_stock_out_ledger(doc, year)), taken_in) << why;

        // Material names contain no other material's name, so this filter on the name column picks
        // only this material's lots.
        jgshipin_ruku_query lots;
        lots.name.column = QStringLiteral("name");
        lots.name.value = name;
        lots.name.op = 1;
        lots.name.enabled = 1;
        shipin_ruku_list taken;
        ASSERT_EQ(doc.load_shipin_ruku(lots, taken), result_ok);
        qint64 sale_value = 0;
        // An emptied lot's stock-outs take all of it, so each lot's whole quantity at its sale
        // price is what the forms must add up to.
        for (const jgshipin_ruku& lot : taken.by_id())
            sale_value += amount_fen(lot.num, lot.chuku_price);
        EXPECT_EQ(running_total(compute_stock_out_forms(doc, year)), sale_value) << why;
        qint64 monthly = 0;
        for (const category_pages& c : compute_monthly_stock_out(doc, year).categories)
            monthly += c.pages.back().running_fen;
        EXPECT_EQ(monthly, sale_value) << why;

        tongji_zongzhang_query g;
        g.xiangmu = project;
        g.shipin_name = name;
        g.date_from = year.date_from;
        g.date_to = year.date_to;
        EXPECT_EQ(general_ledger_balance(compute_tongji_zongzhang(doc, g)), 0) << why;

        kucun_mingxi_query k;
        k.xiangmu = project;
        k.date_from = year.date_from;
        k.date_to = year.date_to;
        for (const jgshipin_ruku& lot : compute_kucun_mingxi(doc, k).lots)
            EXPECT_NE(lot.name, name) << why;
    }
}
