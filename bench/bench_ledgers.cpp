// The purchase ledger and the stock-out ledger over one year of the benchmark book, for one
// project and for every project, loaded, computed, built into their page models and paginated,
// against the data layer's loads of what they read (the rows, and the stock-outs' amounts).
// Prints each measurement and, last, ratio=<worst ledger / its loads>.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/records/jgxiangmu_info.h"
#include "data/stock_out_amounts.h"
#include "reports/movement_ledgers/movement_reports.h"
#include "reports/engine/page_setup.h"
#include "reports/movement_ledgers/pages/taizhang_doc.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>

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

// The ledger's page model, built and paginated.
std::unique_ptr<taizhang_doc> lay_out(const paged_report& r, const taizhang_layout& layout)
{
    auto doc = std::make_unique<taizhang_doc>(layout);
    doc->set_page_setup(report::ledger_page_setup());
    doc->build(r, QStringLiteral("阳光学校"));
    doc->page_count();
    return doc;
}

// One measurement: the loads of what a ledger reads (its rows, and for stock-outs their amounts)
// alone, and the whole ledger (the same loads, the computation and the page model). Both leave what they made to be freed after the clock
// stops, so neither pays for freeing.
struct measured {
    std::size_t rows = 0;
    int pages = 0;
    double load_ms = 0;
    double ledger_ms = 0;
    double ratio() const { return ledger_ms / load_ms; }
};

// What a ledger reads besides its records: nothing for purchases; each stock-out's amount reads
// the rest of its lot's stock-outs.
std::shared_ptr<void> further_reads(ClarquentDoc&, const shipin_caigou_list&) { return nullptr; }

std::shared_ptr<void> further_reads(ClarquentDoc& doc, const shipin_chuku_list& stock_outs)
{
    auto amounts = std::make_shared<stock_out_amounts>();
    check(load_stock_out_amounts(doc, stock_outs, *amounts));
    return amounts;
}

template <typename List, typename Filter>
double time_load(ClarquentDoc& doc, const Filter& filter,
                 QString (ClarquentDoc::*load)(const Filter&, List&), std::size_t& rows)
{
    return best_of([&] {
        auto list = std::make_unique<List>();
        check((doc.*load)(filter, *list));
        rows = std::size_t(list->size());
        auto further = further_reads(doc, *list);
        return std::make_pair(std::move(list), std::move(further));
    });
}

// A screen's ledger: the computation as the screen runs it, then the page model.
template <typename List, typename Filter>
measured measure_screen(ClarquentDoc& doc, const movement_report_inputs& in, const Filter& filter,
                        QString (ClarquentDoc::*load)(const Filter&, List&),
                        paged_report (*compute)(ClarquentDoc&, const movement_report_inputs&),
                        const taizhang_layout& layout)
{
    measured m;
    m.load_ms = time_load(doc, filter, load, m.rows);
    m.ledger_ms = best_of([&] {
        auto r = std::make_unique<paged_report>(compute(doc, in));
        check(r->result);
        auto pages = lay_out(*r, layout);
        m.pages = pages->page_count();
        return std::make_pair(std::move(r), std::move(pages));
    });
    return m;
}

// A year of every project: the same steps on a load without the project condition.
// lines_of(doc, records) gives the converter of the records to lines, with what it needs loaded.
template <typename List, typename Filter, typename Lines>
measured measure_all(ClarquentDoc& doc, const Filter& filter, const jgreport_params& params,
                     QString (ClarquentDoc::*load)(const Filter&, List&), Lines lines_of,
                     const taizhang_layout& layout)
{
    measured m;
    m.load_ms = time_load(doc, filter, load, m.rows);
    m.ledger_ms = best_of([&] {
        auto list = std::make_unique<List>();
        check((doc.*load)(filter, *list));
        const auto line_of_record = lines_of(doc, *list);
        std::vector<movement_line> lines;
        lines.reserve(std::size_t(list->size()));
        for (const auto& record : list->by_date())
            lines.push_back(line_of_record(record));
        auto r = std::make_unique<paged_report>();
        r->result = QStringLiteral("OK");
        r->params = params;
        r->pages = ledger_pages(lines);
        auto pages = lay_out(*r, layout);
        m.pages = pages->page_count();
        return std::make_tuple(std::move(list), std::move(r), std::move(pages));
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
    bench::start_under_heap_policy();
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
        const auto purchase_line = [](ClarquentDoc&, const shipin_caigou_list&) {
            return [](const jgshipin_caigou& p) { return line_of(p); };
        };
        const auto stock_out_line = [](ClarquentDoc& d, const shipin_chuku_list& stock_outs) {
            auto amounts = std::make_shared<stock_out_amounts>();
            check(load_stock_out_amounts(d, stock_outs, *amounts));
            return [amounts](const jgshipin_chuku& c) {
                return line_of(c, chuku_pricing::purchase_price, *amounts);
            };
        };
        const measured runs[] = {
            measure_screen(doc, in, purchase_filter(in), &ClarquentDoc::load_shipin_caigou,
                           compute_purchase_ledger, caigou_taizhang_layout()),
            measure_screen(doc, in, stock_out_filter(in), &ClarquentDoc::load_shipin_chuku,
                           compute_stock_out_ledger, chuku_taizhang_layout()),
            measure_all(doc, every_purchase, params, &ClarquentDoc::load_shipin_caigou,
                        purchase_line, caigou_taizhang_layout()),
            measure_all(doc, every_stock_out, params, &ClarquentDoc::load_shipin_chuku,
                        stock_out_line, chuku_taizhang_layout()),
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
