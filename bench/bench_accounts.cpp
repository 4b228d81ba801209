// The stocktaking, the stock detail list and the general ledger of one project over the last
// year of the benchmark book, each against the data layer's loads of the rows that report reads
// (the same filters, the result lists and nothing else). Prints each pair of times and, last,
// ratio=<worst report / its loads>.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"

#include "reports/accounts/model/chaoshi_pandian_compute.h"
#include "reports/accounts/model/kucun_mingxi_compute.h"
#include "reports/accounts/model/tongji_zongzhang_compute.h"
#include "reports/engine/page_setup.h"
#include "reports/accounts/pages/chaoshi_pandian_docs.h"
#include "reports/accounts/pages/kucun_mingxi_doc.h"
#include "reports/accounts/pages/tongji_zongzhang_doc.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/stock_out_amounts.h"
#include "platform/ado/recordset.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

// Each report and its loads are timed this many times after one warm-up run of the report, and
// only the fastest time of each is kept.
constexpr int repetitions = 5;

// Throws the returned text unless it is exactly "OK", so a failed report or load ends the run
// inside run_reporting_errors instead of timing an error path.
void check(const QString& result)
{
    if (result != QStringLiteral("OK"))
        throw std::runtime_error(result.toStdString());
}

// Builds an enabled text filter on one column; op is passed through unchanged, and every call here
// uses 1.
jgquery_text_item text_item(const QString& column, const QString& value, int op)
{
    jgquery_text_item item;
    item.column = column;
    item.value = value;
    item.op = op;
    item.enabled = 1;
    return item;
}

// Builds an enabled date filter on one column, bounded by from and to.
jgquery_date_range_item range_item(const QString& column, const ado::ole_date& from,
                                   const ado::ole_date& to)
{
    jgquery_date_range_item item;
    item.column = column;
    item.from = from;
    item.to = to;
    item.enabled = 1;
    return item;
}

// Times one call on the monotonic steady clock and returns milliseconds, while the count the call
// produced goes to made, so one timing yields both numbers.
double timed(const std::function<std::size_t()>& run, std::size_t& made)
{
    const auto start = std::chrono::steady_clock::now();
    made = run();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

// Each report from its query to its paginated pages, as its view makes them; the page count.
std::size_t stocktaking(ClarquentDoc& doc, const account_query& q)
{
    // The report is computed, checked, then paginated with its own page setup; only the page count
    // leaves, as proof that the pages were built.
    const chaoshi_pandian_report r = compute_chaoshi_pandian(doc, q);
    check(r.result);
    chaoshi_pandian_docs docs;
    docs.set_page_setup(report::chaoshi_pandian_page_setup());
    docs.build(r, QString());
    return std::size_t(docs.page_count());
}

std::size_t stock_detail(ClarquentDoc& doc, const kucun_mingxi_query& q)
{
    const kucun_mingxi_report r = compute_kucun_mingxi(doc, q);
    check(r.result);
    kucun_mingxi_doc pages;
    pages.set_page_setup(report::kucun_mingxi_page_setup());
    // The page parameters are rebuilt from the query's own dates and project, so the headings
    // match the rows that compute_kucun_mingxi selected.
    pages.build_pages(r.lots, jgreport_params{q.date_from, q.date_to, q.xiangmu, QString()});
    return std::size_t(pages.page_count());
}

std::size_t general_ledger(ClarquentDoc& doc, const tongji_zongzhang_query& q)
{
    const tongji_zongzhang_report r = compute_tongji_zongzhang(doc, q);
    check(r.result);
    tongji_zongzhang_doc pages;
    pages.set_page_setup(report::tongji_zongzhang_page_setup(20.0));
    pages.build_pages(r.params, r.rows);
    return std::size_t(pages.page_count());
}

struct measured {
    QString name;
    // Starting at 1e300 lets the first std::min take the first measured time.
    double report_ms = 1e300;
    double loads_ms = 1e300;
    std::size_t report_made = 0;
    std::size_t rows_loaded = 0;
};

// A report and its loads, run by turns (so both meet the same state of the machine and of the
// file cache), each keeping its best time.
measured measure(const QString& name, const std::function<std::size_t()>& report,
                 const std::function<std::size_t()>& loads)
{
    measured m{name};
    std::size_t made = 0;
    // The warm-up's page count goes into a throwaway, so it never reaches report_made.
    timed(report, made); // warms the file cache
    for (int i = 0; i < repetitions; ++i) {
        // The report and its loads alternate within each repetition rather than running in two
        // blocks, so neither side benefits alone from a cache or load change partway through.
        m.report_ms = std::min(m.report_ms, timed(report, m.report_made));
        m.loads_ms = std::min(m.loads_ms, timed(loads, m.rows_loaded));
    }
    bench::print_line(QStringLiteral("%1: %2 ms (%3 pages); its loads: %4 ms (%5 rows)")
                          .arg(name)
                          .arg(m.report_ms, 0, 'f', 1)
                          .arg(m.report_made)
                          .arg(m.loads_ms, 0, 'f', 1)
                          .arg(m.rows_loaded));
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    QGuiApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        ado::connection conn;
        bench::open_file_database(conn, bench::bench_database());
        ClarquentDoc doc;
        doc.set_connection(&conn);
        // 0 is the dialect the file book is opened with, as in the big-list benchmark, which
        // passes 1 for the server.
        doc.sql_server_dialect = 0;

        // The busiest project and the last year of the book.
        ado::recordset top = conn.execute(QStringLiteral(
            "SELECT xiangmu, COUNT(*) AS n FROM shipin_ruku GROUP BY xiangmu ORDER BY n DESC"));
        // Stock-ins are grouped by project and sorted by count descending, so the project read
        // here is the one with the most stock-in rows.
        const QString project = variant_to_string(top.collect(u"xiangmu"));
        ado::recordset span = conn.execute(QStringLiteral("SELECT MAX(ruku_riqi) AS last FROM shipin_ruku"));
        // Only the date is kept, so day_number arithmetic counts whole days.
        const ado::ole_date last = variant_to_date(span.collect(u"last")).date_only();
        // 364 days back makes first..last inclusive one year of 365 days; for example, last at day
        // 45000 gives first 44636.
        const ado::ole_date first(last.day_number() - 364);
        // Another 365 days before first; from the example, the balance day is 44271.
        const ado::ole_date balance(first.day_number() - 365);
        bench::print_line(QStringLiteral("project %1, %2 .. %3, balance day %4")
                              .arg(project, first.format(u"%Y-%m-%d"), last.format(u"%Y-%m-%d"),
                                   balance.format(u"%Y-%m-%d")));

        std::vector<measured> results;

        account_query stock_q;
        stock_q.xiangmu = project;
        stock_q.first_day = first;
        stock_q.last_day = last;
        stock_q.balance_day = balance;
        results.push_back(measure(
            QStringLiteral("stocktaking"), [&] { return stocktaking(doc, stock_q); },
            [&] {
                jgshipin_ruku_query lots;
                lots.xiangmu = text_item(QStringLiteral("xiangmu"), project, 1);
                // Lots and stock-outs are read from the balance day, not from the first day,
                // because the stocktaking query also carries balance_day, so its loads cover that
                // wider span.
                lots.ruku_riqi = range_item(QStringLiteral("ruku_riqi"), balance, last);
                shipin_ruku_list l;
                check(doc.load_shipin_ruku(lots, l));
                jgshipin_chuku_query outs;
                outs.xiangmu = text_item(QStringLiteral("xiangmu"), project, 1);
                outs.chuku_riqi = range_item(QStringLiteral("chuku_riqi"), balance, last);
                shipin_chuku_list o;
                check(doc.load_shipin_chuku(outs, o));
                // The stock-outs' amounts read the rest of their lots' stock-outs.
                stock_out_amounts amounts;
                // Stock-out amounts are loaded for the list o and must follow its load, because
                // they depend on it.
                check(load_stock_out_amounts(doc, o, amounts));
                // The loads' count is the stock-in rows plus the stock-out rows; the amounts are
                // loaded but not counted.
                return std::size_t(l.size() + o.size());
            }));

        kucun_mingxi_query detail_q;
        detail_q.xiangmu = project;
        detail_q.date_from = first;
        detail_q.date_to = last;
        results.push_back(measure(
            QStringLiteral("stock detail list"), [&] { return stock_detail(doc, detail_q); },
            [&] {
                jgshipin_ruku_query lots;
                lots.xiangmu = text_item(QStringLiteral("xiangmu"), project, 1);
                lots.ruku_riqi = range_item(QStringLiteral("ruku_riqi"), first, last);
                // Besides the date range, this lot load enables a kucun_num condition with op 2
                // and no value set.
                lots.kucun_num.column = QStringLiteral("kucun_num");
                lots.kucun_num.op = 2;
                lots.kucun_num.enabled = 1;
                shipin_ruku_list l;
                check(doc.load_shipin_ruku(lots, l));
                return std::size_t(l.size());
            }));

        tongji_zongzhang_query ledger_q;
        ledger_q.xiangmu = project;
        ledger_q.date_from = first;
        ledger_q.date_to = last;
        results.push_back(measure(
            QStringLiteral("general ledger"), [&] { return general_ledger(doc, ledger_q); },
            [&] {
                jgshipin_ruku_query lots;
                lots.xiangmu = text_item(QStringLiteral("xiangmu"), project, 1);
                // The general ledger's lots are filtered by caigou_riqi, while its stock-outs keep
                // chuku_riqi, both over the same year.
                lots.caigou_riqi = range_item(QStringLiteral("caigou_riqi"), first, last);
                shipin_ruku_list l;
                check(doc.load_shipin_ruku(lots, l));
                jgshipin_chuku_query outs;
                outs.xiangmu = text_item(QStringLiteral("xiangmu"), project, 1);
                outs.chuku_riqi = range_item(QStringLiteral("chuku_riqi"), first, last);
                shipin_chuku_list o;
                check(doc.load_shipin_chuku(outs, o));
                // The stock-outs' amounts read the rest of their lots' stock-outs.
                stock_out_amounts amounts;
                check(load_stock_out_amounts(doc, o, amounts));
                return std::size_t(l.size() + o.size());
            }));

        // The score is the slowest report relative to its own loads; for example, 30 ms against 20
        // ms gives 1.5, and the largest of the three ratios is kept.
        double worst = 0;
        for (const measured& m : results)
            worst = std::max(worst, m.report_ms / m.loads_ms);
        // Printed on its own line after every report's line, through printf rather than
        // print_line.
        std::printf("ratio=%.3f\n", worst);
        return 0;
    });
}
