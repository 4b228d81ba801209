// Real PDF output of table pages, read back with poppler's tools.
#include "support/temp_dir.h"

#include "reports/engine/qzv_table.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Returns the program's standard output, or an empty string when it cannot start, runs past 30
// seconds or exits non-zero, so callers read empty as the tool being unavailable.
QString run_tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The form paper of the triplicate forms: 210 x 97 mm, two pages.
TEST(TablePdf, CustomPaperPagesAndTexts)
{
    qzv_table t;
    jgpage_setup s;
    s.paper_width_mm = 210;
    s.paper_height_mm = 97;
    // With 9 mm on every side, 192 x 79 mm of the 210 x 97 mm sheet is left for the table.
    s.top_mm = s.bottom_mm = s.left_mm = s.right_mm = 9;
    s.paper_code = 256;
    t.set_page_setup(s);
    // One title row and three columns; the loop below adds twelve data rows, which this paper
    // splits over two pages.
    t.set_size(1, 3);
    t.set_title_rows(0, 0);
    t.set_cell_text(0, 0, QStringLiteral("物资名称"));
    t.set_cell_text(0, 1, QStringLiteral("数量"));
    t.set_cell_text(0, 2, QStringLiteral("R&D"));
    t.set_col_width(0, 150);
    for (int i = 0; i < 12; ++i) {
        t.append_row(jgqzv_table_row{});
        t.set_cell_text(1 + i, 0, QStringLiteral("大白菜%1").arg(i));
    }
    ASSERT_EQ(t.page_count(), 2);

    temp_dir dir;
    const QString file = dir.path() + QStringLiteral("/pages.pdf");
    {
        // The inner scope ends the painter and then the writer, so the PDF is complete on disk
        // before pdfinfo reads it.
        QPdfWriter pdf(file);
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 97), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        for (int n = 1; n <= t.page_count(); ++n) {
            if (n > 1)
                pdf.newPage();
            // Pages are numbered from 1; the factor scales drawing at reference_dpi up to the 600
            // dpi set on the writer.
            t.draw_page(n, p, 600 / reference_dpi);
        }
    }
    const QString info = run_tool(QStringLiteral("pdfinfo"), {file});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) missing";
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    // 210 mm x 72 / 25.4 = 595.3 pt and 97 mm = 274.96 pt, which pdfinfo prints rounded.
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 275 pts"))) << info.toStdString();
    // The CJK faces map some glyphs back to Kangxi radicals; NFKC folds them to the ideographs.
    const QString text = run_tool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    // pdftotext ends each page with a form feed, so piece n is page n+1.
    const QStringList pages = text.split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("物资名称")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("大白菜0"))) << text.toStdString();
    // The title row is drawn again at the top of the second page.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("物资名称"))) << "title row repeated";
    EXPECT_TRUE(pages[1].contains(QStringLiteral("大白菜11")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("大白菜0\n")));
    // The ampersand must come through as literal text.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("R&D")));
}

} // namespace
