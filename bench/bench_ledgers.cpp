// The purchase ledger and the stock-out ledger of one project over one year of the benchmark
// book, loaded, computed, built into their page models and paginated, against the data layer's load of the same rows. Prints each
// time and, last, ratio=<worst ledger / its load>.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/records/jgxiangmu_info.h"
#include "reports/ledgers/movement_reports.h"
#include "reports/ledgers/pages/report_page_setups.h"
#include "reports/ledgers/pages/taizhang_doc.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int repetitions = 3;

void check(const QString& result)
{
    if (result != QStringLiteral("OK"))
        throw std::runtime_error(result.toStdString());
}

template <typename F>
double best_of(F&& f)
{
    double best = 1e300;
    for (int i = 0; i < repetitions; ++i)
        best = std::min(best, bench::milliseconds(f));
    return best;
}

// The ledger's page model, built and paginated; returns its page count.
int lay_out(const paged_report& r, const taizhang_layout& layout)
{
    taizhang_doc doc(layout);
    doc.set_page_setup(caigou_taizhang_page_setup());
    doc.build(r, QStringLiteral("阳光学校"));
    return doc.page_count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
            throw std::runtime_error("the book has no projects");
        movement_report_inputs in;
        in.xiangmu = projects.front().name;
        in.date_from = ado::ole_date(2024, 1, 1);
        in.date_to = ado::ole_date(2024, 12, 31);

        // The loads alone, with the filters the ledgers use.
        std::size_t purchases = 0, stock_outs = 0;
        const double purchase_load = best_of([&] {
            auto list = std::make_unique<shipin_caigou_list>();
            check(doc.load_shipin_caigou(purchase_filter(in), *list));
            purchases = std::size_t(list->size());
            return list;
        });
        const double stock_out_load = best_of([&] {
            auto list = std::make_unique<shipin_chuku_list>();
            check(doc.load_shipin_chuku(stock_out_filter(in), *list));
            stock_outs = std::size_t(list->size());
            return list;
        });

        // Load, compute and lay out the pages.
        std::size_t purchase_pages = 0, stock_out_pages = 0;
        const double purchase_ledger = best_of([&] {
            const paged_report r = compute_purchase_ledger(doc, in);
            check(r.load_result);
            purchase_pages = std::size_t(lay_out(r, caigou_taizhang_layout()));
            return r.pages;
        });
        const double stock_out_ledger = best_of([&] {
            const paged_report r = compute_stock_out_ledger(doc, in);
            check(r.load_result);
            stock_out_pages = std::size_t(lay_out(r, chuku_taizhang_layout()));
            return r.pages;
        });

        bench::print_line(QStringLiteral("project=%1 year=2024 purchases=%2 stock_outs=%3")
                              .arg(in.xiangmu)
                              .arg(purchases)
                              .arg(stock_outs));
        bench::print_line(QStringLiteral("purchase_load_ms=%1 purchase_ledger_ms=%2 pages=%3")
                              .arg(purchase_load, 0, 'f', 1)
                              .arg(purchase_ledger, 0, 'f', 1)
                              .arg(purchase_pages));
        bench::print_line(QStringLiteral("stock_out_load_ms=%1 stock_out_ledger_ms=%2 pages=%3")
                              .arg(stock_out_load, 0, 'f', 1)
                              .arg(stock_out_ledger, 0, 'f', 1)
                              .arg(stock_out_pages));
        const double ratio = std::max(purchase_ledger / purchase_load, stock_out_ledger / stock_out_load);
        bench::print_line(QStringLiteral("ratio=") + QString::number(ratio, 'f', 3));
        return 0;
    });
}
