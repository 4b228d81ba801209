/*
 * Drives the material-statement and monthly-consumption screens over a small book. The book holds
 * a rice lot taken in during December, with one December stock-out and twenty daily January
 * stock-outs, plus an oil lot taken in on 10 January. Each test computes through the form's date
 * controls and button, then checks page counts, printing to PDF, the exported workbook and the
 * messages shown. A failed computation, from a load error or from dates out of order, shows one
 * message and leaves the previous pages in place.
 */
#include "account_screen.h"

#include "reports/accounts/views/wuzi_mingxizhang_view.h"
#include "reports/accounts/views/wuzi_yuemingxizhang_view.h"

#include "platform/ui/data_exchange.h"
#include "support/print_readback.h"

using namespace account_book;
using ado::ole_date;

namespace {

class StatementScreens : public account_screen {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(account_screen::SetUp());
        if (IsSkipped()) return;
        const auto rice = add_lot(doc, {QStringLiteral("大米"), 30, 4.0, 5.0, ole_date(2024, 12, 4),
                                        ole_date(2024, 12, 5, 9)});
        // Of the 30 bags of rice, 5 are issued in December, leaving 25 on hand when January begins
        // and 5 after the twentieth January stock-out.
        issue(doc, rice, 5, ole_date(2024, 12, 15, 10));
        for (int day = 0; day < 20; ++day)
            issue(doc, rice, 1, ole_date(2025, 1, 1 + day, 10));
        add_lot(doc, {QStringLiteral("菜油"), 6, 10.0, 12.0, ole_date(2025, 1, 9), ole_date(2025, 1, 10)});
    }

    template <class View>
    void compute(View& view, ole_date first, ole_date last, ole_date balance)
    {
        // Writes the period's first and last days and the balance day into the form's date
        // controls, then clicks 1004 to run the computation.
        ui::data_exchange dx(view.form(), ui::data_exchange::to_controls);
        dx.date(1012, first);
        dx.date(1013, last);
        dx.date(1014, balance);
        click(view.form(), 1004);
    }
};

TEST_F(StatementScreens, MaterialStatementPagesPrintsAndKeepsPagesOnRefusal)
{
    wuzi_mingxizhang_view view(doc);
    view.initial_update();
    EXPECT_EQ(view.docs().page_count(), 0);
    EXPECT_TRUE(messages().isEmpty());

    compute(view, ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    // 大米: 20 stock-outs, two pages; 菜油: one stock-in, one page.
    EXPECT_EQ(view.docs().page_count(), 3);
    EXPECT_EQ(label_text(view, 1043), QStringLiteral(" / 3"));
    screenshot(view, QStringLiteral("accounts_material_statement_view"));

    const QString pdf = dir.file(QStringLiteral("statement.pdf"));
    view.set_print_destination({pdf});
    // Printing goes to the PDF file, and exactly one page comes out: the one the preview shows.
    click(view.form(), 1064);
    EXPECT_EQ(pdf_pages(pdf), 1);
    EXPECT_TRUE(pdf_text(pdf).contains(QStringLiteral("物资进出货明细单")));
    ASSERT_NE(view.preview()->source(), nullptr);
    // Every text of the previewed page must be found in the PDF, and none may be found twice.
    EXPECT_EQ(print_readback::unread_texts(*view.preview()->source(), pdf, view.preview()->current_page(), 1).join(u'\n').toStdString(),
              std::string());
    EXPECT_EQ(print_readback::repeated_texts(*view.preview()->source(), pdf, view.preview()->current_page(), 1).join(u'\n').toStdString(),
              std::string());
    EXPECT_TRUE(messages().isEmpty());

    // The export writes each material's document below the one before.
    const QJsonObject x = export_and_read(view, 1065);
    ASSERT_FALSE(x.isEmpty());
    EXPECT_EQ(exported_file, QStringLiteral("物资明细账.xlsx"));
    EXPECT_EQ(cell(x, QStringLiteral("A1")), QStringLiteral("一食堂物资进出货明细单"));
    // The first line's stock-out of 1 is written as a number with the whole-number format "0",
    // where fractional quantities get "0.00".
    EXPECT_EQ(number(x, QStringLiteral("L5")), 1.0);
    EXPECT_EQ(number_format(x, QStringLiteral("L5")), QStringLiteral("0"));
    EXPECT_EQ(cell(x, QStringLiteral("L5")), QStringLiteral("1"));
    // The rice document spans 4 heading rows and two pages of 20 rows each. The oil title is
    // therefore expected at row 46, with its stock-in quantity 6 four rows below it.
    const int second = 4 + 2 * 20 + 2;
    EXPECT_EQ(cell(x, QStringLiteral("A%1").arg(second)), QStringLiteral("一食堂物资进出货明细单"));
    EXPECT_EQ(cell(x, QStringLiteral("E%1").arg(second + 4)), QStringLiteral("6"));
    // Every printed page is headed by the rows every material's document shares: materials of
    // one category, the whole heading.
    EXPECT_EQ(x[QStringLiteral("print_titles")].toString(), QStringLiteral("$1:$4"));
    EXPECT_TRUE(messages().isEmpty());

    // Dropping the lots table makes the next computation fail on load.
    conn.execute(QStringLiteral("DROP TABLE shipin_ruku"));
    compute(view, ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ADO访问出错:")));
    EXPECT_EQ(view.docs().page_count(), 3);
}

TEST_F(StatementScreens, MonthlyConsumptionGroupsByCategory)
{
    wuzi_yuemingxizhang_view view(doc);
    view.initial_update();
    compute(view, ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    ASSERT_EQ(view.docs().page_count(), 1);
    ASSERT_EQ(view.docs().categories().size(), 1u);
    EXPECT_EQ(view.docs().categories()[0]->params().leibie, QStringLiteral("粮油"));
    screenshot(view, QStringLiteral("accounts_monthly_consumption_view"));
    const QJsonObject x = export_and_read(view, 1065);
    ASSERT_FALSE(x.isEmpty());
    EXPECT_EQ(exported_file, QStringLiteral("物资月消耗表.xlsx"));
    EXPECT_EQ(cell(x, QStringLiteral("A5")), QStringLiteral("大米")) << "the first material";
    EXPECT_EQ(number_format(x, QStringLiteral("D5")), QStringLiteral("0.00")) << "its price a number";

    // A first day later than the last day is refused with one message, and the earlier single page
    // stays.
    compute(view, ole_date(2025, 2, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("记录开始日期必须小于等于结束日期!")});
    EXPECT_EQ(view.docs().page_count(), 1);
}

// Both screens show A4 landscape (1122 x 793 pixels at 96 dpi); a zoom of 2 is exactly twice that.
TEST_F(StatementScreens, ZoomScalesTheWholePixelPage)
{
    wuzi_mingxizhang_view statement(doc);
    wuzi_yuemingxizhang_view monthly(doc);
    for (account_report_view* view : {static_cast<account_report_view*>(&statement),
                                      static_cast<account_report_view*>(&monthly)}) {
        view->initial_update();
        // At zoom 1 the preview is one landscape A4 page. Typing a zoom into 1000 rescales it, and
        // 1.5 gives 1683 × 1189 from the exact 1189.5.
        EXPECT_EQ(view->preview()->total_size(), QSize(1122, 793));
        type(view->form(), 1000, QStringLiteral("2"));
        EXPECT_EQ(view->preview()->total_size(), QSize(2244, 1586));
        type(view->form(), 1000, QStringLiteral("1.5"));
        EXPECT_EQ(view->preview()->total_size(), QSize(1683, 1189));
    }
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
