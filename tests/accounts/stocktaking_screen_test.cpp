/*
 * Drives the stocktaking (物资盘点) report screen through its form controls and checks the resulting
 * page count, preview page, zoom, printing, spreadsheet export and error messages. The fixture
 * stocks two materials and opens the view. The compute helper writes the three dates into the form
 * and presses 统计. Each test then reads the pages back through docs() and preview(). messages()
 * hands back what was shown since its last call, so a call with its result unused clears the
 * record before the next check.
 */
#include "account_screen.h"

#include "platform/ui/progress_dialog.h"
#include "reports/accounts/views/chaoshi_pandian_view.h"

#include "platform/ui/data_exchange.h"
#include "support/print_readback.h"

#include <QProgressDialog>
#include <QTimer>

using namespace account_book;
using ado::ole_date;

namespace {

// Rice gets 30 units, 5 issued in December before any tested period and 20 more issued one a day
// from 1 to 20 January. Oil gets 6 units and never moves, so it only ever has stock on hand.
class StocktakingScreen : public account_screen {
protected:
    void SetUp() override
    {
        // set_up_screens may skip the test, so the stock is written only when the base set-up left
        // the test running.
        ASSERT_NO_FATAL_FAILURE(account_screen::SetUp());
        if (IsSkipped()) return;
        rice = add_lot(doc, {QStringLiteral("大米"), 30, 4.0, 5.0, ole_date(2024, 12, 4),
                             ole_date(2024, 12, 5, 9)});
        issue(doc, rice, 5, ole_date(2024, 12, 15, 10));
        // Enough stock-outs in the period for two pages of one material.
        for (int day = 0; day < 20; ++day)
            issue(doc, rice, 1, ole_date(2025, 1, 1 + day, 10));
        add_lot(doc, {QStringLiteral("菜油"), 6, 10.0, 12.0, ole_date(2024, 12, 9), ole_date(2024, 12, 10)});
        // The view is built only after the stock exists, because initial_update already computes
        // once.
        view = std::make_unique<chaoshi_pandian_view>(doc);
        view->initial_update();
    }
    void TearDown() override
    {
        // The view is dropped before the base tear-down, which can then release the document and
        // connection the view still refers to.
        view.reset();
        account_screen::TearDown();
    }

    // Sets the three dates and presses 统计.
    void compute(ole_date first, ole_date last, ole_date balance)
    {
        // The exchange runs towards the controls, so these values land in the date pickers exactly
        // as a user would leave them before pressing 统计.
        ui::data_exchange dx(view->form(), ui::data_exchange::to_controls);
        dx.date(1012, first);
        dx.date(1013, last);
        dx.date(1014, balance);
        click(view->form(), 1004);
    }

    jgshipin_ruku rice;
    std::unique_ptr<chaoshi_pandian_view> view;
};

} // namespace

// Checks the empty first computation, paging across three pages, the total, and that refused dates
// or a failed load keep the last good pages.
TEST_F(StocktakingScreen, ComputesPagesAndPagesThroughThem)
{
    // Opening computes at once for the first project over today: nothing moved.
    EXPECT_EQ(view->docs().page_count(), 0);
    EXPECT_EQ(label_text(*view, 1043), QStringLiteral(" / 0"));
    EXPECT_FALSE(enabled(*view, 1018));
    EXPECT_TRUE(messages().isEmpty());

    compute(ole_date(2025, 1, 1, 15), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    // 大米: opening line and 20 stock-outs (two pages); 菜油: stock on hand only (one page).
    EXPECT_EQ(view->docs().page_count(), 3);
    EXPECT_EQ(label_text(*view, 1043), QStringLiteral(" / 3"));
    EXPECT_EQ(view->preview()->current_page(), 1);
    EXPECT_TRUE(view->first_day == ole_date(2025, 1, 1)); // cut to its day
    // Pressing 1042 lands on page 3, the last one, where 1040 is disabled.
    click(view->form(), 1042);
    EXPECT_EQ(view->preview()->current_page(), 3);
    EXPECT_FALSE(enabled(*view, 1040));
    type(view->form(), 1045, QStringLiteral("2页"));
    click(view->form(), 1044);
    EXPECT_EQ(view->preview()->current_page(), 2);
    // Worked total: rice's 25 units at 4.0 at the start of January, less the 20 issued at 4.0,
    // leaves 20; oil adds 6 at 10.0, which is 60; the total is 80.
    EXPECT_DOUBLE_EQ(view->docs().totals().zong_yu_jinjia, 25 * 4.0 - 20 * 4.0 + 60.0);
    screenshot(*view, QStringLiteral("accounts_stocktaking_view"));

    // Refused inputs leave the pages as they were.
    compute(ole_date(2025, 2, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("记录开始日期必须小于等于结束日期!")});
    compute(ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2025, 1, 2));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("余额统计日期必须小于等于记录开始日期!")});
    // Both refusals came before any rebuild, so the three pages and the chosen page 2 remain.
    EXPECT_EQ(view->docs().page_count(), 3);
    EXPECT_EQ(view->preview()->current_page(), 2);

    // A failing load is shown, and the pages stay.
    conn.execute(QStringLiteral("DROP TABLE shipin_chuku"));
    // With shipin_chuku dropped, the load fails inside the data layer and its error reaches the
    // user as one ADO message.
    compute(ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ADO访问出错:")));
    EXPECT_EQ(view->docs().page_count(), 3);
}

// Checks that the preview size follows the zoom, that the zoom stays within its bounds, and that
// printing yields a single PDF page whatever the zoom.
TEST_F(StocktakingScreen, ZoomIsBoundedAndPrintingIgnoresIt)
{
    compute(ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    // A4 landscape at 96 dpi: 1122 x 793 pixels.
    EXPECT_EQ(view->preview()->total_size(), QSize(1122, 793));
    type(view->form(), 1000, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(view->preview()->zoom(), 2.0);
    // 1122 × 2 = 2244 and 793 × 2 = 1586.
    EXPECT_EQ(view->preview()->total_size(), QSize(2244, 1586)); // twice the page cut to whole pixels
    type(view->form(), 1000, QStringLiteral("0"));
    // A zoom of 0 is rejected and the earlier 2.0 stays, while 100 is held at the upper bound of
    // 10.0.
    EXPECT_DOUBLE_EQ(view->preview()->zoom(), 2.0);
    type(view->form(), 1000, QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(view->preview()->zoom(), 10.0);

    const QString pdf = dir.file(QStringLiteral("page.pdf"));
    view->set_print_destination({pdf});
    // Printing at zoom 10 still gives one PDF page, so the page is printed at its own size and not
    // the zoomed one.
    click(view->form(), 1064);
    EXPECT_EQ(pdf_pages(pdf), 1);
    EXPECT_TRUE(pdf_text(pdf).contains(QStringLiteral("物资盘点")));
    ASSERT_NE(view->preview()->source(), nullptr);
    // Both readback lists must be empty, meaning the PDF text matches the preview's source page
    // for the current page without missing or doubled text.
    EXPECT_EQ(print_readback::unread_texts(*view->preview()->source(), pdf, view->preview()->current_page(), 1).join(u'\n').toStdString(),
              std::string());
    EXPECT_EQ(print_readback::repeated_texts(*view->preview()->source(), pdf, view->preview()->current_page(), 1).join(u'\n').toStdString(),
              std::string());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(StocktakingScreen, ARefusedZoomStopsTheComputation)
{
    compute(ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    ASSERT_EQ(view->docs().page_count(), 3);
    // The invalid zoom text stays in its field; its error only surfaces at the next data exchange,
    // which is the 统计 below.
    type(view->form(), 1000, QStringLiteral("abc"));
    messages();
    compute(ole_date(2025, 2, 1), ole_date(2025, 2, 28), ole_date(2024, 12, 1));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("请输入一个数字。")});
    // The exchange stopped at the zoom field, so the February dates never reached a build.
    EXPECT_EQ(view->docs().page_count(), 3) << "nothing built with the fields before the zoom";
    type(view->form(), 1000, QStringLiteral("1"));
    compute(ole_date(2025, 2, 1), ole_date(2025, 2, 28), ole_date(2024, 12, 1));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_NE(view->docs().page_count(), 3);
}

TEST_F(StocktakingScreen, ExportsEveryDocumentIntoOneSheet)
{
    compute(ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    ASSERT_EQ(view->docs().materials().size(), 2u);
    const QJsonObject x = export_and_read(*view, 1065);
    ASSERT_FALSE(x.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(exported_file, QStringLiteral("物资盘点.xlsx"));
    EXPECT_EQ(cell(x, QStringLiteral("A1")), QStringLiteral("一食堂物资盘点"));
    EXPECT_EQ(number(x, QStringLiteral("I5")), 25.0);
    EXPECT_EQ(cell(x, QStringLiteral("C5")), QStringLiteral("期初结存"));
    EXPECT_EQ(cell(x, QStringLiteral("I5")), QStringLiteral("25"));
    // 大米 fills two pages (4 + 2 x 20 rows); one empty row; 菜油 starts below from column A.
    const int second = 4 + 2 * 20 + 2;
    EXPECT_EQ(cell(x, QStringLiteral("A%1").arg(second)), QStringLiteral("一食堂物资盘点"));
    EXPECT_EQ(cell(x, QStringLiteral("C%1").arg(second + 4)), QStringLiteral("期初结存"));
}

TEST_F(StocktakingScreen, WithoutProjectsTheComputationIsRefused)
{
    std::vector<jgxiangmu_info> projects;
    ASSERT_EQ(doc.load_xiangmu_info({}, projects), result_ok);
    ASSERT_EQ(projects.size(), 2u);
    for (const jgxiangmu_info& p : projects)
        ASSERT_EQ(doc.delete_xiangmu_info(p), result_ok);
    messages();
    chaoshi_pandian_view fresh(doc);
    fresh.initial_update();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("请选择一个项目.")});
}

// 取消 on the progress dialog of a 统计, pressed once the dialog shows: the pages of the last
// 统计 stay where they were, and the next 统计 runs whole.
TEST_F(StocktakingScreen, ABuildCancelledThroughItsProgressDialogKeepsThePreviousPages)
{
    compute(ole_date(2025, 1, 1), ole_date(2025, 1, 31), ole_date(2024, 12, 1));
    ASSERT_EQ(view->docs().page_count(), 3);
    click(view->form(), 1042);
    ASSERT_EQ(view->preview()->current_page(), 3);

    // A delay of 0 shows the progress dialog as soon as the build starts.
    progress_dialog::set_shown_after(0);
    bool pressed = false;
    QTimer presser;
    // The zero-interval timer fires inside the event loop that runs while the build is going on.
    // The pressed flag makes sure Cancel is clicked only once, on the first visible dialog.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        QProgressDialog* d = progress_dialog::current();
        if (d && d->isVisible() && !pressed) {
            pressed = true;
            if (auto* cancel = d->findChild<QPushButton*>())
                cancel->click();
        }
    });
    presser.start(0);
    compute(ole_date(2025, 2, 1), ole_date(2025, 2, 28), ole_date(2024, 12, 1));
    presser.stop();
    // Restores a 500 delay before the assertions, so later builds do not show the dialog at once.
    progress_dialog::set_shown_after(500);

    EXPECT_TRUE(pressed);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(view->docs().page_count(), 3);
    EXPECT_EQ(view->docs().materials().size(), 2u);
    EXPECT_EQ(label_text(*view, 1043), QStringLiteral(" / 3"));
    // Besides the page count, the cancelled build keeps the page label and the chosen page 3.
    EXPECT_EQ(view->preview()->current_page(), 3);

    compute(ole_date(2025, 2, 1), ole_date(2025, 2, 28), ole_date(2024, 12, 1));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_NE(view->docs().page_count(), 3);
}
