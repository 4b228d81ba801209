// The export of the detail ledger of one project over ten years of the benchmark book, against
// the export of the same project's last year: each ledger computed and its book built first,
// then only the export timed (every page made, written to the workbook and freed). Prints first
// a year's export of the detail ledger and the monthly detail ledger against their 统计 and
// export_ratio=<the worse of the two>; then the pages, times and the export's peak memory per
// page and, last, ratio=<ten years / one year>.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"
#include "bench/export_ratio.h"

#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_docs.h"
#include "reports/engine/views/report_export.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/records/jgxiangmu_info.h"
#include "platform/sheet/file_opener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

void check(const QString& result)
{
    if (result != result_ok)
        throw std::runtime_error(result.toStdString());
}

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS").
long status_kb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').front().toLong();
    return 0;
}

// Starts a new peak of the resident memory (Linux: writing 5 to clear_refs).
void reset_peak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct measured {
    int pages = 0;
    double ms = 1e300;
    double peak_kb_per_page = 0;
};

measured measure(ClarquentDoc& doc, const ledger_inputs& in, const QString& folder)
{
    auto r = compute_detail_ledger(doc, in);
    check(r.result);
    auto docs = std::make_unique<tongji_mingxizhang_docs>();
    docs->build(r.book, in.xiangmu, QString());
    measured m;
    m.pages = docs->page_count();
    for (int i = 0; i < 3; ++i) {
        reset_peak();
        const long before = status_kb("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        if (!report::export_report(*docs, QStringLiteral("明细帐"), nullptr, folder))
            throw std::runtime_error("the export failed");
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const long peak = status_kb("VmHWM");
        for (const QString& f : QDir(folder).entryList(QDir::Files))
            QFile::remove(QDir(folder).filePath(f));
        if (ms < m.ms) {
            m.ms = ms;
            m.peak_kb_per_page = double(std::max(0L, peak - before)) / std::max(1, m.pages);
        }
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        const QString file = bench::bench_database();
        ado::connection conn;
        bench::open_file_database(conn, file);
        ClarquentDoc doc;
        doc.set_connection(&conn);
        doc.sql_server_dialect = 0;

        std::vector<jgxiangmu_info> projects;
        check(doc.load_xiangmu_info({}, projects));
        if (projects.empty())
            throw std::runtime_error("the book has no project");
        QTemporaryDir out;

        ledger_inputs year;
        year.xiangmu = projects.front().name;
        year.first_day = ado::ole_date(2024, 1, 1);
        year.last_day = ado::ole_date(2024, 12, 31);
        year.balance_day = ado::ole_date(2023, 10, 1);
        year.jiesuanri = 25;
        ledger_inputs decade = year;
        decade.first_day = ado::ole_date(2015, 1, 1);
        decade.balance_day = ado::ole_date(2014, 10, 1);

        // A year's export of both detail ledgers against their 统计 first, so ratio= stays last.
        const bench::year_ledger_exports year_exports = bench::year_detail_ledger_exports(doc);
        const auto print_against = [](const char* what, const bench::export_against_count& m) {
            bench::print_line(QStringLiteral("%1: count_ms=%2 export_ms=%3 export_per_count=%4")
                                  .arg(QString::fromLatin1(what))
                                  .arg(m.count_ms, 0, 'f', 1)
                                  .arg(m.export_ms, 0, 'f', 1)
                                  .arg(m.ratio(), 0, 'f', 3));
        };
        print_against("detail ledger year", year_exports.detail);
        print_against("monthly ledger year", year_exports.monthly);
        bench::print_line(QStringLiteral("export_ratio=") +
                          QString::number(std::max(year_exports.detail.ratio(),
                                                   year_exports.monthly.ratio()),
                                          'f', 3));

        sheet::set_file_opener([](const QString&) { return true; });
        const measured one = measure(doc, year, out.path());
        const measured ten = measure(doc, decade, out.path());
        const auto print = [](const char* what, const measured& m) {
            bench::print_line(QStringLiteral("%1: pages=%2 export_ms=%3 ms_per_page=%4 peak_kb_per_page=%5")
                                  .arg(QString::fromLatin1(what))
                                  .arg(m.pages)
                                  .arg(m.ms, 0, 'f', 1)
                                  .arg(m.ms / std::max(1, m.pages), 0, 'f', 2)
                                  .arg(m.peak_kb_per_page, 0, 'f', 1));
        };
        bench::print_line(QStringLiteral("project=%1").arg(year.xiangmu));
        print("one year", one);
        print("ten years", ten);
        bench::print_line(QStringLiteral("ratio=") + QString::number(ten.ms / one.ms, 'f', 3));

        return 0;
    });
}
