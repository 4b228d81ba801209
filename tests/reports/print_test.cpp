// The print path: paper layouts, jobs written as real PDF files and read back, the batch
// dialog and its flow.
#include "batch_print_run.h"
#include "cups_server.h"
#include "heard_progress.h"
#include "report_samples.h"

#include "support/print_readback.h"
#include "support/screen_test.h"

#include "platform/fonts/face_map.h"
#include "platform/print/cups_job.h"
#include "platform/print/paper.h"
#include "platform/print/print_job.h"
#include "reports/engine/qzv_page_set.h"
#include "reports/engine/views/piliang_dayin_dlg.h"
#include "reports/engine/views/report_printing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Gives empty text on a 30 s timeout or a non-zero exit code, so the callers below see a failed
// tool as empty output. The output is read as UTF-8.
QString tool_output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives -1 when pdfinfo fails or prints no page count, so a missing file never matches an expected
// count.
int pdf_pages(const QString& file)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(tool_output(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Captures the size exactly as pdfinfo prints it, in points, and is empty when there is no match.
// The tests expect whole points such as "595 x 842".
QString pdf_page_size(const QString& file)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+) pts"))
                       .match(tool_output(QStringLiteral("pdfinfo"), {file}));
    return m.captured(1);
}

// NFKC folds compatibility forms, such as full-width punctuation, into their plain forms; callers
// searching this text must normalise what they search for the same way.
QString pdf_text(const QString& file)
{
    return tool_output(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

struct paper_size_case {
    const char* why;
    jgpage_setup setup;
    QSizeF expected_mm; // as printed, after orientation
};

// paper_code picks a known paper (9 for A4 and 8 for A3 in the cases below); other codes fall back
// to the millimetres. Orientation 1 is portrait and 2 landscape.
jgpage_setup setup_of(double w, double h, int code, int orientation)
{
    jgpage_setup s;
    s.paper_width_mm = w;
    s.paper_height_mm = h;
    s.paper_code = code;
    s.orientation = orientation;
    return s;
}

TEST(ReportPrinting, PaperOfThePageSetup)
{
    // Sizes are compared within 0.05 mm. 148.06 by 210.09 must come out as 148.0 by 210.0, so the
    // part below a tenth is dropped, not rounded.
    const std::vector<paper_size_case> cases = {
        {"A4 portrait", setup_of(210, 297, 9, 1), {210, 297}},
        {"A4 landscape", setup_of(210, 297, 9, 2), {297, 210}},
        {"A3 by its code", setup_of(0, 0, 8, 1), {297, 420}},
        {"custom 148 x 210", setup_of(148, 210, 256, 1), {148, 210}},
        {"the form paper 210 x 97", setup_of(210, 97, 256, 1), {210, 97}},
        {"custom sizes in whole tenths of a millimetre", setup_of(148.06, 210.09, 300, 1),
         {148.0, 210.0}},
        {"an unknown code takes the millimetres", setup_of(100, 150, 3, 1), {100, 150}},
    };
    for (const auto& c : cases) {
        const QPageLayout layout = report::page_layout(c.setup);
        const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
        EXPECT_NEAR(mm.width(), c.expected_mm.width(), 0.05) << c.why;
        EXPECT_NEAR(mm.height(), c.expected_mm.height(), 0.05) << c.why;
    }
}

struct options_case {
    const char* why;
    jgpage_setup setup;
    print::cups_option_list expected;
};

TEST(ReportPrinting, OptionsTheQueueIsAskedFor)
{
    // A landscape page is asked for with a "landscape" option with no value. A custom size is
    // named Custom.<w>x<h>mm in whole millimetres (100.06 by 150.09 gives Custom.100x150mm),
    // unless it matches a named paper: 148 by 210 gives A5.
    const std::vector<options_case> cases = {
        {"A4: its name, the rest left to the queue", setup_of(210, 297, 9, 1), {{"media", "A4"}}},
        {"A4 landscape", setup_of(210, 297, 9, 2), {{"media", "A4"}, {"landscape", ""}}},
        {"a custom paper in millimetres", setup_of(210, 97, 256, 1),
         {{"media", "Custom.210x97mm"}}},
        {"tenths of a millimetre", setup_of(100.06, 150.09, 300, 1),
         {{"media", "Custom.100x150mm"}}},
        {"a custom size that is a known paper goes by its name", setup_of(148, 210, 256, 1),
         {{"media", "A5"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(print::cups_options_for(report::page_layout(c.setup)), c.expected) << c.why;
}

// Each test gets a fresh temp_dir. pdf() names the same out.pdf on every call, so a later job in a
// test overwrites an earlier one.
class PdfPrinting : public ::testing::Test {
protected:
    print::destination pdf() const { return {dir.file(QStringLiteral("out.pdf"))}; }
    temp_dir dir;
};

// Every face a page names draws ideographs its font shares with look-alike radicals and
// strokes; the file reads back the ideographs, and a search for them finds them.
TEST_F(PdfPrinting, EveryFaceReadsBackTheCharactersDrawn)
{
    // The line mixes ideographs with Latin letters, and the space is removed before comparing,
    // since pdftotext may move blanks.
    const QString line = QStringLiteral("二食堂金额日期斤一人 AB");
    const QStringList faces = {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312"),
                               QStringLiteral("微软雅黑")};
    const QString result = print::run_job(pdf(), report::page_layout(setup_of(210, 297, 9, 1)),
                                          QStringLiteral("faces"), 1, [&](int, QPainter& painter, double dpi) {
                                              for (int i = 0; i < faces.size(); ++i) {
                                                  painter.setFont(fonts::template_font(faces[i], 14));
                                                  painter.drawText(QPointF(dpi, dpi * (1 + i)), line);
                                              }
                                          });
    ASSERT_EQ(result, QStringLiteral("OK"));
    QStringList read;
    // Raw pdftotext output is used, without pdf_text's normalisation, so a character that reads
    // back as a look-alike radical fails the comparison. Each non-blank line, stripped of
    // whitespace, must equal the drawn line, one line for each face in face order.
    for (const QString& l : tool_output(QStringLiteral("pdftotext"), {pdf().pdf_file, QStringLiteral("-")}).split(u'\n'))
        if (const QString t = QString(l).remove(QRegularExpression(QStringLiteral("\\s"))); !t.isEmpty())
            read << t;
    EXPECT_EQ(read, QStringList(faces.size(), QString(line).remove(u' '))) << read.join(u'|').toStdString();
}

// Digits and amounts at every size a page uses read back as drawn, in every face: one line a
// size and face, in its own job, so a line that reads back short is its own.
TEST_F(PdfPrinting, DigitsReadBackAtEverySize)
{
    const QString line = QStringLiteral("金额0123456789,1234.50");
    const QStringList faces = {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312"),
                               QStringLiteral("微软雅黑")};
    QStringList wrong;
    // That makes four faces by eight sizes, 32 jobs. Wrong readings are collected so one failure
    // reports every face and size that went wrong.
    for (const QString& face : faces)
        for (const int points : {9, 10, 11, 12, 14, 16, 18, 22}) {
            const QString result = print::run_job(
                pdf(), report::page_layout(setup_of(210, 297, 9, 1)), QStringLiteral("digits"), 1,
                [&](int, QPainter& painter, double dpi) {
                    painter.setFont(fonts::template_font(face, points));
                    painter.drawText(QPointF(dpi, dpi), line);
                });
            ASSERT_EQ(result, QStringLiteral("OK"));
            const QString read = tool_output(QStringLiteral("pdftotext"), {pdf().pdf_file, QStringLiteral("-")})
                                     .remove(QRegularExpression(QStringLiteral("\\s")));
            if (read != line)
                wrong << QStringLiteral("%1 %2pt: %3").arg(face).arg(points).arg(read);
        }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST_F(PdfPrinting, RangeOfPagesOnePrinterPageEach)
{
    qzv_table t;
    build_sample_ledger(t, rows_for_pages(3));
    t.set_page_setup(report::ledger_page_setup());
    // rows_for_pages gives exactly three pages under the ledger setup; the assertions below rely
    // on that split.
    ASSERT_EQ(t.page_count(), 3);

    // Pages 2 to 3 give two PDF pages at A4 in points.
    ASSERT_EQ(report::print_page_range(t, 2, 3, pdf()), QStringLiteral("OK"));
    EXPECT_EQ(pdf_pages(pdf().pdf_file), 2);
    EXPECT_EQ(pdf_page_size(pdf().pdf_file), QStringLiteral("595 x 842"));
    const QStringList pages = pdf_text(pdf().pdf_file).split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("物资出库台账"))) << "title rows repeated";
    // Ledger page 2 begins with 物资37. The newline after the number keeps 物资370 and similar names
    // from matching.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("物资37\n")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("物资36\n")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("物资110")));

    QFile::remove(pdf().pdf_file);
    // A reversed range still reports "OK" but starts no job, so no file appears.
    EXPECT_EQ(report::print_page_range(t, 3, 2, pdf()), QStringLiteral("OK"));
    EXPECT_FALSE(QFile::exists(pdf().pdf_file)) << "first > last starts no job";
}

TEST_F(PdfPrinting, CurrentPageOnTheFormPaper)
{
    qzv_page_set set;
    set.set_page_setup(report::form_page_setup());
    for (int i = 0; i < 3; ++i) {
        qzv_table& doc = set.add_document();
        doc.set_size(1, 2);
        doc.set_cell_text(0, 0, QStringLiteral("第%1联").arg(i + 1));
    }
    ASSERT_EQ(set.page_count(), 3);
    // Page 2 of the set is the second document's page, and the form paper is 595 by 275 points.
    ASSERT_EQ(report::print_current_page(set, 2, pdf()), QStringLiteral("OK"));
    EXPECT_EQ(pdf_pages(pdf().pdf_file), 1);
    EXPECT_EQ(pdf_page_size(pdf().pdf_file), QStringLiteral("595 x 275"));
    EXPECT_TRUE(pdf_text(pdf().pdf_file).contains(QStringLiteral("第2联")));

    // No page shown: an empty page still comes out.
    QFile::remove(pdf().pdf_file);
    // Page 0 with pages present still prints one blank page.
    ASSERT_EQ(report::print_current_page(set, 0, pdf()), QStringLiteral("OK"));
    EXPECT_EQ(pdf_pages(pdf().pdf_file), 1);
    EXPECT_TRUE(pdf_text(pdf().pdf_file).trimmed().isEmpty());

    // Nothing built yet: no job at all.
    QFile::remove(pdf().pdf_file);
    qzv_page_set empty;
    empty.set_page_setup(report::form_page_setup());
    ASSERT_EQ(empty.page_count(), 0);
    // A set with no pages reports "OK" and writes nothing.
    EXPECT_EQ(report::print_current_page(empty, 1, pdf()), QStringLiteral("OK"));
    EXPECT_FALSE(QFile::exists(pdf().pdf_file));
}

TEST_F(PdfPrinting, LandscapeA4)
{
    qzv_table t;
    build_sample_ledger(t, 5);
    jgpage_setup s = report::ledger_page_setup();
    // Orientation 2 turns the A4 ledger, so width and height swap to 842 by 595.
    s.orientation = 2;
    t.set_page_setup(s);
    ASSERT_EQ(report::print_current_page(t, 1, pdf()), QStringLiteral("OK"));
    EXPECT_EQ(pdf_page_size(pdf().pdf_file), QStringLiteral("842 x 595"));
}

TEST(NoPrinter, PrintingSaysSoAndStartsNothing)
{
    // A CUPS server that is not there: no default printer, whatever server the tests before
    // this one talked to.
    use_cups_server("/nonexistent/cups.sock");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    recording_sink sink;
    qzv_table t;
    build_sample_ledger(t, 3);
    // With no default printer, the direct call returns the message as its result, while
    // on_batch_print reports it through the message sink without opening the range dialog.
    EXPECT_EQ(report::print_current_page(t, 1), QStringLiteral("没有找到默认打印机"));
    int dialogs = 0;
    ui::scoped_modal_runner runner([&](QDialog&) { ++dialogs; return ui::id_cancel; });
    report::on_batch_print(t, nullptr);
    EXPECT_EQ(dialogs, 0) << "the range is not asked for without a printer";
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("没有找到默认打印机"));
    // Restores the client's default server, so later tests do not talk to the missing socket.
    use_cups_server({});
}

TEST(PrintFailure, AJobThatCannotStartIsShown)
{
    recording_sink sink;
    qzv_table t;
    build_sample_ledger(t, 3);
    // The folder does not exist, so the job cannot start; the message is expected through the
    // sink, not as a return value.
    const print::destination nowhere{QStringLiteral("/nonexistent-dir/out.pdf")};
    report::on_print_current_page(t, 1, nullptr, nowhere);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("打印失败"));
}

// A null start or end leaves that edit as the dialog opened it; `result` is the expected return of
// do_modal.
struct batch_case {
    const char* why;
    QString start, end;
    int result;
    int first, last;
};

TEST(BatchDialog, RangeRules)
{
    // The dialog clamps to 1 and the total but accepts a reversed range (3 and 2); a reversed
    // range then prints nothing, as print_page_range showed.
    const std::vector<batch_case> cases = {
        {"the defaults: all pages", {}, {}, ui::id_ok, 1, 5},
        {"0 and 9 are clamped to 1 and the total", "0", "9", ui::id_ok, 1, 5},
        {"3 and 2 give an empty range", "3", "2", ui::id_ok, 3, 2},
        {"4 and 4: one page", "4", "4", ui::id_ok, 4, 4},
    };
    for (const auto& c : cases) {
        recording_sink sink;
        piliang_dayin_dlg dlg;
        dlg.total_pages = 5;
        QString opened_start, opened_end, label;
        // The runner replaces the modal loop. It records what the edits and the label held at
        // opening, applies the case's texts, and accepts.
        ui::scoped_modal_runner runner([&](QDialog& d) {
            auto& b = static_cast<piliang_dayin_dlg&>(d);
            opened_start = b.control<QLineEdit>(1000)->text();
            opened_end = b.control<QLineEdit>(1001)->text();
            label = b.control<QLabel>(1025)->text();
            if (!c.start.isNull())
                b.control<QLineEdit>(1000)->setText(c.start);
            if (!c.end.isNull())
                b.control<QLineEdit>(1001)->setText(c.end);
            b.accept();
            return b.result();
        });
        EXPECT_EQ(dlg.do_modal(), c.result) << c.why;
        EXPECT_EQ(opened_start, QStringLiteral("1"));
        EXPECT_EQ(opened_end, QStringLiteral("5"));
        EXPECT_EQ(label, QStringLiteral("共 5 页"));
        EXPECT_EQ(dlg.first_page, c.first) << c.why;
        EXPECT_EQ(dlg.last_page, c.last) << c.why;
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(BatchDialog, Screenshot)
{
    piliang_dayin_dlg dlg;
    dlg.total_pages = 1234;
    ui::scoped_modal_runner runner([](QDialog& d) {
        d.show();
        // The total, set as the dialog opens, shows whole in the dialog's text size.
        const auto* total = static_cast<piliang_dayin_dlg&>(d).control<QLabel>(1025);
        const QFontMetrics fm(total->font());
        EXPECT_EQ(total->text(), QStringLiteral("共 1234 页"));
        // The text must fit the label in both width and height, and use the dialog's own pixel
        // size rather than a smaller or larger font.
        EXPECT_LE(fm.horizontalAdvance(total->text()), total->width());
        EXPECT_LE(fm.height(), total->height());
        EXPECT_EQ(QFontInfo(total->font()).pixelSize(), QFontInfo(d.font()).pixelSize());
        // Saved under the build directory only for inspection; the test does not read the image
        // back.
        const QString dir = QStringLiteral(STOREROOM_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        d.grab().save(dir + QStringLiteral("/batch_print.png"));
        return ui::id_cancel;
    });
    EXPECT_EQ(dlg.do_modal(), ui::id_cancel);
}

TEST(BatchDialog, NotANumberKeepsItOpen)
{
    recording_sink sink;
    piliang_dayin_dlg dlg;
    dlg.total_pages = 5;
    bool closed = true;
    ui::scoped_modal_runner runner([&](QDialog& d) {
        auto& b = static_cast<piliang_dayin_dlg&>(d);
        b.control<QLineEdit>(1001)->setText(QStringLiteral("abc"));
        // The result is reset to 0 first, so after accept() it reads id_ok only if the dialog
        // really closed with OK. Text that is not a number must keep it open and report
        // "请输入一个整数。".
        b.setResult(0);
        b.accept();
        closed = b.result() == ui::id_ok;
        return ui::id_cancel;
    });
    EXPECT_EQ(dlg.do_modal(), ui::id_cancel);
    EXPECT_FALSE(closed);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("请输入一个整数。"));
}

TEST(BatchDialog, SpinControlsStepTheirEdits)
{
    piliang_dayin_dlg dlg;
    dlg.total_pages = 5;
    QStringList seen;
    ui::scoped_modal_runner runner([&](QDialog& d) {
        auto& b = static_cast<piliang_dayin_dlg&>(d);
        auto* start = b.control<QLineEdit>(1000);
        auto* end = b.control<QLineEdit>(1001);
        // Among a spin control's tool buttons, child 0 steps up and child 1 steps down, as the
        // traces below use them.
        const auto press = [](QWidget* spin, int button) {
            const auto arrows = spin->findChildren<QToolButton*>();
            arrows.at(button)->click();
        };
        const auto key = [](QLineEdit* edit, int k) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(edit, &e);
        };
        EXPECT_NE(b.control<QWidget>(1023), nullptr);
        EXPECT_NE(b.control<QWidget>(1024), nullptr);
        // Start goes from 1 to 2 and end from 5 to 4 by arrow key, end goes from 4 to 3 by button,
        // and start goes from 2 to 3 by key, so both show 3.
        press(b.control<QWidget>(1023), 0); // up: 1 -> 2
        key(end, Qt::Key_Down);             // 5 -> 4
        press(b.control<QWidget>(1024), 1); // down: 4 -> 3
        key(start, Qt::Key_Up);             // 2 -> 3
        seen << start->text() << end->text();
        b.accept();
        return b.result();
    });
    ASSERT_EQ(dlg.do_modal(), ui::id_ok);
    EXPECT_EQ(seen, (QStringList{"3", "3"}));
    EXPECT_EQ(dlg.first_page, 3);
    EXPECT_EQ(dlg.last_page, 3);
}

TEST_F(PdfPrinting, BatchFlowPrintsTheChosenRangeAndCancelPrintsNothing)
{
    qzv_table t;
    build_sample_ledger(t, rows_for_pages(4));
    t.set_page_setup(report::ledger_page_setup());
    ASSERT_EQ(t.page_count(), 4);
    recording_sink sink;
    {
        ui::scoped_modal_runner runner([](QDialog& d) {
            auto& b = static_cast<piliang_dayin_dlg&>(d);
            // 0 and 99 clamp to 1 and 4, so all four pages are printed.
            b.control<QLineEdit>(1000)->setText(QStringLiteral("0"));
            b.control<QLineEdit>(1001)->setText(QStringLiteral("99"));
            b.accept();
            return b.result();
        });
        report::on_batch_print(t, nullptr, pdf());
    }
    EXPECT_EQ(pdf_pages(pdf().pdf_file), 4);
    QFile::remove(pdf().pdf_file);
    {
        // Cancelling the range dialog prints nothing and tells nothing, so the message sink stays
        // empty.
        ui::scoped_modal_runner runner([](QDialog&) { return ui::id_cancel; });
        report::on_batch_print(t, nullptr, pdf());
    }
    EXPECT_FALSE(QFile::exists(pdf().pdf_file));
    EXPECT_TRUE(sink.messages.empty());
}

// A merged range's text is in the file once, wherever the range lies: a title over all the
// columns, a block of rows and columns, a range cut by the page's last column or by a page
// break, in every format; and a search of the file finds it.
TEST_F(PdfPrinting, EachMergedRangesTextIsInTheFileOnce)
{
    qzv_table t;
    // Nine columns do not fit across one page, so each band of rows prints as two pages side by
    // side.
    build_sample_ledger(t, 80, 9); // nine columns: two pages side by side
    t.set_page_setup(report::ledger_page_setup());
    struct merged {
        int row, col, end_row, end_col;
        QString text;
        int format;
        int shrink;
    };
    // The ranges cover one left-aligned range, a multi-line range with \r\n across columns 1 to 8,
    // a right-aligned block that spans the column split, and rows 39 to 40, which fall across a
    // page break.
    const std::vector<merged> ranges = {
        {5, 0, 6, 2, QStringLiteral("合计（大写）：壹仟贰佰叁拾肆元伍角"), cell_format::left, 1},
        {8, 1, 8, 8, QStringLiteral("原料：大米、红星中学食堂用肉\r\n签字：__________"), cell_format::multi_line, 0},
        {12, 2, 14, 8, QStringLiteral("制表人：张三 审核：李四 1,234.50"), cell_format::right, 1},
        {39, 0, 40, 3, QStringLiteral("跨页的合并格红星中学"), cell_format::centred, 1},
    };
    for (const merged& m : ranges) {
        t.merge_range(m.row, m.col, m.end_row, m.end_col);
        t.set_cell_text(m.row, m.col, m.text);
        jgqzv_table_style st = t.get_cell_style(m.row, m.col);
        st.format = m.format;
        st.shrink_to_fit = m.shrink;
        t.set_cell_style(m.row, m.col, st);
    }
    ASSERT_GE(t.page_count(), 4);
    ASSERT_EQ(report::print_page_range(t, 1, t.page_count(), pdf()), QStringLiteral("OK"));
    // repeated_texts lists each text found more than once; joining to an empty string means none
    // was.
    EXPECT_EQ(print_readback::repeated_texts(t, pdf().pdf_file).join(u'\n').toStdString(), std::string());
    // A text cut by the page's edge is not searched for: a reader leaves out what lies off the page.
    const QString all = print_readback::without_blanks(pdf_text(pdf().pdf_file));
    // The text searched for is normalised as pdf_text normalises the file, so full-width
    // punctuation such as "：" matches on both sides.
    for (const QString& whole : {QStringLiteral("跨页的合并格红星中学"), QStringLiteral("合计（大写）：壹仟贰佰叁拾肆元伍角")})
        EXPECT_EQ(all.count(whole.normalized(QString::NormalizationForm_KC)), 1)
            << whole.toStdString() << "\n" << all.toStdString();
}

// A long batch job shows "正在打印" with the pages drawn; 取消 on it makes no file (a file of
// that name from before is left as it was) and tells nothing.
TEST_F(PdfPrinting, BatchJobShowsItsProgressAndCancelMakesNoFile)
{
    qzv_table t;
    build_sample_ledger(t, rows_for_pages(6));
    t.set_page_setup(report::ledger_page_setup());
    ASSERT_EQ(t.page_count(), 6);
    recording_sink sink;

    // batch_print_all's last argument asks for cancel, here at the first page, so the label shows
    // 1 of 6 when 取消 is heard.
    const batch_print_seen cancelled = batch_print_all(t, pdf(), true);
    EXPECT_EQ(cancelled.label, QStringLiteral("正在打印 (1 / 6)"));
    EXPECT_FALSE(cancelled.left_open);
    EXPECT_FALSE(QFile::exists(pdf().pdf_file));
    // Hidden entries are included, so no temporary file may be left in the folder either.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();

    const QByteArray before = "an earlier file";
    {
        QFile earlier(pdf().pdf_file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(before);
    }
    // A cancelled job must leave an existing file with the target's name byte for byte as it was.
    EXPECT_FALSE(batch_print_all(t, pdf(), true).label.isEmpty());
    QFile kept(pdf().pdf_file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    kept.close();

    // Without cancel the label may stop at any page count, so only its form is checked; the file
    // must have all six pages.
    const batch_print_seen printed = batch_print_all(t, pdf(), false);
    EXPECT_TRUE(printed.label.startsWith(QStringLiteral("正在打印 ("))) << printed.label.toStdString();
    EXPECT_TRUE(printed.label.endsWith(QStringLiteral(" / 6)"))) << printed.label.toStdString();
    EXPECT_FALSE(printed.left_open);
    EXPECT_EQ(pdf_pages(pdf().pdf_file), 6);
    EXPECT_TRUE(sink.messages.empty());
}

// The bar counts the file's closing, mending and writing after the last page: it is full only
// once the file is made, and a stop heard then makes no file.
TEST_F(PdfPrinting, TheProgressIsFullOnlyOnceTheFileIsMade)
{
    qzv_table t;
    build_sample_ledger(t, rows_for_pages(4));
    t.set_page_setup(report::ledger_page_setup());
    ASSERT_EQ(t.page_count(), 4);
    const auto file_there = [&] { return QFile::exists(pdf().pdf_file); };

    // file_there is sampled at each step, so full_only_when_done can check that the file appears
    // only at the last, full step.
    heard_progress heard(file_there);
    ASSERT_EQ(report::print_page_range(t, 1, 4, pdf(), &heard), QStringLiteral("OK"));
    EXPECT_EQ(full_only_when_done(heard.steps, 4).toStdString(), std::string());
    EXPECT_EQ(pdf_pages(pdf().pdf_file), 4);
    ASSERT_TRUE(QFile::remove(pdf().pdf_file));

    // The dialog meanwhile: every page counted, the bar short of full.
    struct seen_dialog {
        QString label;
        int value = 0;
        int maximum = 0;
    };
    // Forwards each step to the real dialog and, at the first step after the last page while the
    // bar is not yet full, records the dialog's label, value and maximum.
    class dialog_watch : public work_progress {
    public:
        explicit dialog_watch(progress_dialog& dialog) : m_dialog(dialog) {}
        bool advance(int done, int total) override { return advance_counting(done, total, done, total); }
        bool advance_counting(int done, int total, int counted, int count) override
        {
            const bool go = m_dialog.advance_counting(done, total, counted, count);
            QProgressDialog* d = progress_dialog::current();
            if (counted == count && done < total && d && d->isVisible()) {
                last_after_pages = {d->labelText(), d->value(), d->maximum()};
                const QString dir = QStringLiteral(STOREROOM_BINARY_DIR) + QStringLiteral("/screenshots");
                QDir().mkpath(dir);
                d->grab().save(dir + QStringLiteral("/print_progress_after_pages.png"));
            }
            return go;
        }
        bool go_on() override { return m_dialog.go_on(); }
        seen_dialog last_after_pages;

    private:
        progress_dialog& m_dialog;
    };
    // A delay of 0 shows the dialog at once, so it is visible when the steps arrive; 500 is put
    // back after the block.
    progress_dialog::set_shown_after(0);
    {
        progress_dialog dialog(nullptr, QStringLiteral("正在打印"));
        dialog_watch watch(dialog);
        ASSERT_EQ(report::print_page_range(t, 1, 4, pdf(), &watch), QStringLiteral("OK"));
        dialog.finish();
        // At that step every page is counted (4 / 4) but the bar is between empty and full.
        EXPECT_EQ(watch.last_after_pages.label, QStringLiteral("正在打印 (4 / 4)"));
        EXPECT_GT(watch.last_after_pages.value, 0);
        EXPECT_LT(watch.last_after_pages.value, watch.last_after_pages.maximum);
    }
    progress_dialog::set_shown_after(500);
    ASSERT_TRUE(QFile::remove(pdf().pdf_file));

    // Stopped at each step after the last page: the closing, then the writing's.
    for (int stop_at = 1; stop_at <= 2; ++stop_at) {
        // stop_at 1 stops at the first step after the last page and 2 at the second. Either stop
        // must return job_cancelled and leave the folder empty.
        heard_progress stopping(file_there, stop_at);
        EXPECT_EQ(report::print_page_range(t, 1, 4, pdf(), &stopping), print::job_cancelled()) << stop_at;
        EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << stop_at << ": "
            << QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }
}

TEST(PageSet, GlobalPagesRunOverTheDocuments)
{
    qzv_page_set set;
    set.set_page_setup(report::ledger_page_setup());
    // Two pages, then a document with none, then a one-page document: three pages in all.
    build_sample_ledger(set.add_document(), rows_for_pages(2));
    set.add_document(); // no pages
    build_sample_ledger(set.add_document(), 3);
    // 15.4 is the ledger setup's top margin, which each document takes from the set.
    EXPECT_EQ(set.document(0).page_setup().top_mm, 15.4) << "documents take the set's setup";
    ASSERT_EQ(set.page_count(), 3);
    struct locate_case {
        int n;
        std::pair<int, int> expected;
    };
    // locate_page maps a 1-based page of the set to a document index and a page within that
    // document. Page 3 skips the empty document and lands on document 2's page 1. Page 0 and pages
    // past the end give -1 and 0.
    for (const auto& c : {locate_case{0, {-1, 0}}, locate_case{1, {0, 1}}, locate_case{2, {0, 2}},
                          locate_case{3, {2, 1}}, locate_case{4, {-1, 0}}})
        EXPECT_EQ(set.locate_page(c.n), c.expected) << c.n;
    jgpage_setup landscape = report::ledger_page_setup();
    landscape.orientation = 2;
    set.set_page_setup(landscape);
    // Landscape makes the set's page width 297 mm in reference pixels, and each document takes the
    // new orientation.
    EXPECT_NEAR(set.page_size_px().width(), 297 * reference_px_per_mm, 1e-9);
    EXPECT_EQ(set.document(2).page_setup().orientation, 2);
    // Only three documents exist, so index 3 throws report_error.
    EXPECT_THROW(set.document(3), report_error);
    set.clear();
    EXPECT_EQ(set.page_count(), 0);
}

} // namespace

// Before any 统计 there is no page: it says so at once, without asking for a range.
TEST_F(PdfPrinting, BatchFlowWithoutPagesSaysSoBeforeAnyDialog)
{
    recording_sink sink;
    int dialogs = 0;
    // Any dialog opened counts as a failure, since an empty source must report before asking for a
    // range.
    ui::scoped_modal_runner runner([&](QDialog&) {
        ++dialogs;
        return ui::id_cancel;
    });
    qzv_table empty_table;
    qzv_page_set empty_set;
    // The table and the set are both used through page_source, so each reports once: two messages.
    for (const page_source* source : {static_cast<const page_source*>(&empty_table),
                                      static_cast<const page_source*>(&empty_set)}) {
        ASSERT_EQ(source->page_count(), 0);
        report::on_batch_print(*source, nullptr, pdf());
    }
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(sink.messages.size(), 2u);
    for (const auto& m : sink.messages)
        EXPECT_EQ(m.text, QStringLiteral("没有可打印的页!"));
    EXPECT_FALSE(QFile::exists(pdf().pdf_file));
}
