/*
 * Tests exported_cell_value, which turns a cell's shown text and range kind into either a double
 * with a number format or the text unchanged. The tests also check the exact figure a table may
 * keep behind a rounded text. The first test lists fixed cases. The second checks thousands of
 * generated figures against what Qt's own reader makes of them. The third covers the optional
 * exact figure and how qzv_table keeps or drops it.
 */
#include "reports/engine/exported_cell.h"
#include "reports/engine/qzv_table.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(ExportedCell, FiguresAndDaysBecomeValuesShownAsThePageShowsThem)
{
    using value = std::variant<QString, double>;
    // `why` is streamed into each failure so a failing case can be named; `format` is the number
    // format expected with the value, and it is empty when the cell stays text.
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
    // Value and format are checked together: "2.5" must give 2.5 with "0.0", one decimal as in the
    // text, and "5" gives 5.0 with "0". A text that stays text must have an empty format.
    for (const auto& c : cases) {
        const exported_cell e = exported_cell_value(QString::fromUtf8(c.text), c.kind);
        EXPECT_EQ(e.value, c.expected) << c.why;
        EXPECT_EQ(e.number_format, QString::fromUtf8(c.format)) << c.why;
    }
}

// Short figures are read digit by digit, long ones through the text reader: either way a figure
// is the double its text names, sign included, and one whose text that double does not show
// again stays text.
TEST(ExportedCell, AFigureIsTheDoubleItsTextNames)
{
    QStringList texts = {QStringLiteral("-0.00"), QStringLiteral("0.1"), QStringLiteral("0.3"),
                         QStringLiteral("999999999999999"), QStringLiteral("99999999999999.9"),
                         QStringLiteral("9007199254740993"), QStringLiteral("0.000000000000001"),
                         QStringLiteral("123456789.123456789"), QStringLiteral("-1234567.8901234")};
    // A fixed seed makes every run generate the same 2000 texts, so a failure can be reproduced.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        // One linear congruential step per text; different bit ranges of the result then choose
        // the length, the digits, the point and the sign.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top five bits give 0 to 31, so after % 17 + 1 the length runs from 1 to 17 digits.
        const int digits = int(seed >> 59) % 17 + 1;
        // The source number is below 10^17. right() keeps its last digits and can keep leading
        // zeros: "12007" cut to three gives "007", which prints back as "7" and so must stay text.
        QString text = QString::number((seed >> 4) % 100000000000000000ULL).right(digits);
        // decimals is always less than the length, so the point goes in after at least one digit
        // and never leads the text.
        const int decimals = int((seed >> 20) % std::uint64_t(text.size()));
        if (decimals > 0)
            text.insert(text.size() - decimals, u'.');
        texts << (seed & 1 ? QStringLiteral("-") + text : text);
    }
    for (const QString& text : texts) {
        // The figure's decimals are counted from its own text, so "123.450" is checked against
        // three places.
        const qsizetype point = text.indexOf(u'.');
        const int decimals = point < 0 ? 0 : int(text.size() - point - 1);
        const double expected = text.toDouble();
        const exported_cell e = exported_cell_value(text, cell_kind::number);
        if (QString::number(expected, 'f', decimals) != text) {
            EXPECT_TRUE(std::holds_alternative<QString>(e.value)) << text.toStdString();
            continue;
        }
        const double* value = std::get_if<double>(&e.value);
        ASSERT_NE(value, nullptr) << text.toStdString();
        EXPECT_EQ(*value, expected) << text.toStdString();
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is compared separately to catch
        // "-0.00" losing its minus.
        EXPECT_EQ(std::signbit(*value), std::signbit(expected)) << text.toStdString();
    }
}

// A quantity shown rounded exports its exact figure under the shown format, but only when the
// text is that figure rounded; a table keeps only figures its texts round.
TEST(ExportedCell, AnExactFigureStandsBehindTheRoundedText)
{
    // `exact` is the figure behind the shown text; `expected` is what the cell must export.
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
    // A label is not a figure, so an exact number passed with it is ignored and the text stays
    // text.
    EXPECT_EQ(exported_cell_value(QStringLiteral("合计"), cell_kind::number, &cases[0].exact).value,
              (std::variant<QString, double>(QStringLiteral("合计"))));

    // The table keeps an exact figure only where it differs from its text and the text is that
    // figure rounded. 2.5 under "2.5" is shown exactly and 0.333 under "7.00" is not its rounding,
    // so only column 0 keeps one.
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
    // Calling set_size again, even with the same size, discards every exact figure.
    t.set_size(1, 3);
    EXPECT_EQ(t.exact_number(0, 0), nullptr) << "a new grid keeps none";
}

} // namespace
