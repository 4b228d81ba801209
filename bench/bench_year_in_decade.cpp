// One year's reports on the ten-year book against the same reports on a book of that one year
// alone (the same canteen: materials, suppliers and projects; a tenth of the movements): the
// stock-out ledger and the stocktaking of one project over a calendar year, and the daily
// ledger's day (its record and its stock-outs, as choosing a day and 统计 read them) over a
// week of days. Each is timed from its query through its computation, which holds every load;
// the page models are built from the computed records alone and cost the same on both books.
// Prints each pair and, last, ratio=<worst ten-year time / one-year time>.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"

#include "data/clarquent_doc.h"
#include "data/records/jgxiangmu_info.h"
#include "reports/accounts/model/chaoshi_pandian_compute.h"
#include "reports/movement_ledgers/daily_ledger.h"
#include "reports/movement_ledgers/movement_reports.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int repetitions = 7;

void check(const QString& result)
{
    if (result != QStringLiteral("OK"))
        throw std::runtime_error(result.toStdString());
}

// A book open on its own connection, and the year of it that the reports cover.
struct book {
    explicit book(const QString& file, int year)
        : year(year)
    {
        bench::open_file_database(conn, file);
        doc.set_connection(&conn);
        doc.sql_server_dialect = 0;
        std::vector<jgxiangmu_info> projects;
        check(doc.load_xiangmu_info({}, projects));
        if (projects.empty())
            throw std::runtime_error("the book has no projects");
        project = projects.front().name;
    }
    ado::connection conn;
    ClarquentDoc doc;
    int year;
    QString project;
};

// What a run made, to show that both books gave the report the same amount of work.
using run_fn = std::function<std::size_t(book&)>;

std::size_t stock_out_ledger(book& b)
{
    movement_report_inputs in;
    in.xiangmu = b.project;
    in.date_from = ado::ole_date(b.year, 1, 1);
    in.date_to = ado::ole_date(b.year, 12, 31);
    const paged_report r = compute_stock_out_ledger(b.doc, in);
    check(r.result);
    std::size_t lines = 0;
    for (const ledger_page& p : r.pages)
        lines += p.lines.size();
    return lines;
}

std::size_t stocktaking(book& b)
{
    account_query q;
    q.xiangmu = b.project;
    q.balance_day = q.first_day = ado::ole_date(b.year, 1, 1);
    q.last_day = ado::ole_date(b.year, 12, 31);
    const chaoshi_pandian_report r = compute_chaoshi_pandian(b.doc, q);
    check(r.result);
    std::size_t rows = 0;
    for (const chaoshi_pandian_material& m : r.materials)
        rows += m.rows.size();
    return rows;
}

// Monday to Sunday of a week in June.
std::size_t daily_ledger_week(book& b)
{
    // The first Monday from 8 June on (day_of_week: 1 is Sunday, 2 Monday).
    const int monday = 8 + (9 - ado::ole_date(b.year, 6, 8).day_of_week()) % 7;
    std::size_t lines = 0;
    for (int i = 0; i < 7; ++i) {
        const ado::ole_date day(b.year, 6, monday + i);
        const day_record loaded = load_day_record(b.doc, b.project, day);
        check(loaded.result);
        jgmeiri_taizhang record = loaded.day;
        record.xiangmu = b.project;
        record.riqi = day;
        const daily_ledger d = compute_daily_ledger(b.doc, record);
        check(d.result);
        lines += d.lines.size();
    }
    return lines;
}

struct measured {
    double decade_ms = 1e300;
    double year_ms = 1e300;
    std::size_t decade_made = 0;
    std::size_t year_made = 0;
    double ratio() const { return decade_ms / year_ms; }
};

double timed(const run_fn& run, book& b, std::size_t& made)
{
    const auto start = std::chrono::steady_clock::now();
    made = run(b);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

// Both books by turns, so both meet the same state of the machine; each keeps its best time.
measured measure(const QString& name, const run_fn& run, book& decade, book& year)
{
    measured m;
    std::size_t made = 0;
    timed(run, decade, made); // warms the file caches
    timed(run, year, made);
    for (int i = 0; i < repetitions; ++i) {
        m.decade_ms = std::min(m.decade_ms, timed(run, decade, m.decade_made));
        m.year_ms = std::min(m.year_ms, timed(run, year, m.year_made));
    }
    bench::print_line(QStringLiteral("%1: ten-year book %2 ms (%3 rows), one-year book %4 ms "
                                     "(%5 rows), ratio=%6")
                          .arg(name)
                          .arg(m.decade_ms, 0, 'f', 2)
                          .arg(m.decade_made)
                          .arg(m.year_ms, 0, 'f', 2)
                          .arg(m.year_made)
                          .arg(m.ratio(), 0, 'f', 3));
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    QCoreApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        // The last year of the ten-year book, and the only year of the other.
        book decade(bench::bench_database(), 2024);
        book year(bench::one_year_bench_database(), 2015);
        if (decade.project != year.project)
            throw std::runtime_error("the books name their first project differently");
        bench::print_line(QStringLiteral("project %1: %2 of the ten-year book, %3 of the one-year book")
                              .arg(decade.project)
                              .arg(decade.year)
                              .arg(year.year));
        const measured runs[] = {
            measure(QStringLiteral("stock-out ledger"), stock_out_ledger, decade, year),
            measure(QStringLiteral("stocktaking"), stocktaking, decade, year),
            measure(QStringLiteral("daily ledger, a week of days"), daily_ledger_week, decade, year),
        };
        double worst = 0;
        for (const measured& m : runs)
            worst = std::max(worst, m.ratio());
        bench::print_line(QStringLiteral("ratio=") + QString::number(worst, 'f', 3));
        return 0;
    });
}
