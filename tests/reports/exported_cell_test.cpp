#include "reports/engine/exported_cell.h"
#include "reports/engine/qzv_table.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportedCell, FiguresAndDaysBecomeValuesShownAsThePageShowsThem)
{
    using value = std::variant<QString, double>;
    const struct {
        const char* text;
        cell_kind kind;
        value expected;
        const char* format;
        const char* why;
    } cases[] = {
        {"1118.50", cell_kind::number, 1118.5, "0.00", "an amount keeps two decimals"},
        {"-3.05", cell_kind::number, -3.05, "0.00", "a negative amount"},
        {"5", cell_kind::number, 5.0, "0", "a trimmed quantity shows no point"},
        {"2.5", cell_kind::number, 2.5, "0.0", "as many decimals as the text shows"},
        {"0.00", cell_kind::number, 0.0, "0.00", "zero"},
        {"", cell_kind::number, QString(), "", "an empty cell stays empty text"},
        {"合计", cell_kind::number, QString::fromUtf8("合计"), "", "a label in a figure column"},
        {"1,118.50", cell_kind::number, QString::fromUtf8("1,118.50"), "", "separators are not ours"},
        {"1118,50", cell_kind::number, QString::fromUtf8("1118,50"), "", "nor is a decimal comma"},
        {"12345678901234567890", cell_kind::number, QString::fromUtf8("12345678901234567890"), "",
         "more digits than a double holds"},
        {"1e3", cell_kind::number, QString::fromUtf8("1e3"), "", "no exponents"},
        {"2024-09-30", cell_kind::date, 45565.0, "yyyy-mm-dd", "a day as its day number"},
        {"1900-03-01", cell_kind::date, 61.0, "yyyy-mm-dd", "the first day numbered alike"},
        {"1900-02-28", cell_kind::date, QString::fromUtf8("1900-02-28"), "", "before the spreadsheet's leap day"},
        {"2024-02-30", cell_kind::date, QString::fromUtf8("2024-02-30"), "", "no such day"},
        {"2024-9-30", cell_kind::date, QString::fromUtf8("2024-9-30"), "", "not the page's form"},
        {"1118.50", cell_kind::text, QString::fromUtf8("1118.50"), "", "a text range stays text"},
    };
    for (const auto& c : cases) {
        const exported_cell e = exported_cell_value(QString::fromUtf8(c.text), c.kind);
        EXPECT_EQ(e.value, c.expected) << c.why;
        EXPECT_EQ(e.number_format, QString::fromUtf8(c.format)) << c.why;
    }
}

// A quantity shown rounded exports its exact figure under the shown format, but only when the
// text is that figure rounded; a table keeps only figures its texts round.
TEST(ExportedCell, AnExactFigureStandsBehindTheRoundedText)
{
    const struct {
        const char* text;
        double exact;
        double expected;
        const char* format;
    } cases[] = {
        {"0.33", 0.333, 0.333, "0.00"},
        {"1", 0.999, 0.999, "0"},
        {"40.01", 40.005, 40.005, "0.00"},
        {"7.00", 0.333, 7.0, "0.00"}, // not what the text shows: the text's own figure
    };
    for (const auto& c : cases) {
        const exported_cell e = exported_cell_value(QString::fromUtf8(c.text), cell_kind::number, &c.exact);
        EXPECT_EQ(e.value, (std::variant<QString, double>(c.expected))) << c.text;
        EXPECT_EQ(e.number_format, QString::fromUtf8(c.format)) << c.text;
    }
    EXPECT_EQ(exported_cell_value(QStringLiteral("合计"), cell_kind::number, &cases[0].exact).value,
              (std::variant<QString, double>(QStringLiteral("合计"))));

    qzv_table t;
    t.set_size(1, 3);
    const char* texts[] = {"0.33", "2.5", "7.00"};
    const double exact[] = {0.333, 2.5, 0.333};
    for (int c = 0; c < 3; ++c) {
        t.set_cell_text(0, c, QString::fromUtf8(texts[c]));
        t.set_exact_number(0, c, exact[c]);
    }
    ASSERT_NE(t.exact_number(0, 0), nullptr);
    EXPECT_EQ(*t.exact_number(0, 0), 0.333);
    EXPECT_EQ(t.exact_number(0, 1), nullptr) << "shown exactly";
    EXPECT_EQ(t.exact_number(0, 2), nullptr) << "not what the text rounds";
    t.set_size(1, 3);
    EXPECT_EQ(t.exact_number(0, 0), nullptr) << "a new grid keeps none";
}

} // namespace
