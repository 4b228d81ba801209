/*
 * Drives the stock detail, general ledger and ledger detail screens end to end. The book holds 30
 * lots of 一食堂 on successive January days, each issued 5 the same afternoon, plus one lot of 一食堂二部
 * that must never appear. Each test writes the period into the date controls and clicks 1005 to
 * compute. It then checks the page counts, the printed PDF read back against the pages, and the
 * first sheet of the exported workbook. The fixture's collected messages show whether a
 * computation failed.
 */
#include "account_screen.h"

#include "reports/accounts/views/kucun_mingxi_view.h"
#include "reports/accounts/views/tongji_zongzhang_view.h"

#include "platform/ui/data_exchange.h"

#include "support/loads_cancel.h"
#include "support/print_readback.h"

using namespace account_book;
using ado::ole_date;

namespace {

class SingleTableScreens : public account_screen {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(account_screen::SetUp());
        // The base SetUp may skip the test; no lots are added then.
        if (IsSkipped()) return;
        // 规格 texts with digits: the pages draw them in cells shrunk to fit.
        const QStringList specs = {QStringLiteral("袋装"), QStringLiteral("250ml"), QStringLiteral("5kg"),
                                   QStringLiteral("500g"), QStringLiteral("20L"), QStringLiteral("1.8L")};
        for (int i = 0; i < 30; ++i) {
            // Lot i is 面粉 when i is even and 大米 when odd. It takes in 10 + i on 2025-01-(1+i) and
            // keeps 5 + i after the issue below; for example, lot 29 is 大米 with 34 left.
            const auto lot = add_lot(doc, {i % 2 ? QStringLiteral("大米") : QStringLiteral("面粉"), double(10 + i),
                                           2.5, 3.0, ole_date(2025, 1, 1 + i), ole_date(2025, 1, 1 + i, 9),
                                           QStringLiteral("一食堂"), QStringLiteral("粮油"), specs[i % 6]});
            issue(doc, lot, 5, ole_date(2025, 1, 1 + i, 15));
        }
        // Another project whose name contains the chosen one's.
        add_lot(doc, {QStringLiteral("大米"), 99, 1.0, 1.0, ole_date(2025, 1, 2), ole_date(2025, 1, 2),
                      QStringLiteral("一食堂二部")});
    }

    // Puts the dates into controls 1012 and 1013 through data_exchange in the to_controls
    // direction.
    static void set_period(report_view& v, ole_date from, ole_date to)
    {
        ui::data_exchange dx(v.form(), ui::data_exchange::to_controls);
        dx.date(1012, from);
        dx.date(1013, to);
    }
};

} // namespace

TEST_F(SingleTableScreens, StockDetailListPreviewsPrintsAndRefusesWithoutLosingPages)
{
    kucun_mingxi_view view(doc);
    view.initial_update();
    EXPECT_EQ(view.document().page_count(), 0); // nothing before the first 统计
    // The start carries an hour; first_day below shows it was cut to 2025-01-01.
    set_period(view, ole_date(2025, 1, 1, 18), ole_date(2025, 1, 31));
    click(view.form(), 1005);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(view.document().page_count(), 2); // 30 lots of 一食堂 only
    EXPECT_EQ(label_text(view, 1043), QStringLiteral(" / 2"));
    EXPECT_TRUE(view.first_day == ole_date(2025, 1, 1));
    screenshot(view, QStringLiteral("accounts_stock_detail_view"));

    const QString pdf = dir.file(QStringLiteral("all.pdf"));
    view.set_print_destination({pdf});
    // Answers the print dialog that clicking 1004 opens: it presses button 1 and returns the
    // dialog's result.
    turns.push_back([](QDialog& d) { // 批量打印, preset to every page
        click(&d, 1);
        return d.result();
    });
    click(view.form(), 1004);
    EXPECT_EQ(pdf_pages(pdf), 2);
    EXPECT_TRUE(pdf_text(pdf).contains(QStringLiteral("库存明细单")));
    // Both lists must come back empty; joining them into one string makes a failure print every
    // text concerned.
    EXPECT_EQ(print_readback::unread_texts(view.document(), pdf).join(u'\n').toStdString(), std::string());
    EXPECT_EQ(print_readback::repeated_texts(view.document(), pdf).join(u'\n').toStdString(), std::string());

    const QJsonObject x = export_and_read(view, 1026);
    ASSERT_FALSE(x.isEmpty());
    EXPECT_EQ(cell(x, QStringLiteral("A1")), QStringLiteral("一食堂库存明细单"));
    EXPECT_EQ(cell(x, QStringLiteral("B4")), QStringLiteral("大米")); // the highest id first
    EXPECT_EQ(exported_file, QStringLiteral("库存明细单.xlsx"));
    // Figures are numbers shown as the page shows them, days are dates.
    EXPECT_EQ(number(x, QStringLiteral("J4")), 102.0);
    EXPECT_EQ(number_format(x, QStringLiteral("J4")), QStringLiteral("0.00"));
    EXPECT_FALSE(day(x, QStringLiteral("A4")).isEmpty());

    // Lots 26 to 29 keep 31 to 34, which fits on one page.
    type(view.form(), 1007, QStringLiteral("30")); // strictly more than 30 left: lots 26..29
    click(view.form(), 1005);
    EXPECT_EQ(view.document().page_count(), 1);

    // With shipin_ruku dropped the computation fails: one message, and the page from before stays.
    conn.execute(QStringLiteral("DROP TABLE shipin_ruku"));
    click(view.form(), 1005);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(view.document().page_count(), 1);
}

TEST_F(SingleTableScreens, GeneralLedgerAndItsDetail)
{
    tongji_zongzhang_view ledger(doc);
    ledger.initial_update();
    // The heading alone before the first computation.
    EXPECT_EQ(ledger.document().page_count(), 1);
    EXPECT_EQ(label_text(ledger, 1043), QStringLiteral(" / 1"));
    set_period(ledger, ole_date(2024, 12, 31), ole_date(2025, 1, 30));
    click(ledger.form(), 1005);
    EXPECT_TRUE(messages().isEmpty());
    // 30 days with a stock-in and a stock-out each: 60 rows, 29 a page.
    EXPECT_EQ(ledger.document().page_count(), 3);
    screenshot(ledger, QStringLiteral("accounts_general_ledger_view"));
    const QString pdf = dir.file(QStringLiteral("ledger.pdf"));
    ledger.set_print_destination({pdf});
    // Clicking 1064 prints a single page, so the read-backs below are called with 1, 1.
    click(ledger.form(), 1064);
    EXPECT_EQ(pdf_pages(pdf), 1);
    EXPECT_TRUE(pdf_text(pdf).contains(QStringLiteral("总账明细")));
    EXPECT_EQ(print_readback::unread_texts(ledger.document(), pdf, 1, 1).join(u'\n').toStdString(), std::string());
    EXPECT_EQ(print_readback::repeated_texts(ledger.document(), pdf, 1, 1).join(u'\n').toStdString(), std::string());
    const QJsonObject x = export_and_read(ledger, 1065);
    ASSERT_FALSE(x.isEmpty());
    EXPECT_EQ(exported_file, QStringLiteral("统计总账.xlsx"));
    EXPECT_EQ(day(x, QStringLiteral("A4")), QStringLiteral("2025-01-01"));
    EXPECT_EQ(cell(x, QStringLiteral("B4")), QStringLiteral("入库"));
    // 25 is lot 0's 10 taken in × 2.5 on 2025-01-01.
    EXPECT_EQ(number(x, QStringLiteral("C4")), 25.0);
    EXPECT_EQ(number_format(x, QStringLiteral("C4")), QStringLiteral("0.00"));

    tongji_zongzhang_mingxi_view detail(doc);
    detail.initial_update();
    set_period(detail, ole_date(2025, 1, 1), ole_date(2025, 1, 1));
    // Control 1000 takes the name; "面" leaves lot 0, the only 面粉 lot of 2025-01-01.
    type(detail.form(), 1000, QStringLiteral("面"));
    click(detail.form(), 1005);
    EXPECT_EQ(detail.document().page_count(), 1);
    EXPECT_EQ(detail.document().row_count(), 3 + 2 + 4); // one lot, one stock-out
    screenshot(detail, QStringLiteral("accounts_general_ledger_detail_view"));
    const QString detail_pdf = dir.file(QStringLiteral("detail.pdf"));
    detail.set_print_destination({detail_pdf});
    click(detail.form(), 1064);
    EXPECT_EQ(pdf_pages(detail_pdf), 1);
    EXPECT_TRUE(pdf_text(detail_pdf).contains(QStringLiteral("面粉")));
    EXPECT_EQ(print_readback::unread_texts(detail.document(), detail_pdf).join(u'\n').toStdString(), std::string());
    EXPECT_EQ(print_readback::repeated_texts(detail.document(), detail_pdf).join(u'\n').toStdString(), std::string());
    const QJsonObject y = export_and_read(detail, 1065);
    ASSERT_FALSE(y.isEmpty());
    EXPECT_EQ(exported_file, QStringLiteral("统计总账明细.xlsx"));
    EXPECT_EQ(cell(y, QStringLiteral("B4")), QStringLiteral("面粉"));
    // Row 5 is the stock-out, just after its lot's row.
    EXPECT_EQ(cell(y, QStringLiteral("H5")), QStringLiteral("出库"));
}

// 取消 while a 统计 loads keeps the pages of the last one, on the screens of one table, which
// share their 统计 with every account screen.
TEST_F(SingleTableScreens, CancelDuringTheLoadsKeepsThePreviousPages)
{
    kucun_mingxi_view stock(doc);
    tongji_zongzhang_view ledger(doc);
    tongji_zongzhang_mingxi_view detail(doc);
    // The shared calls go through report_view; each entry's function casts back to its own view
    // type to reach document().
    const struct {
        report_view& view;
        const qzv_table& (*pages)(report_view&);
    } screens[] = {
        {stock, [](report_view& v) -> const qzv_table& {
             return static_cast<kucun_mingxi_view&>(v).document();
         }},
        {ledger, [](report_view& v) -> const qzv_table& {
             return static_cast<tongji_zongzhang_view&>(v).document();
         }},
        {detail, [](report_view& v) -> const qzv_table& {
             return static_cast<tongji_zongzhang_mingxi_view&>(v).document();
         }},
    };
    for (const auto& s : screens) {
        // A failure names the screen by its window title.
        SCOPED_TRACE(s.view.windowTitle().toStdString());
        s.view.initial_update();
        set_period(s.view, ole_date(2025, 1, 1), ole_date(2025, 1, 1));
        click(s.view.form(), 1005);
        // The row count from a one-day computation, which the cancelled computation must keep.
        const int rows = s.pages(s.view).row_count();

        set_period(s.view, ole_date(2025, 1, 1), ole_date(2025, 1, 31));
        {
            // loads_cancel presses cancel during the load started by the click inside its scope.
            loads_cancel cancel;
            click(s.view.form(), 1005);
            EXPECT_TRUE(cancel.pressed);
        }
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(s.pages(s.view).row_count(), rows);
        // The preview still shows the same page table.
        EXPECT_EQ(s.view.preview()->source(), &s.pages(s.view));

        click(s.view.form(), 1005);
        // Without cancel, the month gives more rows than one day, so it was the cancel that kept
        // the count.
        EXPECT_GT(s.pages(s.view).row_count(), rows);
    }
}
