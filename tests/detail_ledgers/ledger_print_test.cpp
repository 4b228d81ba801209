// Both ledger books printed to PDF through the report print path, read back with poppler.

#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/monthly_ledger.h"
#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_docs.h"
#include "reports/accounts/detail_ledgers/pages/tongji_yuemingxizhang_docs.h"
#include "reports/engine/page_setup.h"

#include "reports/engine/views/report_printing.h"

#include "support/print_readback.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace {

// Runs an external tool and returns what it wrote to standard output, decoded as UTF-8. It waits
// at most 30 seconds, and whatever was read by then is returned, possibly nothing, so a stuck or
// missing tool makes the checks below fail on the text instead of hanging the test.
QString tool_output(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds one material with the given count of stock-ins, each of 1 at 4.35, dated 1 to 28 April
// 2024 at 09:00 and wrapping after 28 rows (the 29th row falls on 1 April again); ruku_id counts
// up from 1.
ledger_material material(const QString& name, int rows)
{
    ledger_material m;
    m.head.shipin_name = name;
    m.head.guige = QStringLiteral("1.8L"); // a 规格 with digits, as the shops sell it
    for (int i = 0; i < rows; ++i) {
        jgtongji_mingxizhang_data r;
        r.riqi = ado::ole_date(2024, 4, 1 + i % 28, 9, 0, 0);
        r.ruku_id = i + 1;
        r.ru_num = 1;
        r.ru_price = 4.35;
        m.rows.push_back(r);
    }
    return m;
}

// Lays out the book with both ledger page setups, prints every page to one PDF and reads it back
// with pdfinfo and pdftotext; ledger_word must appear on the third page. An ASSERT failing here
// leaves only this helper, not the calling test.
template <class Docs, class Book>
void print_book(const Book& book, const QString& file, const char* ledger_word)
{
    Docs docs;
    docs.set_page_setup(report::detail_ledger_page_setup());
    docs.set_contents_page_setup(report::detail_ledger_contents_page_setup());
    docs.build(book, QStringLiteral("一年级"), QStringLiteral("第一中学"));
    // One contents page plus two ledger pages: 20 detail rows or 18 monthly rows with their totals
    // each overflow a single ledger page.
    ASSERT_EQ(docs.page_count(), 3);
    ASSERT_EQ(report::print_page_range(docs, 1, docs.page_count(), {file}), QStringLiteral("OK"));

    const QString info = tool_output(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
    // Landscape A4: 842 x 595 points.
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), 841.9, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 595.3, 1.0);

    // NFKC folding lets compatibility forms in the extracted text compare equal to the plain
    // characters searched for.
    const QString text = tool_output(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    // Each page of pdftotext output ends with a form feed, so the split can leave a trailing empty
    // piece; that is why at least 3 is required rather than exactly 3.
    const QStringList pages = text.split(u'\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("明细账目录"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("进销存明细帐")));
    EXPECT_TRUE(pages[2].contains(QString::fromUtf8(ledger_word)));
    // An empty join means the list is empty; otherwise the listed texts become the failure
    // message.
    EXPECT_EQ(print_readback::unread_texts(docs, file).join(u'\n').toStdString(), std::string());
    EXPECT_EQ(print_readback::repeated_texts(docs, file).join(u'\n').toStdString(), std::string());
}

} // namespace

TEST(LedgerPrinting, BothBooksPrintContentsThenLedgerPagesOnLandscapeA4)
{
    temp_dir dir;
    print_book<tongji_mingxizhang_docs>(build_detail_ledger({material(QStringLiteral("大米"), 20)}),
                                        dir.file(QStringLiteral("detail.pdf")), "联系方式");
    print_book<tongji_yuemingxizhang_docs>(
        build_monthly_ledger({material(QStringLiteral("大米"), 18)}, 31),
        dir.file(QStringLiteral("monthly.pdf")), "累计");
}
