// A two-page report printed on the default printer of a real CUPS server started here, whose
// cups-pdf queue writes the job as a PDF file.
#include "batch_print_run.h"
#include "cups_server.h"
#include "heard_progress.h"
#include "report_samples.h"

#include "support/temp_dir.h"

#include "reports/engine/views/report_printing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The PDF files of dir with their modification times: the queue names a job's file after its
// title, so a file left by an earlier run is written over, not added.
QHash<QString, QDateTime> pdf_files(const QString& dir)
{
    QHash<QString, QDateTime> files;
    for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files.insert(f.fileName(), f.lastModified());
    return files;
}

// The files that are new in `now` or were written again since `before`.
QStringList written_since(const QHash<QString, QDateTime>& before,
                          const QHash<QString, QDateTime>& now)
{
    QStringList names;
    for (auto it = now.begin(); it != now.end(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            names << it.key();
    return names;
}

QString info_of(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The paper test's jobs are titled so, and the queue names its files after the title: the
// file of a test running beside it is not taken for another's.
const QString paper_job = QStringLiteral("storeroom_paper_%1_").arg(QCoreApplication::applicationPid());

// The queue converts a job and writes it: the new, complete file it wrote since `before`,
// of the paper test's jobs or of the others.
QString queue_output(const QHash<QString, QDateTime>& before, bool paper_test = false)
{
    const QString out = cups_server::output_dir();
    for (int i = 0; i < 600; ++i) {
        QThread::msleep(100);
        for (const QString& name : written_since(before, pdf_files(out))) {
            if (name.startsWith(QStringLiteral("storeroom_paper_")) != paper_test
                || (paper_test && !name.startsWith(paper_job)))
                continue;
            const QString path = out + QChar(u'/') + name;
            if (info_of(path).contains(QStringLiteral("Pages:")))
                return path;
        }
    }
    return {};
}

TEST(CupsPrinting, TwoPagesOnTheDefaultQueue)
{
    temp_dir dir;
    cups_server server(dir.path());
    if (!server.failure().isEmpty())
        GTEST_SKIP() << "no CUPS server here: " << server.failure().toStdString();
    ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName(), server.queue());

    const QString out = cups_server::output_dir();
    const QHash<QString, QDateTime> before = pdf_files(out);
    qzv_table t;
    build_sample_ledger(t, rows_for_pages(2));
    t.set_page_setup(report::ledger_page_setup());
    ASSERT_EQ(t.page_count(), 2);
    ASSERT_EQ(report::print_page_range(t, 1, 2), QStringLiteral("OK"));

    const QString written = queue_output(before);
    ASSERT_FALSE(written.isEmpty()) << "no PDF from the queue in " << out.toStdString();
    const QString info = info_of(written);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString() << server.log().right(6000).toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842"))) << info.toStdString();
    QFile::remove(written);
}

QString text_of(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The file the queue is handed reads back the characters the page draws, not the radicals
// the CJK faces share glyphs with (二 and U+2F06, 食 and U+2EDD, 金 and U+2FA6).
TEST(CupsPrinting, TheQueueGetsThePagesCharacters)
{
    temp_dir dir;
    cups_server server(dir.path());
    if (!server.failure().isEmpty())
        GTEST_SKIP() << "no CUPS server here: " << server.failure().toStdString();
    qzv_table t;
    build_sample_ledger(t, 3);
    t.set_cell_text(0, 0, QStringLiteral("红星中学二食堂出库台账"));
    t.set_cell_text(1, 1, QStringLiteral("金额"));
    t.set_cell_text(1, 2, QStringLiteral("日期"));
    t.set_page_setup(report::ledger_page_setup());
    // The file is written in the temporary folder and goes when the job went.
    temp_dir temporary;
    const bool had_tmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const QString printed = report::print_current_page(t, 1);
    if (had_tmpdir)
        qputenv("TMPDIR", tmpdir);
    else
        qunsetenv("TMPDIR");
    ASSERT_EQ(printed, QStringLiteral("OK"));
    EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << QDir(temporary.path()).entryList().join(u' ').toStdString();
    const QStringList spooled = server.spooled_files();
    ASSERT_EQ(spooled.size(), 1) << server.log().right(4000).toStdString();
    const QString text = text_of(spooled.front());
    EXPECT_TRUE(text.contains(QStringLiteral("红星中学二食堂出库台账"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("金额"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("日期"))) << text.toStdString();
    for (const QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() < 0x2FE0)
            << "a radical read back: U+" << QString::number(c.unicode(), 16).toStdString();
    server.command(QStringLiteral("cancel"), {QStringLiteral("-a"), server.queue()});
}

struct paper_case {
    const char* why;
    jgpage_setup setup;
    const char* printed; // the page size the queue writes, in points
};

// The job asks for the paper and orientation of its pages; the queue prints them on it. (The
// queue's own file is made through PostScript and holds no text to read back.)
TEST(CupsPrinting, TheQueuePrintsOnThePaperOfThePages)
{
    temp_dir dir;
    cups_server server(dir.path());
    if (!server.failure().isEmpty())
        GTEST_SKIP() << "no CUPS server here: " << server.failure().toStdString();
    jgpage_setup landscape = report::ledger_page_setup();
    landscape.orientation = 2;
    const std::vector<paper_case> cases = {
        {"A4 portrait", report::ledger_page_setup(), "595 x 842"},
        // The sheet as it goes through the printer, the page turned on it.
        {"A4 landscape", landscape, "595 x 842"},
        {"the form paper 210 x 97 mm", report::form_page_setup(), "595 x 27"},
    };
    for (const auto& c : cases) {
        const QHash<QString, QDateTime> before = pdf_files(cups_server::output_dir());
        qzv_table t;
        build_sample_ledger(t, 3);
        t.set_page_setup(c.setup);
        const QString title = paper_job + QString::number(&c - cases.data());
        ASSERT_EQ(print::run_job({}, report::page_layout(c.setup), title, 1,
                                 [&](int, QPainter& painter, double dpi) {
                                     t.draw_page(1, painter, dpi / reference_dpi);
                                 }),
                  QStringLiteral("OK"))
            << c.why;
        const QString written = queue_output(before, true);
        ASSERT_FALSE(written.isEmpty()) << c.why << server.log().right(4000).toStdString();
        const QString info = info_of(written);
        EXPECT_TRUE(info.contains(QString::fromLatin1(c.printed))) << c.why << "\n" << info.toStdString();
        QFile::remove(written);
    }
}

// libcups keeps the first server it talked to; a test that points it elsewhere must not
// still find the printer of the server before.
TEST(CupsPrinting, PointingAtNoServerForgetsTheDefaultPrinterOfTheLastOne)
{
    temp_dir dir;
    cups_server server(dir.path());
    if (!server.failure().isEmpty())
        GTEST_SKIP() << "no CUPS server here: " << server.failure().toStdString();
    ASSERT_TRUE(print::has_printer({}));
    use_cups_server("/nonexistent/cups.sock");
    EXPECT_FALSE(print::has_printer({}));
    qzv_table t;
    build_sample_ledger(t, 3);
    EXPECT_EQ(report::print_current_page(t, 1), QStringLiteral("没有找到默认打印机"));
}

// A user who chose another default printer (lpoptions -d, PRINTER, LPDEST), and a machine
// whose lpoptions name one, still see the test server's own default.
TEST(CupsPrinting, TheUsersOwnDefaultPrinterIsNotTheTestServers)
{
    temp_dir settings;
    QDir(settings.path()).mkpath(QStringLiteral("home/.cups"));
    QDir(settings.path()).mkpath(QStringLiteral("etc"));
    for (const QString& file : {QStringLiteral("home/.cups/lpoptions"), QStringLiteral("etc/lpoptions")}) {
        QFile f(settings.file(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Default NAME\n");
    }
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", settings.file(QStringLiteral("home")).toLocal8Bit());
    qputenv("CUPS_SERVERROOT", settings.file(QStringLiteral("etc")).toLocal8Bit());
    qputenv("PRINTER", "NAME");
    qputenv("LPDEST", "NAME");
    {
        temp_dir dir;
        cups_server server(dir.path());
        if (server.failure().isEmpty()) {
            EXPECT_EQ(QPrinterInfo::defaultPrinter().printerName(), server.queue());
        }
    }
    EXPECT_EQ(qgetenv("HOME"), settings.file(QStringLiteral("home")).toLocal8Bit())
        << "the server gives the variables back as they were";
    qputenv("HOME", home);
    qunsetenv("CUPS_SERVERROOT");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

// The jobs the queue holds, one line each.
QStringList held_jobs(const cups_server& server)
{
    QString out;
    const QString error = server.command(QStringLiteral("lpstat"), {QStringLiteral("-o"), server.queue()}, &out);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return out.split(u'\n', Qt::SkipEmptyParts);
}

TEST(CupsPrinting, AQueueThatRejectsJobsFailsAndAPausedOneSaysTheJobWaits)
{
    temp_dir dir;
    cups_server server(dir.path());
    if (!server.failure().isEmpty())
        GTEST_SKIP() << "no CUPS server here: " << server.failure().toStdString();
    qzv_table t;
    build_sample_ledger(t, 3);
    t.set_page_setup(report::ledger_page_setup());

    // Stopped first, so no job that got through could be printed and vanish from the queue.
    ASSERT_EQ(server.command(QStringLiteral("cupsdisable"), {server.queue()}), QString());
    ASSERT_EQ(server.command(QStringLiteral("cupsreject"), {server.queue()}), QString());
    EXPECT_EQ(report::print_current_page(t, 1), QStringLiteral("打印失败"));
    EXPECT_TRUE(held_jobs(server).isEmpty()) << "a rejecting queue gets no job";

    ASSERT_EQ(server.command(QStringLiteral("cupsaccept"), {server.queue()}), QString());
    EXPECT_EQ(report::print_current_page(t, 1),
              QStringLiteral("打印任务已送出，但打印机已暂停，任务将等到打印机恢复后打印。"));
    EXPECT_EQ(held_jobs(server).size(), 1) << server.log().right(4000).toStdString();
    server.command(QStringLiteral("cancel"), {QStringLiteral("-a"), server.queue()});
}

// 取消 on a long batch job's progress sends the queue nothing; the same job let run is one job.
TEST(CupsPrinting, ACancelledBatchJobSendsNoJob)
{
    temp_dir dir;
    cups_server server(dir.path());
    if (!server.failure().isEmpty())
        GTEST_SKIP() << "no CUPS server here: " << server.failure().toStdString();
    qzv_table t;
    build_sample_ledger(t, rows_for_pages(3));
    t.set_page_setup(report::ledger_page_setup());
    ASSERT_EQ(t.page_count(), 3);
    recording_sink sink;

    // Stopped, so that a job that got through stays in the queue to be seen.
    ASSERT_EQ(server.command(QStringLiteral("cupsdisable"), {server.queue()}), QString());
    EXPECT_EQ(batch_print_all(t, {}, true).label, QStringLiteral("正在打印 (1 / 3)"));
    EXPECT_TRUE(held_jobs(server).isEmpty()) << "a cancelled job is not sent";
    EXPECT_TRUE(sink.messages.empty());

    EXPECT_FALSE(batch_print_all(t, {}, false).label.isEmpty());
    EXPECT_EQ(held_jobs(server).size(), 1) << server.log().right(4000).toStdString();
    ASSERT_EQ(sink.messages.size(), 1u) << "the job waits for the stopped printer";
    server.command(QStringLiteral("cancel"), {QStringLiteral("-a"), server.queue()});
}

// The bar counts the work after the last page, the file's handing to the queue too: it is full
// only once the queue has the job; a stop heard after the last page sends nothing.
TEST(CupsPrinting, TheProgressIsFullOnlyOnceTheQueueHasTheJob)
{
    temp_dir dir;
    cups_server server(dir.path());
    if (!server.failure().isEmpty())
        GTEST_SKIP() << "no CUPS server here: " << server.failure().toStdString();
    qzv_table t;
    build_sample_ledger(t, rows_for_pages(3));
    t.set_page_setup(report::ledger_page_setup());
    ASSERT_EQ(t.page_count(), 3);
    // Stopped, so that a job that got through stays in the queue to be seen.
    ASSERT_EQ(server.command(QStringLiteral("cupsdisable"), {server.queue()}), QString());
    const auto job_there = [&] { return !held_jobs(server).isEmpty(); };

    heard_progress stopping(job_there, 2);
    EXPECT_EQ(report::print_page_range(t, 1, 3, {}, &stopping), print::job_cancelled());
    EXPECT_TRUE(held_jobs(server).isEmpty()) << "a job stopped after its pages is not sent";

    heard_progress heard(job_there);
    EXPECT_EQ(report::print_page_range(t, 1, 3, {}, &heard),
              QStringLiteral("打印任务已送出，但打印机已暂停，任务将等到打印机恢复后打印。"));
    EXPECT_EQ(full_only_when_done(heard.steps, 3).toStdString(), std::string());
    server.command(QStringLiteral("cancel"), {QStringLiteral("-a"), server.queue()});
}

} // namespace
