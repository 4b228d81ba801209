// The material statement and the monthly consumption of the busiest project over one year of
// the benchmark book, computed and paginated, against the data layer's loads of the rows they
// read (the window's lots and stock-outs). Prints each time and, last,
// ratio=<worst report / its loads>.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/settings/app_globals.h"
#include "platform/ado/recordset.h"
#include "reports/accounts/model/account_movements.h"
#include "reports/engine/page_setup.h"
#include "reports/accounts/pages/wuzi_mingxizhang_docs.h"
#include "reports/accounts/pages/wuzi_yuemingxizhang_docs.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// The number of turn rounds; each callable keeps its minimum over them.
constexpr int repetitions = 5;

// Picks the project with the most stock-ins, using the count grouping ordered largest first. The
// window is the calendar year before the latest stock-in date, so a latest date of 2024-03-10
// gives 2023-01-01 to 2023-12-31, with the balance day also set to 2023-01-01.
account_query busiest_year(ado::connection& conn)
{
    ado::recordset top = conn.execute(QStringLiteral(
        "SELECT xiangmu, COUNT(*) AS n FROM shipin_ruku GROUP BY xiangmu ORDER BY n DESC"));
    account_query q;
    q.xiangmu = variant_to_string(top.collect(u"xiangmu"));
    ado::recordset last = conn.execute(QStringLiteral("SELECT MAX(ruku_riqi) AS d FROM shipin_ruku"));
    const int year = ado::ole_date::parse(variant_to_string(last.collect(u"d"))).year() - 1;
    q.balance_day = ado::ole_date(year, 1, 1);
    q.first_day = ado::ole_date(year, 1, 1);
    q.last_day = ado::ole_date(year, 12, 31);
    return q;
}

// The loads and the reports run by turns, so all of them meet the same states of a shared
// machine; each keeps its best time.
template <class... F>
std::array<double, sizeof...(F)> best_by_turns(F&&... f)
{
    std::array<double, sizeof...(F)> best;
    // Filling with 1e300 lets the first round set every entry.
    best.fill(1e300);
    for (int i = 0; i < repetitions; ++i) {
        std::size_t k = 0;
        ((best[k] = std::min(best[k], bench::milliseconds([&] { f(); return std::vector<int>{}; })), ++k), ...);
    }
    return best;
}

void check(const QString& result)
{
    // Any result other than result_ok throws with its text, which ends the run through
    // run_reporting_errors.
    if (result != result_ok)
        throw std::runtime_error(result.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::run_reporting_errors([] {
        ado::connection conn;
        bench::open_file_database(conn, bench::bench_database());
        ClarquentDoc doc;
        doc.set_connection(&conn);
        doc.sql_server_dialect = 0;
        const account_query q = busiest_year(conn);

        std::size_t lots = 0, outs = 0;
        // Also records the lot and stock-out counts used on the printed line.
        const auto loads_run = [&] {
            account_movements m;
            check(load_account_movements(doc, q, m));
            lots = std::size_t(m.lots.size());
            outs = std::size_t(m.stock_outs.size());
        };
        int statement_pages = 0, consumption_pages = 0;
        const auto statement_run = [&] {
            const wuzi_mingxizhang_report report = compute_wuzi_mingxizhang(doc, q);
            check(report.result);
            wuzi_mingxizhang_docs set;
            // Both reports use the same page setup, so their page counts are measured under equal
            // paper.
            set.set_page_setup(report::chaoshi_pandian_page_setup());
            set.build(report.materials, QStringLiteral("某某学校"));
            statement_pages = set.page_count();
        };
        const auto consumption_run = [&] {
            const wuzi_yuemingxizhang_report result = compute_wuzi_yuemingxizhang(doc, q);
            check(result.result);
            wuzi_yuemingxizhang_docs set;
            set.set_page_setup(report::chaoshi_pandian_page_setup());
            set.build(result, QStringLiteral("某某学校"));
            consumption_pages = set.page_count();
        };
        // The bindings take the argument order: loads, then the statement, then the consumption.
        const auto [loads, statement, consumption] =
            best_by_turns(loads_run, statement_run, consumption_run);
        bench::print_line(QStringLiteral("project %1, %2 lots and %3 stock-outs read")
                              .arg(q.xiangmu).arg(lots).arg(outs));
        bench::print_line(QStringLiteral("loads %1 ms").arg(loads, 0, 'f', 1));
        bench::print_line(QStringLiteral("material statement %1 ms, %2 pages").arg(statement, 0, 'f', 1).arg(statement_pages));
        bench::print_line(QStringLiteral("monthly consumption %1 ms, %2 pages").arg(consumption, 0, 'f', 1).arg(consumption_pages));
        // Divides the slower report by the loads. For example, loads at 40 ms, the statement at
        // 100 ms and the consumption at 80 ms give 100 / 40 = 2.50.
        bench::print_line(QStringLiteral("ratio=%1").arg(std::max(statement, consumption) / loads, 0, 'f', 2));
        return 0;
    });
}
