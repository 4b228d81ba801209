/*
 * Checks that exported account reports keep each cell's stored figure with a display format,
 * rather than the rounded text the pages show. Five reports are built and exported in one call
 * through exported_reports_cells. For each report, chosen cells are compared on value and format,
 * and where a quantity column is given, its rows 4 to 7 are summed.
 */
#include "reports/accounts/pages/chaoshi_pandian_docs.h"
#include "reports/accounts/pages/kucun_mingxi_doc.h"
#include "reports/accounts/pages/tongji_zongzhang_mingxi_doc.h"
#include "reports/accounts/pages/wuzi_mingxizhang_docs.h"
#include "reports/accounts/pages/wuzi_yuemingxizhang_docs.h"
#include "reports/engine/page_setup.h"

#include "support/report_readback.h"

#include <QJsonObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using ado::ole_date;

namespace {

// The stored sum 27.703 + 0.333 + 1.5 + 12.0049 = 41.5409 is what the quantity-column check
// expects; the shown figures 27.70 + 0.33 + 1.50 + 12 would give only 41.53.
const double quantities[] = {27.703, 0.333, 1.5, 12.0049}; // shown 27.70, 0.33, 1.50, 12
const double prices[] = {3.456, 43.24, 0.125, 2.5};         // shown 3.46, 43.24, 0.13, 2.50

// leixing 0 puts the quantity in ru_num as a stock-in; any other value puts it in chu_num as a
// stock-out. Both prices are set either way.
jgchaoshi_pandian_data movement(int leixing, double num, double price, double sale)
{
    jgchaoshi_pandian_data r;
    r.riqi = ole_date(2024, 3, 2);
    r.leixing = leixing;
    (leixing ? r.chu_num : r.ru_num) = num;
    r.ru_price = price;
    r.chu_price = sale;
    r.shipin.name = QStringLiteral("大米");
    r.shipin.danwei = QStringLiteral("公斤");
    return r;
}

// A lot taken in at a price with three decimals, and a stock-out of it.
movement_entry material()
{
    movement_entry m;
    m.params.riqi_from = ole_date(2024, 3, 1);
    m.params.riqi_to = ole_date(2024, 3, 31);
    m.params.xiangmu = QStringLiteral("一食堂");
    m.params.leibie = QStringLiteral("粮油");
    // A stock-in of 30 at 3.456 and a stock-out of 27.703. The material statement's G5 expects 30
    // × 3.456 = 103.68.
    m.rows = {movement(0, 30, 3.456, 4.125), movement(1, 27.703, 3.456, 4.125)};
    return m;
}

// Gives every case's lambda the same return type, whatever concrete report it builds.
template <class T>
std::unique_ptr<page_source> owned(std::unique_ptr<T> pages)
{
    return std::unique_ptr<page_source>(std::move(pages));
}

} // namespace

// Every account report shows quantities and prices to two decimals at most: its export holds
// each cell's stored figure under the shown format, so a quantity column's sum in the sheet is
// the book's, and the money columns stay as the pages show them.
TEST(AccountExports, QuantityAndPriceCellsHoldTheStoredFigures)
{
    struct expected_cell {
        const char* a1;
        double value;
        const char* format;
    };
    // One entry per report: how to build it, the cells to check, and the optional quantity column.
    const struct {
        const char* name;
        std::function<std::unique_ptr<page_source>()> build;
        std::vector<expected_cell> cells;
        const char* quantity_column; // summed over the sheet rows 4 to 7, when given
    } cases[] = {
        {"general ledger detail",
         [] {
             std::vector<jgtongji_zongzhang_mingxi> rows(4);
             for (int i = 0; i < 4; ++i) {
                 rows[std::size_t(i)].riqi = ole_date(2024, 2, 1);
                 rows[std::size_t(i)].name = QStringLiteral("大米");
                 rows[std::size_t(i)].num = quantities[i];
                 rows[std::size_t(i)].price = prices[i];
                 // The same amount on every row; G4 expects it stored as 95.74 with two decimals,
                 // close to 27.703 × 3.456 = 95.7416.
                 rows[std::size_t(i)].jine = 95.74;
             }
             auto doc = std::make_unique<tongji_zongzhang_mingxi_doc>();
             doc->set_page_setup(report::tongji_zongzhang_page_setup(10));
             doc->build_pages(rows, {});
             return owned(std::move(doc));
         },
         {{"C4", 3.456, "0.00"}, {"D4", 27.703, "0.00"}, {"C6", 0.125, "0.00"}, {"D7", 12.0049, "0"},
          {"G4", 95.74, "0.00"}},
         "D"},
        {"stock detail list",
         [] {
             std::vector<jgshipin_ruku> lots(4);
             for (int i = 0; i < 4; ++i) {
                 lots[std::size_t(i)].name = QStringLiteral("大米");
                 lots[std::size_t(i)].num = 40;
                 lots[std::size_t(i)].kucun_num = quantities[i];
                 lots[std::size_t(i)].price = prices[i];
                 lots[std::size_t(i)].chuku_price = 4.125;
             }
             auto doc = std::make_unique<kucun_mingxi_doc>();
             doc->set_page_setup(report::kucun_mingxi_page_setup());
             doc->build_pages(lots, {});
             return owned(std::move(doc));
         },
         // 40 - 27.703 issued is 12.297 (the double difference is 12.297000000000001).
         {{"E4", 3.456, "0.00"}, {"F4", 40, "0"}, {"G4", 4.125, "0.00"}, {"H4", 12.297, "0.00"},
          {"I4", 27.703, "0.00"}, {"J4", 114.27, "0.00"}},
         "I"},
        {"material statement",
         [] {
             auto set = std::make_unique<wuzi_mingxizhang_docs>();
             set->set_page_setup(report::chaoshi_pandian_page_setup());
             // Built with an empty organisation name; only the cells are checked.
             set->build({material()}, QString());
             return owned(std::move(set));
         },
         {{"F5", 3.456, "0.00"}, {"H5", 4.125, "0.00"}, {"F6", 3.456, "0.00"}, {"L6", 27.703, "0.00"},
          {"G5", 103.68, "0.00"}},
         nullptr},
        {"stocktaking",
         [] {
             chaoshi_pandian_report report;
             report.materials = {material()};
             auto set = std::make_unique<chaoshi_pandian_docs>();
             set->set_page_setup(report::chaoshi_pandian_page_setup());
             set->build(report, QString());
             return owned(std::move(set));
         },
         {{"F5", 3.456, "0.00"}, {"H5", 4.125, "0.00"}, {"H6", 4.125, "0.00"}, {"L6", 27.703, "0.00"}},
         nullptr},
        {"monthly consumption",
         [] {
             wuzi_yuemingxizhang_report result;
             result.params.xiangmu = QStringLiteral("一食堂");
             jgchaoshi_pandian_data r;
             r.yu_wenben = QStringLiteral("大米");
             r.ru_price = 3.456;
             r.ru_num = 27.703;
             r.ru_jine = 95.74;
             // A single category 粮油 holding the one row.
             result.categories.push_back({QStringLiteral("粮油"), {r}});
             auto set = std::make_unique<wuzi_yuemingxizhang_docs>();
             set->set_page_setup(report::chaoshi_pandian_page_setup());
             set->build(result, QString());
             return owned(std::move(set));
         },
         {{"D5", 3.456, "0.00"}, {"G5", 27.703, "0.00"}, {"H5", 95.74, "0.00"}},
         nullptr},
    };
    std::vector<std::unique_ptr<page_source>> reports;
    for (const auto& c : cases)
        reports.push_back(c.build());
    // books[i] belongs to cases[i] by the order the reports were pushed.
    const std::vector<QJsonObject> books = exported_reports_cells(reports);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const QJsonObject& cells = books[i];
        for (const expected_cell& e : c.cells) {
            const QJsonObject cell = cells[QString::fromLatin1(e.a1)].toObject();
            // Exact equality: the stored double must come through the export unchanged.
            EXPECT_EQ(cell[QStringLiteral("value")].toDouble(), e.value) << e.a1;
            EXPECT_EQ(cell[QStringLiteral("format")].toString(), QString::fromLatin1(e.format)) << e.a1;
        }
        if (!c.quantity_column)
            continue;
        double sum = 0;
        // Rows 4 to 7 are the four data rows of the single page.
        for (int row = 4; row <= 7; ++row)
            sum += cells[QStringLiteral("%1%2").arg(QString::fromLatin1(c.quantity_column)).arg(row)]
                       .toObject()[QStringLiteral("value")]
                       .toDouble();
        // Compared as text at six decimals, so a tiny floating-point error in the sum does not
        // fail the check.
        EXPECT_EQ(QString::number(sum, 'f', 6), QStringLiteral("41.540900"));
    }
}
