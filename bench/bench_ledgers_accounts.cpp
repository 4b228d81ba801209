// The detail ledger of all materials and the monthly detail ledger of one project over one year
// of the benchmark book (the computation and the book its screen shows), each against the data layer's loads of the rows it reads (the project's
// stock-in lots and stock-outs from the balance day to the last day). Prints the times and,
// last, ratio=<worst ledger / its loads>.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"

#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/monthly_ledger.h"
#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_docs.h"
#include "reports/accounts/detail_ledgers/pages/tongji_yuemingxizhang_docs.h"

#include "data/stock_out_amounts.h"
#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/records/jgxiangmu_info.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int repetitions = 5;

jgquery_text_item exact(const QString& column, const QString& value)
{
    jgquery_text_item item;
    item.column = column;
    item.value = value;
    item.enabled = 1;
    return item;
}

jgquery_date_range_item days(const QString& column, const ledger_inputs& in)
{
    jgquery_date_range_item item;
    item.column = column;
    item.from = in.balance_day;
    item.to = in.last_day;
    item.enabled = 1;
    return item;
}

void check(const QString& result)
{
    if (result != result_ok)
        throw std::runtime_error(result.toStdString());
}

// The reference: the two loads a ledger reads, into their result lists.
struct loaded {
    shipin_ruku_list lots;
    shipin_chuku_list issues;
    stock_out_amounts amounts; // the issues' amounts, from the rest of their lots' stock-outs
    std::size_t size() const { return std::size_t(lots.size() + issues.size()); }
};

loaded load_rows(ClarquentDoc& doc, const ledger_inputs& in)
{
    loaded out;
    jgshipin_ruku_query lots;
    lots.xiangmu = exact(QStringLiteral("xiangmu"), in.xiangmu);
    lots.ruku_riqi = days(QStringLiteral("ruku_riqi"), in);
    check(doc.load_shipin_ruku(lots, out.lots));
    jgshipin_chuku_query issues;
    issues.xiangmu = exact(QStringLiteral("xiangmu"), in.xiangmu);
    issues.chuku_riqi = days(QStringLiteral("chuku_riqi"), in);
    check(doc.load_shipin_chuku(issues, out.issues));
    check(load_stock_out_amounts(doc, out.issues, out.amounts));
    return out;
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
            throw std::runtime_error("the book has no project");

        ledger_inputs in;
        in.xiangmu = projects.front().name;
        in.first_day = ado::ole_date(2020, 1, 1);
        in.last_day = ado::ole_date(2020, 12, 31);
        in.balance_day = ado::ole_date(2019, 10, 1);
        in.jiesuanri = 25;

        std::size_t rows = 0;
        std::size_t pages_detail = 0;
        std::size_t pages_monthly = 0;
        const auto loads_once = [&] {
            auto r = load_rows(doc, in);
            rows = r.size();
            return r;
        };
        // A ledger as its screen makes it: the computation, then its book (page models are made
        // when a page is drawn).
        const auto detail_once = [&] {
            auto r = compute_detail_ledger(doc, in);
            check(r.result);
            pages_detail = r.book.pages.size();
            auto docs = std::make_unique<tongji_mingxizhang_docs>();
            docs->build(r.book, in.xiangmu, QString());
            return docs;
        };
        const auto monthly_once = [&] {
            auto r = compute_monthly_ledger(doc, in);
            check(r.result);
            pages_monthly = r.book.pages.size();
            auto docs = std::make_unique<tongji_yuemingxizhang_docs>();
            docs->build(r.book, in.xiangmu, QString());
            return docs;
        };
        // By turns, so a slow spell of the machine weighs on all three alike.
        double loads = 1e300, detail = 1e300, monthly = 1e300;
        for (int i = 0; i < repetitions; ++i) {
            loads = std::min(loads, bench::milliseconds(loads_once));
            detail = std::min(detail, bench::milliseconds(detail_once));
            monthly = std::min(monthly, bench::milliseconds(monthly_once));
        }

        bench::print_line(QStringLiteral("project=%1 rows_loaded=%2").arg(in.xiangmu).arg(rows));
        bench::print_line(QStringLiteral("loads_ms=%1 (stock-in lots and stock-outs, best of %2)")
                              .arg(loads, 0, 'f', 1)
                              .arg(repetitions));
        bench::print_line(QStringLiteral("detail_ledger_ms=%1 (computation and its book of %2 pages)")
                              .arg(detail, 0, 'f', 1)
                              .arg(pages_detail));
        bench::print_line(QStringLiteral("monthly_ledger_ms=%1 (computation and its book of %2 pages)")
                              .arg(monthly, 0, 'f', 1)
                              .arg(pages_monthly));
        bench::print_line(QStringLiteral("ratio=") +
                          QString::number(std::max(detail, monthly) / loads, 'f', 3));
        return 0;
    });
}
