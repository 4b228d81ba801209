// The purchase ledger and the stock-out ledger over one year of the benchmark book, for one
// project and for every project, loaded, computed, built into their page models and paginated,
// against the data layer's load of the same rows. Prints each measurement and, last,
// ratio=<worst ledger / its load>.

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

constexpr int repetitions = 5;

void check(const QString& result)
{
    if (result != QStringLiteral("OK"))
        throw std::runtime_error(result.toStdString());
}

template <typename F> double best_of(F&& f)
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

// One measurement: the load of a ledger's rows alone, and the whole ledger (the same load,
// the computation and the page model).
struct measured {
    std::size_t rows = 0;
    int pages = 0;
    double load_ms = 0;
    double ledger_ms = 0;
    double ratio() const { return ledger_ms / load_ms; }
};

template <typename List, typename Filter, typename Line>
measured measure(ClarquentDoc& doc, const Filter& filter, const jgreport_params& params,
                 Line line_of_record, const taizhang_layout& layout,
                 QString (ClarquentDoc::*load)(const Filter&, List&))
{
    measured m;
    m.load_ms = best_of([&] {
        auto list = std::make_unique<List>();
        check((doc.*load)(filter, *list));
        m.rows = std::size_t(list->size());
        return list;
    });
    m.ledger_ms = best_of([&] {
        List list;
        check((doc.*load)(filter, list));
        std::vector<movement_line> lines;
        lines.reserve(std::size_t(list.size()));
        for (const auto& record : list.by_date())
            lines.push_back(line_of_record(record));
        paged_report r;
        r.load_result = QStringLiteral("OK");
        r.params = params;
        r.pages = ledger_pages(lines);
        m.pages = lay_out(r, layout);
        return r.pages;
    });
    return m;
}

void print(const QString& what, const measured& m)
{
    bench::print_line(QStringLiteral("%1: rows=%2 pages=%3 load_ms=%4 ledger_ms=%5 ratio=%6")
                          .arg(what)
                          .arg(m.rows)
                          .arg(m.pages)
                          .arg(m.load_ms, 0, 'f', 1)
                          .arg(m.ledger_ms, 0, 'f', 1)
                          .arg(m.ratio(), 0, 'f', 3));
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
        const jgreport_params params = report_params(in);

        // The ledgers as a screen makes them: one project's year. Then the same year for every
        // project at once (the project condition off), which is 20 times the rows.
        jgshipin_caigou_query every_purchase = purchase_filter(in);
        every_purchase.xiangmu.enabled = 0;
        jgshipin_chuku_query every_stock_out = stock_out_filter(in);
        every_stock_out.xiangmu.enabled = 0;
        const auto purchase_line = [](const jgshipin_caigou& p) { return line_of(p); };
        const auto stock_out_line = [](const jgshipin_chuku& c) {
            return line_of(c, chuku_pricing::purchase_price);
        };
        const measured runs[] = {
            measure(doc, purchase_filter(in), params, purchase_line, caigou_taizhang_layout(),
                    &ClarquentDoc::load_shipin_caigou),
            measure(doc, stock_out_filter(in), params, stock_out_line, chuku_taizhang_layout(),
                    &ClarquentDoc::load_shipin_chuku),
            measure(doc, every_purchase, params, purchase_line, caigou_taizhang_layout(),
                    &ClarquentDoc::load_shipin_caigou),
            measure(doc, every_stock_out, params, stock_out_line, chuku_taizhang_layout(),
                    &ClarquentDoc::load_shipin_chuku),
        };
        const QString names[] = {
            QStringLiteral("purchase ledger, ") + in.xiangmu + QStringLiteral(", 2024"),
            QStringLiteral("stock-out ledger, ") + in.xiangmu + QStringLiteral(", 2024"),
            QStringLiteral("purchase ledger, every project, 2024"),
            QStringLiteral("stock-out ledger, every project, 2024")};
        double worst = 0;
        for (std::size_t i = 0; i < std::size(runs); ++i) {
            print(names[i], runs[i]);
            worst = std::max(worst, runs[i].ratio());
        }
        bench::print_line(QStringLiteral("ratio=") + QString::number(worst, 'f', 3));
        return 0;
    });
}
